/*
 * Lists the issued proformas of a history store it owns, opened on first use with m_connection
 * when set or the settings' connection otherwise. Each change to a filter field reloads the list
 * through filter() and the store's list query; the grid shows the rows through a sort proxy, so
 * view rows differ from model rows and selectedIds() maps each back. The buttons act on the first
 * selected proforma in view order, except Compare, which needs exactly two. updateButtons() runs
 * on each selection change and after each reload, and run() reloads before showing the window,
 * which is not shown when the reload fails.
 */
#include "TFmHistory.h"

#include "HistoryListModel.h"
#include "TFmFinalDA.h"
#include "TFmHistoryCompare.h"
#include "THistoryAccuracyPage.h"
#include "widgets/TFmDatePicker.h"
#include "wizard/WizardProforma.h"

#include "common/PeriodBounds.h"
#include "common/UserPrompt.h"
#include "proforma/ExportFormat.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::gui {

// showDialog defaults to a modal exec().
TFmHistory::TFmHistory(UserPrompt& prompt, WizardProforma& proforma, QString dataFolder, QWidget* parent)
    : QDialog(parent), showDialog([](QDialog& dialog) { dialog.exec(); }), m_prompt(prompt),
      m_proforma(proforma), m_dataFolder(std::move(dataFolder))
{
    setObjectName(QStringLiteral("FmHistory"));
    setWindowTitle(QStringLiteral("History of issued proformas"));
    m_model = new HistoryListModel(this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    // Sorting uses the model's SortRole data instead of the displayed text.
    m_sorted->setSortRole(HistoryListModel::SortRole);
    m_grdIssued = new QTableView(this);
    m_grdIssued->setObjectName(QStringLiteral("grdIssued"));
    m_grdIssued->setModel(m_sorted);
    m_grdIssued->setSortingEnabled(true);
    // The newest issued proformas come first until the operator sorts otherwise.
    m_grdIssued->sortByColumn(HistoryListModel::Issued, Qt::DescendingOrder);
    m_grdIssued->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdIssued->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grdIssued->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdIssued->verticalHeader()->hide();
    m_grdIssued->horizontalHeader()->setStretchLastSection(true);
    auto* listLabel = new QLabel(QStringLiteral("&Issued proformas"), this);
    listLabel->setBuddy(m_grdIssued);

    auto* listPage = new QWidget(this);
    listPage->setObjectName(QStringLiteral("pageIssued"));
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->addLayout(makeFilters());
    listLayout->addWidget(listLabel);
    listLayout->addWidget(m_grdIssued, 1);
    listLayout->addLayout(makeButtons());
    // The accuracy page shares this window's store and gets openStore() so it can open the store
    // even before the list did.
    m_accuracy = new THistoryAccuracyPage(
        m_store, [this] { return openStore(); }, this);
    m_accuracy->showError = [this](const QString& message) { m_prompt.inform(MessageKind::Error, message); };
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabsHistory"));
    m_tabs->addTab(listPage, QStringLiteral("Issued proforma&s"));
    m_tabs->addTab(m_accuracy, QStringLiteral("&Accuracy"));
    // The accuracy page is refreshed only when its tab is shown.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        if (m_tabs->currentWidget() == m_accuracy)
            m_accuracy->refresh();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);

    connect(m_grdIssued->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateButtons(); });
    connect(m_grdIssued, &QTableView::doubleClicked, this, [this] { btOpenClick(); });
    resize(1000, 520);
    updateButtons();
}

TFmHistory::~TFmHistory() = default;

QLayout* TFmHistory::makeFilters()
{
    // Every change of text in any filter field reloads the list at once, opening the store if
    // needed; each failure is told to the operator.
    const auto edit = [this](const char* name, const QString& hint) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setPlaceholderText(hint);
        e->setClearButtonEnabled(true);
        connect(e, &QLineEdit::textChanged, this, [this] { reload(); });
        return e;
    };
    m_efVessel = edit("efVessel", QStringLiteral("any vessel"));
    m_efOperator = edit("efOperator", QStringLiteral("any operator"));
    m_efPeriod = edit("efPeriod", QStringLiteral("any day"));
    m_efPeriod->setToolTip(QStringLiteral("Issued from - to (both days included); \"...\" shows calendars"));
    m_efText = edit("efText", QStringLiteral("any text"));
    auto* pick = new QToolButton(this);
    pick->setObjectName(QStringLiteral("btPickPeriod"));
    pick->setText(QStringLiteral("..."));
    pick->setToolTip(QStringLiteral("Pick the days on calendars (F4)"));
    connect(pick, &QToolButton::clicked, this, &TFmHistory::pickPeriod);
    // F4 opens the calendars only while the period field has focus.
    auto* f4 = new QAction(m_efPeriod);
    f4->setShortcut(Qt::Key_F4);
    f4->setShortcutContext(Qt::WidgetShortcut);
    m_efPeriod->addAction(f4);
    connect(f4, &QAction::triggered, this, &TFmHistory::pickPeriod);

    auto* grid = new QGridLayout;
    const auto label = [this](const QString& caption, QWidget* buddy) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label(QStringLiteral("&Vessel"), m_efVessel), 0, 0);
    grid->addWidget(m_efVessel, 0, 1);
    grid->addWidget(label(QStringLiteral("O&perator"), m_efOperator), 0, 2);
    grid->addWidget(m_efOperator, 0, 3);
    grid->addWidget(label(QStringLiteral("Issued &from - to"), m_efPeriod), 1, 0);
    auto* period = new QHBoxLayout;
    period->addWidget(m_efPeriod, 1);
    period->addWidget(pick);
    grid->addLayout(period, 1, 1);
    grid->addWidget(label(QStringLiteral("&Text"), m_efText), 1, 2);
    grid->addWidget(m_efText, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}

QLayout* TFmHistory::makeButtons()
{
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    m_btOpen = button("btOpen", QStringLiteral("&Open as issued"));
    m_btExport = button("btExport", QStringLiteral("&Export again as"));
    m_cbxExportFormat = new QComboBox(this);
    m_cbxExportFormat->setObjectName(QStringLiteral("cbxExportFormat"));
    m_cbxExportFormat->addItems(proforma::exportFormatItems());
    m_btCompare = button("btCompare", QStringLiteral("&Compare two"));
    m_btFinalDA = button("btFinalDA", QStringLiteral("Final &D/A"));
    m_btFunds = button("btFunds", QStringLiteral("Request for f&unds"));
    m_btSendMail = button("btSendMail", QStringLiteral("Send by e-&mail"));
    QPushButton* close = button("btClose", QStringLiteral("Close"));
    // Does nothing while the command is unset; otherwise loads the current proforma, whose load
    // failure loadCurrent() already tells, and runs the command on it.
    const auto onCurrent = [this](const std::function<void(const history::IssuedProforma&)>& command) {
        history::IssuedProforma issued;
        if (command && loadCurrent(&issued))
            command(issued);
    };
    // The command member is read when the button is clicked, so a command set after construction
    // is used.
    connect(m_btFunds, &QPushButton::clicked, this, [this, onCurrent] { onCurrent(fundsCommand); });
    connect(m_btSendMail, &QPushButton::clicked, this, [this, onCurrent] { onCurrent(mailCommand); });
    connect(m_btOpen, &QPushButton::clicked, this, &TFmHistory::btOpenClick);
    connect(m_btExport, &QPushButton::clicked, this, &TFmHistory::btExportClick);
    connect(m_btCompare, &QPushButton::clicked, this, &TFmHistory::btCompareClick);
    connect(m_btFinalDA, &QPushButton::clicked, this, &TFmHistory::btFinalDAClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_btOpen, m_btExport, m_cbxExportFormat, m_btCompare,
                                                      m_btFinalDA, m_btFunds, m_btSendMail})
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(close);
    return row;
}

history::HistoryFilter TFmHistory::filter() const
{
    history::HistoryFilter f;
    f.vessel = m_efVessel->text().trimmed();
    f.operatorName = m_efOperator->text().trimmed();
    f.text = m_efText->text().trimmed();
    // The period text is parsed into from and to bounds of the filter.
    const PeriodBounds period = PeriodBounds::read(m_efPeriod->text());
    f.from = period.from;
    f.to = period.to;
    return f;
}

bool TFmHistory::openStore()
{
    // Once open, the store is kept; a connection set after that has no effect.
    if (m_store.isOpen())
        return true;
    const history::HistoryConnection connection =
        m_connection ? *m_connection : history::HistoryConnection::fromSettings(QSettings(), m_dataFolder);
    const Result<void> opened = m_store.open(connection);
    if (!opened)
        m_prompt.inform(MessageKind::Error, QStringLiteral("The history of issued proformas (") +
                                                connection.describe() +
                                                QStringLiteral(") cannot be opened:\r\n") + opened.message());
    return opened.ok();
}

bool TFmHistory::reload()
{
    if (!openStore())
        return false;
    std::vector<history::IssuedSummary> rows;
    const Result<void> listed = m_store.list(filter(), &rows);
    if (!listed) {
        m_prompt.inform(MessageKind::Error, listed.message());
        return false;
    }
    m_model->setRows(std::move(rows));
    m_grdIssued->resizeColumnsToContents();
    // After each reload the first row in the sorted order is selected.
    if (m_sorted->rowCount() > 0)
        m_grdIssued->selectRow(0);
    updateButtons();
    return true;
}

void TFmHistory::run()
{
    if (!reload())
        return;
    m_grdIssued->setFocus();
    exec();
}

qint64 TFmHistory::currentId() const
{
    const QList<qint64> ids = selectedIds();
    return ids.isEmpty() ? 0 : ids.first();
}

QList<qint64> TFmHistory::selectedIds() const
{
    QList<qint64> ids;
    // selectedRows() returns the rows in the order they were selected; sorting the view rows gives
    // the list's order, for example view rows 5 then 2 give the ids of row 2, then row 5.
    const QModelIndexList rows = m_grdIssued->selectionModel()->selectedRows();
    QList<int> order;
    for (const QModelIndex& index : rows)
        order.append(index.row());
    std::sort(order.begin(), order.end());
    for (int row : order)
        ids.append(m_model->row(m_sorted->mapToSource(m_sorted->index(row, 0)).row()).id);
    return ids;
}

void TFmHistory::updateButtons()
{
    const qsizetype selected = selectedIds().size();
    m_btOpen->setEnabled(selected >= 1);
    m_btExport->setEnabled(selected >= 1);
    m_btFinalDA->setEnabled(selected >= 1);
    // Funds and mail also need their command set; setting a command takes effect on the next
    // selection change or reload.
    m_btFunds->setEnabled(selected >= 1 && bool(fundsCommand));
    m_btSendMail->setEnabled(selected >= 1 && bool(mailCommand));
    m_btCompare->setEnabled(selected == 2);
}

bool TFmHistory::loadCurrent(history::IssuedProforma* issued)
{
    const qint64 id = currentId();
    // 0 means no row is selected; nothing is loaded or told.
    if (id == 0)
        return false;
    const Result<void> loaded = m_store.load(id, issued);
    if (!loaded)
        m_prompt.inform(MessageKind::Error, loaded.message());
    return loaded.ok();
}

void TFmHistory::btOpenClick()
{
    history::IssuedProforma issued;
    if (loadCurrent(&issued))
        m_proforma.preview(issued.sheet(), this);
}

void TFmHistory::btExportClick()
{
    history::IssuedProforma issued;
    if (loadCurrent(&issued))
        static_cast<void>(
            m_proforma.exportAs(m_cbxExportFormat->currentIndex() + 1, issued.sheet())); // told there
}

void TFmHistory::btCompareClick()
{
    QList<qint64> ids = selectedIds();
    if (ids.size() != 2)
        return;
    std::sort(ids.begin(), ids.end()); // the earlier issued on the left
    history::IssuedProforma left;
    history::IssuedProforma right;
    // Both proformas are loaded before the comparison opens; the first failure is told and nothing
    // is shown.
    for (auto [id, issued] : {std::pair{ids.at(0), &left}, std::pair{ids.at(1), &right}}) {
        if (const Result<void> loaded = m_store.load(id, issued); !loaded) {
            m_prompt.inform(MessageKind::Error, loaded.message());
            return;
        }
    }
    TFmHistoryCompare compare(left, right, this);
    showDialog(compare);
}

void TFmHistory::btFinalDAClick()
{
    history::IssuedProforma issued;
    if (!loadCurrent(&issued))
        return;
    // The variance threshold is read from the settings each time a final D/A opens.
    TFmFinalDA finalDA(m_prompt, m_store, issued, history::HistorySettings::varianceThreshold(QSettings()),
                       this);
    // A failing load was already told by the final D/A window.
    if (!finalDA.load())
        return;
    showDialog(finalDA);
    // Reloads after the final D/A window closes, so the list shows a final D/A saved or closed
    // there; the selection returns to the first row.
    reload();
}

void TFmHistory::pickPeriod()
{
    // Empty period text opens the calendars on today; a cancelled pick leaves the field, and thus
    // the list, unchanged, while a picked period reloads the list through textChanged.
    if (const auto period = TFmDatePicker::pickPeriod(m_efPeriod, m_efPeriod->text(),
                                                      TFmDatePicker::EmptyField::Today, &m_prompt))
        m_efPeriod->setText(*period);
}

} // namespace tarvex::gui
