/*
 * Builds the compare tariffs dialog, which loads another tariffs file into a separate TariffsBook.
 * The Differences page lists how that book differs from the open one in a tree, and the Impact
 * page gets both files in a TImpactPage. Browse, Compare and Return in the path field all go
 * through compareWith, which reports a load error through the window's prompt and leaves the tree
 * as it was. Rows get the added, removed or changed colour, and changed rows and changed scripts
 * get one child for each field or line. Closing the dialog cancels the impact page's work and
 * saves the window state.
 */
#include "TFmCompareTariffs.h"

#include "TImpactPage.h"

#include "app/DialogFileChooser.h"
#include "settings/TFormSettings.h"

#include "common/ScratchFolder.h"
#include "common/ScriptedPrompt.h"
#include "common/UserPrompt.h"
#include "settings/RegistryIni.h"
#include "settings/SettingsModel.h"
#include "tariffs/TariffSections.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/TariffsDifference.h"
#include "tariffs/TariffsFileImage.h"
#include "wizard/EstimateSettings.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvex::gui {
namespace {

using tariffs::TariffsDifference;
using Kind = TariffsDifference::RowChange::Kind;

// The section number indexes kTariffSections; at() throws on a number outside the table.
QString captionOf(int section)
{
    return QString(tariffs::kTariffSections.at(static_cast<std::size_t>(section)).caption);
}

// Colours every column of the row, not only the first.
void paint(QTreeWidgetItem* item, const QColor& colour)
{
    for (int c = 0; c < item->columnCount(); ++c)
        item->setBackground(c, colour);
}

} // namespace

// The added and removed colours also mark the New and Old cells of child rows, so the same hue
// means the same side throughout.
QColor TFmCompareTariffs::addedColour()
{
    return {200, 240, 200};
}

QColor TFmCompareTariffs::removedColour()
{
    return {250, 205, 205};
}

QColor TFmCompareTariffs::changedColour()
{
    return {255, 240, 180};
}

TFmCompareTariffs::TFmCompareTariffs(UserPrompt& prompt, const tariffs::TariffsBook& book,
                                     const settings::SettingsModel& settings, const QString& dataFolder,
                                     QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_book(book), m_dataFolder(dataFolder),
      m_formSettings(std::make_unique<TFormSettings>(this))
{
    setObjectName(QStringLiteral("FmCompareTariffs"));
    setWindowTitle(QStringLiteral("Compare tariffs"));
    resize(860, 560);
    setMinimumSize(660, 380);

    auto* other = new QLabel(QStringLiteral("&Other tariffs file:"), this);
    m_efOther = new QLineEdit(this);
    m_efOther->setObjectName(QStringLiteral("efOtherTariffs"));
    other->setBuddy(m_efOther);
    m_btBrowse = new QPushButton(QStringLiteral("&Browse..."), this);
    m_btBrowse->setObjectName(QStringLiteral("btBrowse"));
    m_btCompare = new QPushButton(QStringLiteral("Co&mpare"), this);
    m_btCompare->setObjectName(QStringLiteral("btCompare"));
    auto* top = new QHBoxLayout;
    top->addWidget(other);
    top->addWidget(m_efOther, 1);
    top->addWidget(m_btBrowse);
    top->addWidget(m_btCompare);

    auto* differences = new QWidget(this);
    m_tvDifferences = new QTreeWidget(differences);
    m_tvDifferences->setObjectName(QStringLiteral("tvDifferences"));
    m_tvDifferences->setHeaderLabels({QStringLiteral("Change"), QStringLiteral("Section"),
                                      QStringLiteral("Code"), QStringLiteral("Validity / field"),
                                      QStringLiteral("Old"), QStringLiteral("New")});
    m_tvDifferences->header()->setStretchLastSection(true);
    m_tvDifferences->setAlternatingRowColors(false);
    m_tvDifferences->setRootIsDecorated(true);
    m_lblSummary = new QLabel(QStringLiteral("Choose the other tariffs file and Compare."), differences);
    m_lblSummary->setObjectName(QStringLiteral("lblDifferenceSummary"));
    m_lblSummary->setWordWrap(true);
    auto* differencesLayout = new QVBoxLayout(differences);
    differencesLayout->addWidget(m_tvDifferences, 1);
    differencesLayout->addWidget(m_lblSummary);

    m_impact = new TImpactPage(this);
    // Estimates start from the program's settings with the book's regional flag, so the impact is
    // computed like the open book.
    wizard::EstimateSettings estimate = wizard::EstimateSettings::fromSettings(settings);
    estimate.regional = book.regional();
    m_impact->setEstimateSettings(estimate, dataFolder);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcCompare"));
    m_pages->addTab(differences, QStringLiteral("Differences"));
    m_pages->addTab(m_impact, QStringLiteral("Impact"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pages, 1);
    layout->addWidget(buttons);

    // "&Browse...": chooses the other file.
    connect(m_btBrowse, &QPushButton::clicked, this, [this] {
        const QString path = DialogFileChooser::current().chooseOne(
            {FileRequest::Mode::Open, QStringLiteral("Other tariffs file"),
             QStringLiteral("Tariffs files (*.trf);;All files (*)"), QString(), m_dataFolder});
        if (path.isEmpty())
            return;
        m_efOther->setText(path);
        // Choosing a file compares at once.
        compareWith(path);
    });
    // Compare and Return use the path as typed.
    connect(m_btCompare, &QPushButton::clicked, this, [this] { compareWith(m_efOther->text()); });
    connect(m_efOther, &QLineEdit::returnPressed, this, [this] { compareWith(m_efOther->text()); });

    m_formSettings->KeyName = settings::RegistryIni::windowKey(QStringLiteral("FmCompareTariffs"));
    m_formSettings->LoadWindowState();
}

TFmCompareTariffs::~TFmCompareTariffs() = default;

void TFmCompareTariffs::done(int result)
{
    // Stops the impact page's work before the dialog closes.
    m_impact->cancel();
    m_formSettings->SaveWindowState();
    QDialog::done(result);
}

bool TFmCompareTariffs::compareWith(const QString& path)
{
    QString error;
    const auto image = tariffs::TariffsFileImage::read(path, &error);
    ScriptedPrompt loadPrompt;
    // The other book takes the open book's regional flag, so both are loaded the same way.
    tariffs::TariffsBook other(loadPrompt);
    other.setRegional(m_book.regional());
    // The temporary folder and the other book live only until this function returns, so the
    // difference is computed here from their content.
    const QTemporaryDir scratch(ScratchFolder::pattern());
    // When reading fails, loadInto is never called and error keeps the read's message; either
    // failure shows one error and leaves tree and impact unchanged.
    if (!image || !image->loadInto(other, scratch, QStringLiteral("other.trf"), &error)) {
        m_prompt.inform(MessageKind::Error, error);
        return false;
    }
    // The field shows the compared file whichever control started the comparison.
    m_efOther->setText(path);
    // The open book is the old side and the other file the new one, so "added" means present only
    // in the other file.
    const TariffsDifference difference = TariffsDifference::between(tariffs::TariffsContent::fromBook(m_book),
                                                                    tariffs::TariffsContent::fromBook(other));
    showDifference(difference);
    std::vector<tariffs::TariffsFileImage> images;
    // If the open book's file cannot be read there is one image, and the impact page gets an empty
    // list but still the difference.
    if (const auto current = tariffs::TariffsFileImage::read(m_book.CurrentTariffsPath(), &error))
        images.push_back(*current);
    images.push_back(*image);
    m_impact->setTariffs(images.size() == 2 ? images : std::vector<tariffs::TariffsFileImage>{}, difference);
    return true;
}

void TFmCompareTariffs::showDifference(const TariffsDifference& difference)
{
    m_tvDifferences->clear();
    // Counts of added, removed and changed rows, in that order, for the summary.
    int counts[3] = {0, 0, 0};
    for (const TariffsDifference::RowChange& change : difference.rows) {
        // The new row is shown when there is one, the old row otherwise.
        const auto& shown = change.newRow ? *change.newRow : *change.oldRow;
        const char* kind = change.kind == Kind::Added     ? "added"
                           : change.kind == Kind::Removed ? "removed"
                                                          : "changed";
        auto* item =
            new QTreeWidgetItem(m_tvDifferences, {QString::fromLatin1(kind), captionOf(change.section),
                                                  change.code, shown.cells.validity});
        ++counts[change.kind == Kind::Added ? 0 : change.kind == Kind::Removed ? 1 : 2];
        paint(item, change.kind == Kind::Added     ? addedColour()
                    : change.kind == Kind::Removed ? removedColour()
                                                   : changedColour());
        // An added or removed row has no children; its tariff goes in New or Old respectively.
        if (change.kind != Kind::Changed) {
            item->setText(4, change.kind == Kind::Removed ? shown.cells.tariff : QString());
            item->setText(5, change.kind == Kind::Added ? shown.cells.tariff : QString());
            continue;
        }
        // A changed row gets one child for each changed field, with the old text on the removed
        // colour and the new text in bold on the added colour.
        for (const TariffsDifference::FieldChange& field : change.fields) {
            auto* child = new QTreeWidgetItem(
                item, {QString(), QString(), QString(), field.field, field.oldText, field.newText});
            QFont bold = child->font(5);
            bold.setBold(true);
            child->setFont(5, bold);
            child->setBackground(4, removedColour());
            child->setBackground(5, addedColour());
        }
        item->setExpanded(true);
    }
    for (const TariffsDifference::ScriptChange& script : difference.scripts) {
        // One item for each changed script, whose last column gives its count of changed lines.
        auto* item = new QTreeWidgetItem(m_tvDifferences,
                                         {QStringLiteral("script"), QString(), script.code,
                                          QString::number(script.lines.size()) + QStringLiteral(" lines")});
        paint(item, changedColour());
        for (const tariffs::LineChange& line : script.lines) {
            const bool removed = line.kind == tariffs::LineChange::Kind::Removed;
            auto* child = new QTreeWidgetItem(
                item, {QString(), QString(), QString(), QStringLiteral("line ") + QString::number(line.line),
                       removed ? line.text : QString(), removed ? QString() : line.text});
            // Only the column holding the line's text is coloured.
            child->setBackground(removed ? 4 : 5, removed ? removedColour() : addedColour());
        }
        item->setExpanded(true);
    }
    // The first four columns fit their content, and the last column stretches.
    for (int c = 0; c < 4; ++c)
        m_tvDifferences->resizeColumnToContents(c);
    // E.g. 2 added, 0 removed, 1 changed and no script give "2 rows added, 0 removed, 1 changed, 0
    // scripts changed."
    m_lblSummary->setText(
        difference.isEmpty()
            ? QStringLiteral("The tariffs are the same.")
            : QString::number(counts[0]) + QStringLiteral(" rows added, ") + QString::number(counts[1]) +
                  QStringLiteral(" removed, ") + QString::number(counts[2]) + QStringLiteral(" changed, ") +
                  QString::number(difference.scripts.size()) + QStringLiteral(" scripts changed."));
}

} // namespace tarvex::gui
