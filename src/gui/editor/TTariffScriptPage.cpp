/*
 * Provides the script tab: a Pascal-lexer QScintilla editor above a read-only output pane, with
 * buttons to start from a template, test through TariffScriptHost, save, load from the scripts
 * folder and open the library address. loadScript fills the editor without raising m_changed; any
 * later edit raises it. The Test button is enabled only while m_pageShown, stored by
 * updateTestEnabling, is true and the editor is not empty. testScript runs the host, copies its
 * output lines into the pane and, on failure with a reported line, moves the caret there.
 * proposedFileName, libraryAddress and openAddress are replaceable callbacks; openAddress defaults
 * to QDesktopServices.
 */
#include "TTariffScriptPage.h"

#include "QsciHeaders.h"
#include "app/DialogFileChooser.h"
#include "common/UserPrompt.h"
#include "tariffscripts/ScriptFile.h"
#include "tariffscripts/ScriptTemplate.h"
#include "tariffscripts/TariffScriptHost.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::gui {
namespace {

// The lines that mark the user areas of the template.
QString areaMarker(TTariffScriptPage::Area area)
{
    // goToArea finds an area by searching each line for this text, so these strings must stay in
    // step with the template's lines.
    switch (area) {
    case TTariffScriptPage::Area::Types:
        return QStringLiteral("  // ... add your types here");
    case TTariffScriptPage::Area::Variables:
        return QStringLiteral("  // ... add your variables here");
    case TTariffScriptPage::Area::Methods:
        return QStringLiteral("  // ... add your procedures and functions here");
    case TTariffScriptPage::Area::Main:
        return QStringLiteral("  // ... add your calculations here");
    }
    return {};
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Keeps the button from becoming the one Enter presses when the page sits in a dialog.
    b->setAutoDefault(false);
    // Some room around the caption, so that it never touches the button's edge.
    b->setMinimumWidth(b->sizeHint().width() + 16);
    return b;
}

QString saveDialog(const QString& proposedPath)
{
    // The caller treats an empty result as no file chosen.
    return DialogFileChooser::current().chooseOne(
        {FileRequest::Mode::Save, QStringLiteral("Save the script as"),
         QStringLiteral("Tariff Script files (*.spt *.SPT);;Any file (*)"), QStringLiteral("spt"),
         proposedPath});
}

} // namespace

TTariffScriptPage::TTariffScriptPage(UserPrompt& prompt, tariffscripts::TariffScriptHost& host,
                                     QString scriptsFolder, QWidget* parent)
    : QWidget(parent), m_prompt(prompt), m_host(host), m_scriptsFolder(std::move(scriptsFolder))
{
    openAddress = [](const QUrl& address) { return QDesktopServices::openUrl(address); };
    auto* layout = new QVBoxLayout(this);
    buildButtons();
    buildEditor();
    auto* top = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(m_btNew), static_cast<QWidget*>(m_btCompile),
                       static_cast<QWidget*>(m_btSaveAs), static_cast<QWidget*>(m_cbxScriptFiles),
                       static_cast<QWidget*>(m_btLoad), static_cast<QWidget*>(m_btLibrary)})
        top->addWidget(w);
    // Inserted after New, Test and Save as, so the file list, Load and Library sit at the right.
    top->insertStretch(3, 1);
    layout->addLayout(top);
    auto* areas = new QHBoxLayout;
    areas->addWidget(new QLabel(QStringLiteral("User areas:"), this));
    for (QPushButton* b : m_areaButtons)
        areas->addWidget(b);
    areas->addStretch(1);
    layout->addLayout(areas);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_mmScript);
    splitter->addWidget(m_mmDebug);
    // The script gets four parts of the height and the output one.
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    // Test stays disabled until the owner calls updateTestEnabling(true).
    updateTestEnabling(false);
}

void TTariffScriptPage::buildButtons()
{
    m_btNew = button(this, "btNew", QStringLiteral("&New"));
    m_btCompile = button(this, "btCompile", QStringLiteral("&Test the script"));
    m_btSaveAs = button(this, "btSaveAs", QStringLiteral("&Save as"));
    m_cbxScriptFiles = new QComboBox(this);
    m_cbxScriptFiles->setObjectName(QStringLiteral("cbxScriptFiles"));
    m_cbxScriptFiles->setMinimumContentsLength(12);
    m_btLoad = button(this, "btLoad", QStringLiteral("&Load from >"));
    m_btLibrary = button(this, "btLibrary", QStringLiteral("&Library"));
    const std::pair<const char*, const char*> areas[] = {
        {"btTypes", "Types"}, {"btVar", "Var"}, {"btMethods", "Methods"}, {"btMain", "Main"}};
    // k is cast to Area, so the array must list the areas in the enum's order.
    for (int k = 0; k < 4; ++k) {
        m_areaButtons[k] = button(this, areas[k].first, QString::fromLatin1(areas[k].second));
        connect(m_areaButtons[k], &QPushButton::clicked, this, [this, k] { goToArea(static_cast<Area>(k)); });
    }
    connect(m_btCompile, &QPushButton::clicked, this, &TTariffScriptPage::testScript);
    connect(m_btSaveAs, &QPushButton::clicked, this, [this] {
        // Scripts folder, then proposedFileName() (empty when unset), then the script extension.
        const QString proposed = QDir(m_scriptsFolder)
                                     .filePath((proposedFileName ? proposedFileName() : QString()) +
                                               tariffscripts::ScriptFile::extension());
        const QString chosen = saveDialog(proposed);
        if (!chosen.isEmpty())
            saveTo(chosen);
    });
    connect(m_btLoad, &QPushButton::clicked, this, &TTariffScriptPage::loadSelected);
    connect(m_btLibrary, &QPushButton::clicked, this, &TTariffScriptPage::openLibrary);
    // Load is enabled only while a named file is selected; the first entry is empty.
    connect(m_cbxScriptFiles, &QComboBox::currentIndexChanged, this,
            [this] { m_btLoad->setEnabled(!m_cbxScriptFiles->currentText().isEmpty()); });
}

void TTariffScriptPage::buildEditor()
{
    m_mmScript = new QsciScintilla(this);
    m_mmScript->setObjectName(QStringLiteral("mmScript"));
    // Text is handled as UTF-8 and lines end in CR LF.
    m_mmScript->setUtf8(true);
    m_mmScript->setEolMode(QsciScintilla::EolWindows);
    auto* lexer = new QsciLexerPascal(m_mmScript);
    lexer->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_mmScript->setLexer(lexer);
    m_mmScript->setMarginType(0, QsciScintilla::NumberMargin);
    m_mmScript->setMarginLineNumbers(0, true);
    m_mmScript->setMarginsFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The line-number margin is wide enough for five digits.
    m_mmScript->setMarginWidth(0, QStringLiteral("00000"));
    m_mmScript->setAutoIndent(true);
    m_mmScript->setIndentationsUseTabs(false);
    m_mmScript->setTabWidth(2);
    m_mmScript->setCaretLineVisible(true);
    // Any change made outside loadScript marks the script changed, and each change re-tests the
    // Test button with the stored shown flag.
    connect(m_mmScript, &QsciScintilla::textChanged, this, [this] {
        if (!m_loading)
            m_changed = true;
        updateTestEnabling(m_pageShown);
    });

    m_mmDebug = new QPlainTextEdit(this);
    m_mmDebug->setObjectName(QStringLiteral("mmDebug"));
    m_mmDebug->setReadOnly(true);
    m_mmDebug->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

QString TTariffScriptPage::scriptText() const
{
    return m_mmScript->text();
}

void TTariffScriptPage::loadScript(const QString& text)
{
    // The flag keeps this setText from marking the script changed, and m_changed is cleared
    // afterwards.
    m_loading = true;
    m_mmScript->setText(text);
    m_loading = false;
    m_changed = false;
    updateTestEnabling(m_pageShown);
}

void TTariffScriptPage::setFirstLine(const QString& line)
{
    // An empty editor simply takes the line as its whole text.
    if (m_mmScript->text().isEmpty()) {
        m_mmScript->setText(line);
        return;
    }
    QString first = m_mmScript->text(0);
    // Line ends are stripped so the comparison and the replaced span cover only the visible text.
    // Example: "unit X;\r\n" becomes 7 characters, and those 7 are replaced, keeping the line end.
    while (first.endsWith(QLatin1Char('\n')) || first.endsWith(QLatin1Char('\r')))
        first.chop(1);
    // An equal line is left alone, so no change signal fires.
    if (first == line)
        return;
    m_mmScript->setSelection(0, 0, 0, int(first.size()));
    m_mmScript->replaceSelectedText(line);
}

void TTariffScriptPage::clearOutput()
{
    m_mmDebug->clear();
}

QStringList TTariffScriptPage::outputLines() const
{
    const QString text = m_mmDebug->toPlainText();
    // Empty output gives an empty list; split would give one empty string instead.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TTariffScriptPage::newScript(const QString& prefix, const QString& number, bool tugsSection)
{
    m_mmScript->setText(
        tariffscripts::ScriptTemplate::newScript(prefix.trimmed(), number.trimmed(), tugsSection));
    updateTestEnabling(m_pageShown);
}

bool TTariffScriptPage::testScript()
{
    clearOutput();
    const QString text = scriptText();
    // The host runs a copy of the editor text. Its output and caret are read after the run.
    const bool ok = m_host.RunScript(&text);
    showOutput();
    // A line above 0 means the host reported where it failed.
    if (!ok && m_host.caret().line > 0)
        moveCaret(m_host.caret().line, m_host.caret().column);
    return ok;
}

void TTariffScriptPage::showOutput()
{
    m_mmDebug->setPlainText(m_host.output().join(QLatin1Char('\n')));
}

void TTariffScriptPage::moveCaret(int line, int column)
{
    m_mmScript->setCursorPosition(line - 1, std::max(0, column - 1));
    m_mmScript->ensureCursorVisible();
    m_mmScript->setFocus();
}

void TTariffScriptPage::goToArea(Area area)
{
    const QString marker = areaMarker(area);
    // The first line containing the marker wins; with no match nothing moves.
    for (int line = 0; line < m_mmScript->lines(); ++line) {
        QString text = m_mmScript->text(line);
        if (!text.contains(marker))
            continue;
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        m_mmScript->ensureLineVisible(line);
        // The cursor goes to column 4 only when the line is longer than 3 characters; otherwise
        // the line is just scrolled into view.
        if (text.size() > 3)
            m_mmScript->setCursorPosition(line, 4);
        m_mmScript->setFocus();
        return;
    }
}

void TTariffScriptPage::refreshScriptFiles()
{
    // The selection is kept by name across the refill; a name that has gone falls back to the
    // empty first entry.
    const QString selected = m_cbxScriptFiles->currentText();
    m_cbxScriptFiles->clear();
    m_cbxScriptFiles->addItem(QString());
    m_cbxScriptFiles->addItems(tariffscripts::ScriptFile::names(m_scriptsFolder));
    m_cbxScriptFiles->setCurrentIndex(std::max(0, m_cbxScriptFiles->findText(selected)));
    m_btLoad->setEnabled(!m_cbxScriptFiles->currentText().isEmpty());
}

void TTariffScriptPage::updateTestEnabling(bool pageShown)
{
    // Stored so that later text changes can re-test the button without being told again.
    m_pageShown = pageShown;
    m_btCompile->setEnabled(pageShown && !m_mmScript->text().isEmpty());
}

bool TTariffScriptPage::saveTo(const QString& path)
{
    QString error;
    // A failed write shows the error and leaves the file list as it was.
    if (!tariffscripts::ScriptFile::write(path, scriptText(), &error)) {
        m_prompt.inform(MessageKind::Error, QStringLiteral("The script could not be saved to %1:\r\n%2")
                                                .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    refreshScriptFiles();
    // Matched by complete base name, so "a.b.spt" selects "a.b". An index above 0 skips both "not
    // found" and the empty entry.
    const int saved = m_cbxScriptFiles->findText(QFileInfo(path).completeBaseName());
    if (saved > 0)
        m_cbxScriptFiles->setCurrentIndex(saved);
    return true;
}

void TTariffScriptPage::loadSelected()
{
    const QString path = tariffscripts::ScriptFile::pathOf(m_scriptsFolder, m_cbxScriptFiles->currentText());
    // Nothing happens without a selected name or a path for it.
    if (m_cbxScriptFiles->currentText().isEmpty() || path.isEmpty())
        return;
    QString error;
    const auto text = tariffscripts::ScriptFile::read(path, &error);
    if (!text) {
        m_prompt.inform(MessageKind::Error, QStringLiteral("The script file %1 could not be read:\r\n%2")
                                                .arg(QDir::toNativeSeparators(path), error));
        return;
    }
    // setText here runs without m_loading, so a loaded file counts as a change.
    m_mmScript->setText(*text);
    goToArea(Area::Main);
}

void TTariffScriptPage::openLibrary()
{
    const QUrl address = libraryAddress ? libraryAddress() : QUrl();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Fails when the address is invalid (an unset libraryAddress gives an empty, invalid QUrl),
    // when openAddress is unset, or when it returns false. The busy cursor is restored before any
    // message appears.
    const bool handedOver = address.isValid() && openAddress && openAddress(address);
    QApplication::restoreOverrideCursor();
    if (!handedOver)
        m_prompt.inform(MessageKind::Warning,
                        QStringLiteral("The script library page could not be opened:\r\n%1")
                            .arg(address.toDisplayString()));
}

} // namespace tarvex::gui
