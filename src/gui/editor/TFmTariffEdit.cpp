/*
 * Edits one tariff row of a section grid together with its script. When the program shows the
 * dialog, FormShow takes the grid's current row, splits its cells into the record page's fields
 * and loads that code's script into the script page. It also keeps snapshots of the row cells, the
 * opening code, the opening script and the record as shown. The constructor connects the two pages
 * through callbacks and signals. reject compares the shown record with the opening one before it
 * discards anything. btOKClick writes the cells, stores, re-keys or deletes the script through
 * storeScript, and sets rowChanged from the snapshots. setEditedGrid must come before the dialog
 * is shown; without a grid the fields stay as they were and "&OK" only cancels.
 */
#include "TFmTariffEdit.h"

#include "QsciHeaders.h"
#include "TTariffRecordPage.h"
#include "TTariffScriptPage.h"
#include "common/UserPrompt.h"
#include "datafile/TXStringGrid.h"
#include "settings/RegistryIni.h"
#include "settings/SettingsModel.h"
#include "settings/TFormSettings.h"
#include "tariffs/TariffRecordFields.h"
#include "tariffs/TariffRowCheck.h"
#include "tariffs/TariffSections.h"
#include "tariffs/TariffText.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/VesselTypes.h"
#include "tariffscripts/GridScriptTable.h"
#include "tariffscripts/ScriptRecords.h"
#include "tariffscripts/ScriptReference.h"
#include "widgets/TFmDatePicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::gui {
namespace {

using tariffs::TariffRecordFields;
using tariffs::TariffRowCells;

QString currencyOf(const settings::SettingsModel& settings)
{
    // The currency name is read from the settings on every opening, so a change made there shows
    // up at the next opening.
    return settings.text(settings::keys::CurrencyName);
}

} // namespace

QString TFmTariffEdit::fillingErrorsQuestion()
{
    return QStringLiteral(
        "There  are  some filling errors  into  the  tariff fields.\r\nAll the edit fields with "
        "errors are shown in red color.\r\n\r\n    Do you want to go back and correct them ?");
}

QString TFmTariffEdit::discardChangesQuestion()
{
    return QStringLiteral(
        "The changes to this tariff and its script are not saved.\r\nDo you want to discard "
        "them ?");
}

TFmTariffEdit::TFmTariffEdit(UserPrompt& prompt, const settings::SettingsModel& settings,
                             tariffs::TariffsBook& book, tariffscripts::TariffScriptHost& host,
                             const QString& dataFolder, const QString& dataFilesFolder, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_settings(settings), m_book(book),
      m_formSettings(new TFormSettings(this))
{
    setObjectName(QStringLiteral("FmTariffEdit"));
    setWindowTitle(QStringLiteral("Tariff - Editor Assistant"));
    resize(1040, 640);
    auto* layout = new QVBoxLayout(this);
    m_pcEdit = new QTabWidget(this);
    m_pcEdit->setObjectName(QStringLiteral("pcEdit"));
    m_recordPage = new TTariffRecordPage(m_pcEdit);
    m_recordPage->setObjectName(QStringLiteral("tsTariff"));
    m_scriptPage = new TTariffScriptPage(prompt, host, dataFolder, m_pcEdit);
    m_scriptPage->setObjectName(QStringLiteral("tsScript"));
    m_pcEdit->addTab(m_recordPage, QStringLiteral("Tariff Record"));
    m_pcEdit->addTab(m_scriptPage, QStringLiteral("Tariff Script"));
    layout->addWidget(m_pcEdit, 1);

    m_btOK = new QPushButton(QStringLiteral("&OK"), this);
    m_btOK->setObjectName(QStringLiteral("btOK"));
    m_btCancel = new QPushButton(QStringLiteral("C&ancel"), this);
    m_btCancel->setObjectName(QStringLiteral("btCancel"));
    // Neither button can become the dialog's default, so pressing Enter in a field presses neither
    // OK nor Cancel.
    for (QPushButton* b : {m_btOK, m_btCancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btOK);
    buttons->addWidget(m_btCancel);
    layout->addLayout(buttons);

    connect(m_btOK, &QPushButton::clicked, this, &TFmTariffEdit::btOKClick);
    // Cancel goes through the overridden reject and its confirmation.
    connect(m_btCancel, &QPushButton::clicked, this, &TFmTariffEdit::reject);
    connect(m_pcEdit, &QTabWidget::currentChanged, this,
            [this](int page) { m_scriptPage->updateTestEnabling(page == 1); });
    connect(m_scriptPage->btNew(), &QPushButton::clicked, this, [this] {
        m_scriptPage->newScript(m_recordPage->efCodeSect()->text(), m_recordPage->efCodeNo()->text(),
                                m_sectionTag == tariffs::kTugsMooringTag);
    });
    // The file name offered is the trimmed section followed by the trimmed number, for example
    // "PA" and " 10" give "PA10".
    m_scriptPage->proposedFileName = [this] {
        return m_recordPage->efCodeSect()->text().trimmed() + m_recordPage->efCodeNo()->text().trimmed();
    };
    m_scriptPage->libraryAddress = [this, dataFilesFolder] {
        return tariffscripts::ScriptReference::libraryAddress(
            m_settings.text(settings::keys::ScriptLibraryUrl), dataFilesFolder);
    };
    m_recordPage->codeTaken = [this](const QString& code) {
        // Without a grid no code counts as taken.
        return m_grid && tariffs::TariffRowCheck::codeTaken(*m_grid, m_editedRow, code);
    };
    connect(m_recordPage, &TTariffRecordPage::codeAccepted, this, [this](const QString& code) {
        // The script's first line follows an accepted code, "program " + code + ";".
        m_scriptPage->setFirstLine(QStringLiteral("program ") + code + QLatin1Char(';'));
    });
    connect(m_recordPage, &TTariffRecordPage::scriptingClicked, this, &TFmTariffEdit::cbfScriptingClick);
    connect(m_recordPage, &TTariffRecordPage::borrowRequested, this, &TFmTariffEdit::borrow);
    connect(m_recordPage, &TTariffRecordPage::validityPickRequested, this, &TFmTariffEdit::pickValidity);

    m_formSettings->KeyName = settings::RegistryIni::windowKey(QStringLiteral("FmTariffEdit"));
    // The window's size and position are loaded here and saved again in done.
    m_formSettings->LoadWindowState();
}

TFmTariffEdit::~TFmTariffEdit() = default;

void TFmTariffEdit::setEditedGrid(TXStringGrid* grid, int sectionTag)
{
    m_grid = grid;
    m_sectionTag = sectionTag;
}

void TFmTariffEdit::setTugsScenariosShown(bool shown)
{
    m_recordPage->setTugsScenariosShown(shown);
}

QString TFmTariffEdit::sectionPrefix() const
{
    // The tag is clamped to 0..8 before it indexes the sections table, so a tag of 12 reads entry
    // 8.
    return tariffs::kTariffSections.at(static_cast<size_t>(std::clamp(m_sectionTag, 0, 8))).prefix;
}

QStringList TFmTariffEdit::rowSnapshot() const
{
    return m_grid ? m_grid->RowCells(m_editedRow) : QStringList();
}

void TFmTariffEdit::showEvent(QShowEvent* event)
{
    // A show that comes from the window system, such as a restore from minimised, keeps the edits;
    // only a show from the program reopens the row.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

// Opening: the row's cells split into the fields, the row's script into the script page.
void TFmTariffEdit::FormShow()
{
    // rowChanged is cleared first, so it stays false unless "&OK" sets it.
    m_rowChanged = false;
    if (!m_grid)
        return;
    // Keeps the edited row inside the data rows: with 1 fixed row and 5 rows, a current row of 0
    // edits row 1 and a current row of 9 edits row 4.
    m_editedRow = std::clamp(m_grid->Row(), m_grid->FixedRows(), m_grid->RowCount() - 1);
    m_borrowOffset = 0;
    m_savedDescription.clear();
    // btOKClick compares the row's cells against this snapshot.
    m_snapshot = rowSnapshot();
    const TariffRowCells cells = tariffs::readRowCells(*m_grid, m_editedRow);
    m_openingCode = cells.code;
    const bool tugs = m_sectionTag == tariffs::kTugsMooringTag;
    const QString currency = currencyOf(m_settings);
    m_recordPage->currency = currency;
    const QStringList vesselTypes =
        tariffs::VesselTypes::shownList(tariffs::VesselTypes::taggedList(m_book.vesselTypeCells()));
    // isVisibleTo checks the tugs control against its page, so the answer does not depend on
    // whether the dialog is on screen yet.
    const bool tugsShown = m_recordPage->cbfTugsScen()->isVisibleTo(m_recordPage);
    m_recordPage->showFields(
        TariffRecordFields::read(cells, sectionPrefix(), tugsShown, vesselTypes, currency), vesselTypes,
        tugs);

    tariffscripts::GridScriptTable table(m_book.xsgScripts());
    // The script is looked up under the code the row had at opening; storeScript later re-keys it
    // from that code.
    m_openingScript = tariffscripts::ScriptRecords(table).FindScript(m_openingCode);
    m_scriptPage->loadScript(m_openingScript);
    m_scriptPage->clearOutput();
    m_scriptPage->refreshScriptFiles();
    m_pcEdit->setCurrentIndex(0);
    m_scriptPage->updateTestEnabling(false);
    // The number is typed over, a new row's "0" included.
    m_recordPage->efCodeNo()->setFocus();
    m_recordPage->efCodeNo()->selectAll();
    // The record is taken after the fields and the script are loaded, so reject treats an
    // untouched editor as unchanged.
    m_openingRecord = shownRecord();
}

QStringList TFmTariffEdit::shownRecord() const
{
    const TariffRowCells cells = m_recordPage->fields().write();
    // The script text comes last, so a change made only to the script also counts as a change to
    // the record.
    return {cells.code,       cells.validity, cells.operations, cells.vesselType, cells.tariff,
            cells.chargeBase, cells.tonnage,  cells.loa,        cells.remark,     m_scriptPage->scriptText()};
}

void TFmTariffEdit::reject()
{
    // The question is asked only with a grid, while the dialog is visible and after a change. Any
    // answer other than Yes, including the default No, keeps the editor open.
    if (m_grid && isVisible() && shownRecord() != m_openingRecord &&
        m_prompt.confirm(discardChangesQuestion(), DialogButton::Yes | DialogButton::No, DialogButton::No) !=
            DialogButton::Yes)
        return;
    QDialog::reject();
}

// The script mode switch: SCRIPT in the formula and, for a tariff without a script, a new one.
void TFmTariffEdit::cbfScriptingClick(bool ticked)
{
    if (!ticked) {
        // Unticking only clears the formula; the script stays on its page until "&OK" deletes its
        // record.
        m_recordPage->mmTariff()->clear();
        return;
    }
    m_recordPage->mmTariff()->setPlainText(QString(tariffs::kScriptMarker));
    // An existing script is kept; only an empty script page gets a new script, opened at its main
    // area.
    if (m_scriptPage->scriptText().isEmpty()) {
        m_pcEdit->setCurrentWidget(m_scriptPage);
        m_scriptPage->newScript(m_recordPage->efCodeSect()->text(), m_recordPage->efCodeNo()->text(),
                                m_sectionTag == tariffs::kTugsMooringTag);
        m_scriptPage->goToArea(TTariffScriptPage::Area::Main);
    }
}

// The description of the rows above (-1) or below (+1) the edited one, back to its own at offset 0.
void TFmTariffEdit::borrow(int direction)
{
    if (!m_grid || m_grid->IsGridEmpty())
        return;
    // The target is relative to the edited row: edited row 5 at offset 0 with direction -1 reads
    // row 4, and a second -1 reads row 3.
    const int target = m_editedRow + m_borrowOffset + direction;
    if (target < m_grid->FixedRows() || target >= m_grid->RowCount()) {
        // A target among the fixed rows or past the last row only beeps and leaves the offset as
        // it was.
        QApplication::beep();
        return;
    }
    if (m_borrowOffset == 0)
        m_savedDescription = m_recordPage->mmOp()->toPlainText();
    m_borrowOffset += direction;
    const int column = m_grid->FindColumnByTitle(tariffs::columnTitle(tariffs::column::Operations));
    m_recordPage->mmOp()->setPlainText(m_borrowOffset == 0 ? m_savedDescription
                                                           : m_grid->Cells(column, target));
}

void TFmTariffEdit::pickValidity()
{
    QLineEdit* validity = m_recordPage->efValidity();
    // An empty field opens the picker at today; a cancelled pick leaves the text as it was.
    if (const auto period =
            TFmDatePicker::pickPeriod(this, validity->text(), TFmDatePicker::EmptyField::Today, &m_prompt))
        validity->setText(*period);
}

void TFmTariffEdit::btOKClick()
{
    if (!m_grid) {
        // With no grid, reject does not ask, so the dialog just closes.
        reject();
        return;
    }
    if (m_recordPage->hasFillingErrors()) {
        UserMessage question;
        question.kind = MessageKind::Warning;
        question.text = fillingErrorsQuestion();
        question.buttons = DialogButton::Yes | DialogButton::No;
        // Yes means going back to correct the fields; No writes the record with its errors.
        if (m_prompt.ask(question) == DialogButton::Yes)
            return;
    }
    const TariffRecordFields fields = m_recordPage->fields();
    TariffRowCells cells = fields.write();
    // The cells are written before the script is stored, and both use the new code.
    tariffs::writeRowCells(*m_grid, m_editedRow, cells);
    storeScript(cells.code);
    tariffscripts::GridScriptTable table(m_book.xsgScripts());
    // The row counts as changed when its cells differ from the opening snapshot, when the script
    // page reports a change, or when the script stored under the new code differs from the opening
    // script, for example after a re-key or a deletion.
    m_rowChanged = rowSnapshot() != m_snapshot || m_scriptPage->scriptChanged() ||
                   tariffscripts::ScriptRecords(table).FindScript(cells.code) != m_openingScript;
    accept();
}

// The row's script: stored (and re-keyed from the opening code) for a script tariff, deleted otherwise.
void TFmTariffEdit::storeScript(const QString& newCode)
{
    tariffscripts::GridScriptTable table(m_book.xsgScripts());
    tariffscripts::ScriptRecords records(table);
    if (!m_recordPage->cbfScripting()->isChecked()) {
        // A tariff that stops being a script drops its record, under the code it had and the one it has.
        records.DeleteScript(m_openingCode);
        if (newCode != m_openingCode)
            records.DeleteScript(newCode);
        return;
    }
    // The first line is set to the new code so that the stored text names the code it is stored
    // under.
    m_scriptPage->setFirstLine(QStringLiteral("program ") + newCode + QLatin1Char(';'));
    QString text = m_scriptPage->scriptText();
    const QString end = QStringLiteral("// initialization end");
    const qsizetype at = text.indexOf(end);
    // Only the first "// initialization end" is replaced, by a block of five comment lines that
    // ends with the same marker; text without the marker is stored as it is.
    if (at >= 0) {
        text.replace(
            at, end.size(),
            QStringLiteral("// initialization begin\r\n// initialize usual variables values\r\n"
                           "// initialize variables values for tugs\r\n// totalize tugs variables\r\n"
                           "// initialization end"));
    }
    // Both codes are passed so that a record stored under the opening code can be moved to the new
    // one.
    records.StoreScript(m_openingCode, newCode, text);
}

void TFmTariffEdit::done(int result)
{
    // Accept and reject both end here, so the window state is saved however the editor closes.
    m_formSettings->SaveWindowState();
    QDialog::done(result);
}

} // namespace tarvex::gui
