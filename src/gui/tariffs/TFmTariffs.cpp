/*
 * Builds the tariffs sections window: a subject row, a toolbar, and one tab per tariff section
 * whose QTableView shows that section's TXStringGrid from the TariffsBook. The book's load, save
 * and modified signals drive the subject fields, the Save button and the auto-save warning timer.
 * The find buttons go to TariffsFindAction and the section grids to TariffsPrintAction. The column
 * indices of the current section are resolved by title whenever the tab or the column order
 * changes. Ctrl+Insert and Ctrl+Delete edit rows through an event filter, and closing ends any
 * search, then saves changes and, if chosen, column widths.
 */
#include "TFmTariffs.h"

#include "TXSGSettings.h"
#include "TariffsCellDelegate.h"
#include "TariffsFindAction.h"
#include "common/UserPrompt.h"
#include "datafile/TXStringGrid.h"
#include "editor/TFmTariffEdit.h"
#include "print/TariffsPrintAction.h"
#include "print/TariffsSectionsPrinter.h"
#include "settings/RegistryIni.h"
#include "settings/SettingsModel.h"
#include "settings/TFormSettings.h"
#include "tariffs/TariffSections.h"
#include "tariffs/TariffsBook.h"
#include "tariffs/VesselTypes.h"
#include "tariffscripts/GridScriptTable.h"
#include "tariffscripts/ScriptRecords.h"
#include "widgets/TFmDatePicker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvex::gui {
namespace {

using tariffs::kTariffSections;

// A toolbar button with the given object name, caption and tooltip, drawn in bold.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    return button;
}

// A section grid as it is printed: its data rows, the title row being printed from the column captions.
class PrintedRows final : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    // Keeps a reference to the grid, so the grid must outlive this proxy.
    PrintedRows(TXStringGrid& grid, QObject* parent) : QSortFilterProxyModel(parent), m_grid(grid)
    {
        setSourceModel(&grid);
    }

protected:
    // Drops the fixed rows. With FixedRows() equal to 1, source row 0 (the title row) is hidden
    // and rows 1 and up reach the printer.
    bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override
    {
        return sourceRow >= m_grid.FixedRows();
    }

private:
    const TXStringGrid& m_grid;
};

} // namespace

// Asked by beforeRowDelete before a row goes.
QString TFmTariffs::deleteQuestion()
{
    return QStringLiteral("Do you really want to delete the current tariff ?");
}

// Asked by autoSaveTimerTick while unsaved changes remain.
QString TFmTariffs::autoSaveQuestion()
{
    return QStringLiteral("          AUTO-SAVE WARNING\r\n\r\nSave changes made to Tariffs Sections ?");
}

// Shown by resolveCurrentSection when a column title cannot be found.
QString TFmTariffs::badTitlesMessage()
{
    return QStringLiteral("Cannot get the index of a column !\r\nThe title of the colums are bad !\r\n       "
                          "This should not happen !");
}

// The settings and the vessel type choices are handed to the book before the tariffs file is read.
void TFmTariffs::openBook(tariffs::TariffsBook& book, const settings::SettingsModel& settings)
{
    book.setSettings(&settings);
    book.setVesselTypeChoices(tariffs::VesselTypes::shownList(tariffs::VesselTypes::taggedList({})));
    book.LoadTariffsFile();
}

TFmTariffs::TFmTariffs(UserPrompt& prompt, tariffs::TariffsBook& book,
                       const settings::SettingsModel& settings, QWidget* parent, BookState state)
    : QDialog(parent), m_prompt(prompt), m_book(book), m_settings(settings),
      m_formSettings(new TFormSettings(this)), m_columnSettings(new TXSGSettings(this)),
      m_printStore(new QSettings(this)), m_autoSaveTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("FmTariffs"));
    setWindowTitle(tariffs::TariffsBook::baseCaption());
    // Wide enough for the ten columns at their default widths.
    resize(1090, 580);
    auto* layout = new QVBoxLayout(this);
    buildToolbar(layout);
    buildPages(layout);
    // Created after the toolbar and the pages, because it takes the find buttons and the
    // replaced-count label built there.
    m_findAction =
        new TariffsFindAction(this, {m_btFind, m_btReplace, m_btFindPrev, m_btFindNext, m_btFindEnd},
                              m_lblReplaced, m_book, m_prompt);
    connect(m_findAction, &TariffsFindAction::showCell, this, &TFmTariffs::showFoundCell);
    connect(m_findAction, &TariffsFindAction::showSection, this, &TFmTariffs::showSection);

    // "&Print": every section's rows under its page caption, in Tag order; the options in force come
    // from the program's store under the "TariffsPrint" component.
    std::vector<TariffsSectionsPrinter::Section> printed;
    // One proxy per section, in kTariffSections order; every proxy is owned by this window.
    for (const auto& section : kTariffSections)
        printed.push_back({new PrintedRows(m_book.sectionGrid(section.tag), this), section.caption});
    m_printAction = new TariffsPrintAction(m_btPrintCrt, m_prompt, *m_printStore);
    // The lambda holds a copy of the vector of proxy pointers, so it stays valid after the
    // constructor returns.
    m_printAction->setSections([printed] { return printed; });
    m_printAction->setCurrentSection([this] { return m_currentTag; });
    m_printAction->setPrintSettings([this] { return printSettings(); });
    // Every toolbar button except Close starts disabled, so Print is switched on here once its
    // action is wired.
    m_btPrintCrt->setEnabled(true);

    connect(&m_book, &tariffs::TariffsBook::modifiedChanged, this, &TFmTariffs::modifiedChanged);
    connect(&m_book, &tariffs::TariffsBook::tariffsLoaded, this, &TFmTariffs::afterLoad);
    // A save, whoever started it, stops the pending auto-save warning.
    connect(&m_book, &tariffs::TariffsBook::tariffsSaved, m_autoSaveTimer, &QTimer::stop);
    connect(m_autoSaveTimer, &QTimer::timeout, this, &TFmTariffs::autoSaveTimerTick);

    // Creation: position, column widths, the built-in vessel types, the current tariffs file.
    m_formSettings->KeyName = settings::RegistryIni::windowKey(QStringLiteral("FmTariffs"));
    m_formSettings->LoadWindowState();
    m_columnSettings->KeyName = settings::RegistryIni::programKey() + QStringLiteral("\\Columns\\Tariffs");
    // These connections are made before the load, so the load's signals reach this window.
    if (state == BookState::LoadCurrentFile) {
        openBook(m_book, m_settings);
    } else {
        // The book was loaded (and maybe changed) before the window existed: shown as a load shows it.
        afterLoad();
        if (m_book.TariffsModified())
            modifiedChanged(true);
    }
    // The load puts the default widths back; the user's kept widths go over them.
    m_columnSettings->Load();
    // Sets m_currentTag and m_columns for the tab shown first.
    resolveCurrentSection();
}

TFmTariffs::~TFmTariffs() = default;

void TFmTariffs::buildToolbar(QVBoxLayout* layout)
{
    auto* subject = new QHBoxLayout;
    const QString subjectHint = QStringLiteral("This text is printed in Proforma Introduction text.");
    m_cbxSubjOpName = new QComboBox(this);
    m_cbxSubjOpName->setObjectName(QStringLiteral("cbxSubjOpName"));
    m_cbxSubjOpName->setEditable(true);
    // The combo can be typed into, but typed text is never added to its list.
    m_cbxSubjOpName->setInsertPolicy(QComboBox::NoInsert);
    m_cbxSubjOpName->addItems(tariffs::TariffsBook::subjectOperationItems());
    m_cbxSubjOpName->setToolTip(subjectHint);
    m_efSubjName = new QLineEdit(this);
    m_efSubjName->setObjectName(QStringLiteral("efSubjName"));
    m_efSubjName->setToolTip(subjectHint);
    m_cbxSubjOpName->setMinimumContentsLength(18);
    m_lblReplaced = new QLabel(this);
    m_lblReplaced->setObjectName(QStringLiteral("lblReplaced"));
    subject->addWidget(m_cbxSubjOpName, 2);
    subject->addWidget(m_efSubjName, 2);
    subject->addStretch(1);
    subject->addWidget(m_lblReplaced);
    layout->addLayout(subject);

    m_btEdit = makeButton(this, "btEdit", QStringLiteral("&Edit"), QStringLiteral("Open the Find dialog"));
    m_btFind = makeButton(this, "btFind", QStringLiteral("&Find"), QStringLiteral("Open the Find dialog"));
    m_btReplace = makeButton(this, "btReplace", QStringLiteral("&Replace"),
                             QStringLiteral("Open the Find & Replace dialog"));
    m_btFindPrev = makeButton(this, "btFindPrev", QStringLiteral("Pre&v"),
                              QStringLiteral("Find previous text (or replace)"));
    m_btFindNext = makeButton(this, "btFindNext", QStringLiteral("&Next"),
                              QStringLiteral("Find next text (or replace)"));
    m_btFindEnd = makeButton(this, "btFindEnd", QStringLiteral("En&d search"),
                             QStringLiteral("Ends the Find (&Replace) operation mode"));
    m_btPrintCrt = makeButton(this, "btPrintCrt", QStringLiteral("&Print"),
                              QStringLiteral("Open the printer dialog to start printing"));
    m_btSave = makeButton(this, "btSave", QStringLiteral("&Save"),
                          QStringLiteral("Saves the last Tariffs changes and updates"));
    m_btOK = makeButton(this, "btOK", QStringLiteral("Cl&ose"), QStringLiteral("Close"));
    m_btCompareTariffs = makeButton(this, "btCompareTariffs", QStringLiteral("Compare tariffs"),
                                    QStringLiteral("Compare these tariffs with another tariffs file"));
    // The record editor comes with its own window (setRecordEditor); until then its button stays disabled.
    // Find and replace set their own buttons.
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {m_btEdit, m_btFind, m_btReplace, m_btFindPrev, m_btFindNext, m_btFindEnd,
                           m_btPrintCrt, m_btCompareTariffs, m_btSave, m_btOK}) {
        b->setAutoDefault(false);
        // Only Close starts enabled. Other code enables the rest: setRecordEditor,
        // setCompareCommand, the find action and the modified flag.
        b->setEnabled(b == m_btOK);
        bar->addWidget(b);
    }
    layout->addLayout(bar);

    connect(m_btSave, &QPushButton::clicked, this, &TFmTariffs::btSaveClick);
    // Without a command set through setCompareCommand, the click does nothing.
    connect(m_btCompareTariffs, &QPushButton::clicked, this, [this] {
        if (m_compareCommand)
            m_compareCommand();
    });
    connect(m_btOK, &QPushButton::clicked, this, &QDialog::accept);
    // m_updatingSubject is raised while afterLoad fills both fields, so showing the loaded subject
    // does not write it back to the book.
    connect(m_cbxSubjOpName, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!m_updatingSubject)
            m_book.setSubjectOperation(text);
    });
    connect(m_efSubjName, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_updatingSubject)
            m_book.setSubjectName(text);
    });
}

// An empty command disables the compare button again.
void TFmTariffs::setCompareCommand(std::function<void()> command)
{
    m_compareCommand = std::move(command);
    m_btCompareTariffs->setEnabled(bool(m_compareCommand));
}

void TFmTariffs::buildPages(QVBoxLayout* layout)
{
    m_pcTariffs = new QTabWidget(this);
    m_pcTariffs->setObjectName(QStringLiteral("pcTariffs"));
    // The cell delegates open the date picker through this to pick a validity period.
    const auto pickPeriod = [this](QWidget* opener, const QString& period) {
        return TFmDatePicker::pickPeriod(opener, period, TFmDatePicker::EmptyField::AsIs, &m_prompt);
    };
    for (const auto& section : kTariffSections) {
        TXStringGrid& grid = m_book.sectionGrid(section.tag);
        auto* view = new QTableView(m_pcTariffs);
        view->setObjectName(section.gridName);
        view->setModel(&grid);
        // One delegate per view: a delegate's editors are handed back to every view it serves.
        view->setItemDelegate(new TariffsCellDelegate(pickPeriod, view));
        view->setAlternatingRowColors(true);
        view->setWordWrap(true);
        view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        QHeaderView* header = view->horizontalHeader();
        header->setSectionsMovable(true);
        // Long titles ("Charge base, Not less") wrap onto a second line instead of being cut.
        header->setTextElideMode(Qt::ElideNone);
        header->setDefaultAlignment(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
        // Room for two title lines plus 8 pixels. For example, a line spacing of 15 gives 38.
        header->setMinimumHeight(2 * header->fontMetrics().lineSpacing() + 8);
        // The window is never made smaller than a few rows of two lines can be read in.
        view->setMinimumHeight(header->minimumHeight() + 3 * (2 * view->fontMetrics().lineSpacing() + 8) +
                               2 * view->frameWidth());
        // The window filters key presses to handle Ctrl+Insert and Ctrl+Delete; see eventFilter.
        view->installEventFilter(this);
        // m_views is indexed by section tag, which eventFilter uses to find a view's section.
        m_views.at(static_cast<size_t>(section.tag)) = view;
        m_pcTariffs->addTab(view, section.caption);

        // A reset shows row 0 again, so the title row, which the header already shows, is hidden
        // once more.
        connect(&grid, &QAbstractItemModel::modelReset, view, [view] { view->setRowHidden(0, true); });
        // The grid's own current row follows the view's, for code that works on grid.Row.
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, &grid,
                [&grid](const QModelIndex& current) { grid.setRow(current.row()); });
        // A dragged column: the grid learns the order the user sees (find walks the columns in it), then the
        // section's columns are resolved by title again.
        connect(header, &QHeaderView::sectionMoved, &grid,
                [&grid](int, int from, int to) { grid.MoveColumn(from, to); });
        // This is connected after the MoveColumn connection, so the titles are looked up in the
        // grid's new order.
        connect(header, &QHeaderView::sectionMoved, this, &TFmTariffs::resolveCurrentSection);
        // Every row deletion of this grid first asks beforeRowDelete, which can refuse it.
        grid.setOnBeforeRowDelete(
            [this](TXStringGrid& sender, int row, bool& accept) { beforeRowDelete(sender, row, accept); });
    }
    connect(m_pcTariffs, &QTabWidget::currentChanged, this, &TFmTariffs::resolveCurrentSection);
    layout->addWidget(m_pcTariffs, 1);
}

TXStringGrid& TFmTariffs::currentGrid()
{
    return m_book.sectionGrid(m_currentTag);
}

// Clamping covers a tab index of -1 (no current tab), which becomes section 0. Each needed column
// is then found by its title in the current grid.
void TFmTariffs::resolveCurrentSection()
{
    m_currentTag = std::clamp(m_pcTariffs->currentIndex(), 0, tariffs::TariffsBook::SectionCount - 1);
    const TXStringGrid& grid = currentGrid();
    const auto find = [&grid](int column) { return grid.FindColumnByTitle(tariffs::columnTitle(column)); };
    namespace col = tariffs::column;
    m_columns = SectionColumns{find(col::Code),       find(col::Validity), find(col::Operations),
                               find(col::VesselType), find(col::Tariff),   find(col::ChargeBase),
                               find(col::Tonnage),    find(col::Loa),      find(col::Remark)};
    const int all[] = {m_columns.code,       m_columns.validity, m_columns.operations,
                       m_columns.vesselType, m_columns.tariff,   m_columns.chargeBase,
                       m_columns.tonnage,    m_columns.loa,      m_columns.remark};
    // Any title not found gives -1. An error with an Abort button is shown, but m_columns keeps
    // the -1 values.
    if (std::find(std::begin(all), std::end(all), -1) != std::end(all)) {
        UserMessage message;
        message.kind = MessageKind::Error;
        message.text = badTitlesMessage();
        message.buttons = DialogButton::Abort;
        m_prompt.ask(message);
    }
}

// Fills the subject fields under the guard, then shows every section grid. Save is enabled only
// for a book that is already modified. The timer is re-armed and the file path shown.
void TFmTariffs::afterLoad()
{
    m_updatingSubject = true;
    m_cbxSubjOpName->setEditText(m_book.subjectOperation());
    m_efSubjName->setText(m_book.subjectName());
    m_updatingSubject = false;
    for (int tag = 0; tag < tariffs::TariffsBook::SectionCount; ++tag)
        showGrid(tag);
    m_btSave->setEnabled(m_book.TariffsModified());
    armAutoSaveTimer();
    ShowCurrentTariffsPath();
}

void TFmTariffs::ShowCurrentTariffsPath()
{
    // The window title and the tariffsPathShown signal both follow the book's current file.
    setWindowTitle(m_book.caption());
    Q_EMIT tariffsPathShown(m_book.CurrentTariffsPath());
}

// The title row is the header; the columns take the grid's widths.
void TFmTariffs::showGrid(int tag)
{
    TXStringGrid& grid = m_book.sectionGrid(tag);
    QTableView* view = gridView(tag);
    for (int c = 0; c < grid.ColCount(); ++c) {
        TXStringColumn column = grid.Column(c);
        // Row 0 holds the titles; an empty title cell falls back to the column's design-time
        // caption. setColumn is called only when the caption really changes.
        const QString title = grid.Cells(c, 0).isEmpty() ? column.DsgnTimeCaption : grid.Cells(c, 0);
        if (column.Caption != title) {
            column.Caption = title;
            grid.setColumn(c, column);
        }
        view->setColumnWidth(c, column.Width);
        // An autosized column takes its content width, which replaces the stored width just
        // applied.
        if (column.AutosizeWidth)
            view->resizeColumnToContents(c);
    }
    view->setRowHidden(0, true);
}

TariffsPrintSettings TFmTariffs::printSettings() const
{
    TariffsPrintSettings result;
    result.blackAndWhite = m_settings.isChecked(settings::keys::TariffsPrintBlackWhite);
    result.printLogo = m_settings.isChecked(settings::keys::TariffsPrintLogo);
    // The logo goes on the header unless the footer setting is checked.
    result.logoOnHeader = !m_settings.isChecked(settings::keys::TariffsLogoFooter);
    // The picture is read from its file at every print; without a readable file the built-in logo is drawn.
    const QString logoPath = m_settings.text(settings::keys::TariffsLogoPath);
    // A null QImage is left when the logo is off, when the path is empty, or when the file cannot
    // be read.
    if (result.printLogo && !logoPath.isEmpty())
        result.logo = QImage(logoPath);
    return result;
}

void TFmTariffs::modifiedChanged(bool modified)
{
    m_btSave->setEnabled(modified);
    // A change starts the warning timer whatever the auto-save setting.
    if (modified && !m_autoSaveTimer->isActive()) {
        m_autoSaveTimer->setInterval(m_book.autoSaveIntervalMs());
        m_autoSaveTimer->start();
    }
}

// The timer runs only while the book's auto-save warning setting is on; otherwise it is stopped.
void TFmTariffs::armAutoSaveTimer()
{
    m_autoSaveTimer->setInterval(m_book.autoSaveIntervalMs());
    if (m_book.autoSaveWarningOn())
        m_autoSaveTimer->start();
    else
        m_autoSaveTimer->stop();
}

void TFmTariffs::autoSaveTimerTick()
{
    // Skipped while the window is hidden, while nothing is left to save, or while a previous
    // warning is still waiting for its answer.
    if (!isVisible() || !m_btSave->isEnabled() || m_warningOpen)
        return;
    m_warningOpen = true;
    const DialogButton answer =
        m_prompt.confirm(autoSaveQuestion(), DialogButton::Yes | DialogButton::No, DialogButton::Yes);
    m_warningOpen = false;
    if (answer == DialogButton::Yes)
        btSaveClick();
}

void TFmTariffs::btSaveClick()
{
    // forceSave is on only for this save and is reset right after. The Save button then follows
    // the modified flag, so a failed save leaves it enabled.
    m_book.setForceSave(true);
    m_book.SaveTariffsFile();
    m_savedByUser = true;
    m_book.setForceSave(false);
    m_btSave->setEnabled(m_book.TariffsModified());
}

void TFmTariffs::showEvent(QShowEvent* event)
{
    // Re-armed at every show, since the warning setting may have changed while the window was
    // hidden.
    armAutoSaveTimer();
    QDialog::showEvent(event);
    // The keyboard goes to the current section's grid, on its current cell (the tariff shown by its code):
    // what the user types to correct a tariff never lands in the subject.
    gridView(m_currentTag)->setFocus();
}

void TFmTariffs::done(int result)
{
    // The other windows read every row of the grids: a search (and its filter) ends with the window.
    m_findAction->endSearch();
    m_formSettings->SaveWindowState();
    // Unsaved changes are saved on close. If they are still marked as modified afterwards, done
    // returns early and the window stays open.
    if (m_book.TariffsModified()) {
        btSaveClick();
        // The save told why it failed; the window stays open with the changes.
        if (m_book.TariffsModified())
            return;
    }
    // Column widths are written only when the "save column widths" setting is checked.
    if (m_settings.isChecked(settings::keys::SaveColumnWidths))
        m_columnSettings->Save();
    QDialog::done(result);
}

bool TFmTariffs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The tag is the watched view's index in m_views. An object that is not one of the views gives
    // SectionCount, and its keys pass through.
    const int tag = static_cast<int>(std::find(m_views.begin(), m_views.end(), watched) - m_views.begin());
    if (tag >= tariffs::TariffsBook::SectionCount || !(key->modifiers() & Qt::ControlModifier))
        return QDialog::eventFilter(watched, event);
    TXStringGrid& grid = m_book.sectionGrid(tag);
    const QModelIndex current = m_views.at(static_cast<size_t>(tag))->currentIndex();
    // With no current cell, the row key works on the first data row.
    grid.setRow(current.isValid() ? current.row() : grid.FixedRows());
    if (key->key() == Qt::Key_Insert) {
        // Ctrl+Shift+Insert inserts at the current row, and Ctrl+Insert inserts below it. Both
        // keys are consumed so the view never sees them.
        const bool above = key->modifiers() & Qt::ShiftModifier;
        grid.HandleRowKey(above ? TXStringGrid::RowKey::InsertAt : TXStringGrid::RowKey::InsertBelow);
        return true;
    }
    if (key->key() == Qt::Key_Delete) {
        grid.HandleRowKey(TXStringGrid::RowKey::Delete);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFmTariffs::beforeRowDelete(TXStringGrid& grid, int row, bool& accept)
{
    // No is the default answer. On Yes, the tariff's script is deleted too, looked up by the row's
    // code; this is skipped when the section has no Code column.
    accept = m_prompt.confirm(deleteQuestion(), DialogButton::Yes | DialogButton::No, DialogButton::No) ==
             DialogButton::Yes;
    const int code = grid.FindColumnByTitle(tariffs::columnTitle(tariffs::column::Code));
    if (accept && code >= 0) {
        tariffscripts::GridScriptTable scripts(m_book.xsgScripts());
        tariffscripts::ScriptRecords(scripts).DeleteScript(grid.Cells(code, row));
    }
}

void TFmTariffs::showSection(int section)
{
    m_pcTariffs->setCurrentIndex(section);
    resolveCurrentSection();
}

// The tab is switched before the cell is made current and scrolled to. The column indices are then
// resolved for the new section.
void TFmTariffs::showFoundCell(int section, int row, int column)
{
    QTableView* view = gridView(section);
    m_pcTariffs->setCurrentIndex(section);
    const QModelIndex cell = m_book.sectionGrid(section).index(row, column);
    view->setCurrentIndex(cell);
    view->scrollTo(cell);
    resolveCurrentSection();
}

void TFmTariffs::setRecordEditor(TFmTariffEdit* editor)
{
    m_recordEditor = editor;
    m_btEdit->setEnabled(editor != nullptr);
    // UniqueConnection keeps a single btEdit connection when the editor is set more than once.
    connect(m_btEdit, &QPushButton::clicked, this, &TFmTariffs::btEditClick, Qt::UniqueConnection);
    for (int tag = 0; tag < tariffs::TariffsBook::SectionCount; ++tag) {
        TXStringGrid& grid = m_book.sectionGrid(tag);
        QTableView* view = gridView(tag);
        const auto editRow = [this, view, &grid](int row) {
            // The editor row is selected on its Code cell, or on column 0 when no Code column was
            // found.
            view->setCurrentIndex(grid.index(row, std::max(m_columns.code, 0)));
            grid.setRow(row);
            btEditClick();
        };
        // After the insertion's key has been handled, the new row is filled in the editor.
        connect(&grid, &TXStringGrid::OnAfterRowInsert, this, [this, editRow](int row) {
            // Queued, so the editor opens only after the insertion's key handling has returned.
            QMetaObject::invokeMethod(
                this, [editRow, row] { editRow(row); }, Qt::QueuedConnection);
        });
        connect(view->verticalHeader(), &QHeaderView::sectionDoubleClicked, this, editRow);
        // A double-click on an editable cell starts in-place editing; only read-only cells open
        // the record editor.
        connect(view, &QAbstractItemView::doubleClicked, this, [editRow, &grid](const QModelIndex& index) {
            if (!(grid.flags(index) & Qt::ItemIsEditable))
                editRow(index.row());
        });
    }
}

void TFmTariffs::btEditClick()
{
    if (!m_recordEditor)
        return;
    m_recordEditor->setEditedGrid(&currentGrid(), m_currentTag);
    // The tugs scenarios are shown only for the tugs and mooring section.
    m_recordEditor->setTugsScenariosShown(m_currentTag == tariffs::kTugsMooringTag);
    // The book is marked modified only when the editor was accepted and reports that the row
    // changed.
    if (m_recordEditor->exec() == QDialog::Accepted && m_recordEditor->rowChanged())
        m_book.setTariffsModified(true);
}

void TFmTariffs::ShowTariffByCode(const QString& code, bool showWindow)
{
    // Every section is searched. The break only stops the row loop, so when several sections hold
    // the code, the last of them ends up shown.
    for (int tag = 0; tag < tariffs::TariffsBook::SectionCount; ++tag) {
        TXStringGrid& grid = m_book.sectionGrid(tag);
        const int codeColumn = grid.FindColumnByTitle(tariffs::columnTitle(tariffs::column::Code));
        const int tariffColumn = grid.FindColumnByTitle(tariffs::columnTitle(tariffs::column::Tariff));
        if (codeColumn < 0)
            continue;
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
            if (grid.Cells(codeColumn, r) != code)
                continue;
            // The Tariff cell is selected, or the Code cell when the section has no Tariff column.
            gridView(tag)->setCurrentIndex(grid.index(r, tariffColumn >= 0 ? tariffColumn : codeColumn));
            m_pcTariffs->setCurrentIndex(tag);
            resolveCurrentSection();
            break;
        }
    }
    if (showWindow)
        ShowWithoutSearch();
}

int TFmTariffs::ShowWithoutSearch()
{
    // Searching is turned off while the window runs this way and turned back on when exec returns.
    m_findAction->setAllowed(false);
    const int result = exec();
    m_findAction->setAllowed(true);
    return result;
}

// Column 0 is left out (c starts at 1). With keepUserWidths, the widths on screen become the
// stored widths. Otherwise the book's defaults are applied first. showGrid then redraws each
// section, and the widths are saved at once.
void TFmTariffs::ResetColumnWidths(bool keepUserWidths, bool autoSize)
{
    if (!keepUserWidths)
        m_book.applyDefaultColumnWidths(autoSize);
    for (int tag = 0; tag < tariffs::TariffsBook::SectionCount; ++tag) {
        TXStringGrid& grid = m_book.sectionGrid(tag);
        for (int c = 1; c < grid.ColCount(); ++c) {
            TXStringColumn column = grid.Column(c);
            column.AutosizeWidth = autoSize;
            if (keepUserWidths)
                column.Width = gridView(tag)->columnWidth(c);
            grid.setColumn(c, column);
        }
        showGrid(tag);
    }
    m_columnSettings->Save();
}

} // namespace tarvex::gui

#include "TFmTariffs.moc"
