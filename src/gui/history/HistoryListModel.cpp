/*
 * Shows a vector of issued-proforma summaries as a read-only table, one row per summary and a
 * fixed set of columns. setRows replaces everything with a model reset. data serves display text,
 * right alignment for the number and amount columns, and a tooltip for the second-currency column.
 * It also serves a separate SortRole whose values a sort proxy compares, so numbers and times sort
 * by value and text sorts regardless of case.
 */
#include "HistoryListModel.h"

#include "common/Money.h"

namespace tarvex::gui {
namespace {

// Indexed by Column; its size is Count, matching columnCount.
const char* const kHeaders[HistoryListModel::Count] = {
    "No.",         "Issued",   "Vessel",    "Call period", "Operator",       "Agency",
    "Grand total", "Currency", "Issued by", "Final D/A",   "Second currency"};

QString methodCaption(history::IssueMethod method)
{
    switch (method) {
    case history::IssueMethod::Print:
        return QStringLiteral("print");
    case history::IssueMethod::Export:
        return QStringLiteral("export");
    case history::IssueMethod::Finish:
        return QStringLiteral("finish");
    case history::IssueMethod::Cli:
        return QStringLiteral("command line");
    }
    // A value outside the four listed methods gives an empty caption.
    return {};
}

} // namespace

HistoryListModel::HistoryListModel(QObject* parent) : QAbstractTableModel(parent) {}

void HistoryListModel::setRows(std::vector<history::IssuedSummary> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int HistoryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HistoryListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count;
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const history::IssuedSummary& r = row(index.row());
    if (role == Qt::TextAlignmentRole)
        return index.column() == Id || index.column() == GrandTotal || index.column() == SecondCurrency
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    // The number, issue time and grand total sort by their raw values; every other column sorts by
    // its display text in lower case, so case does not affect the order.
    if (role == SortRole) {
        switch (index.column()) {
        case Id:
            return r.id;
        case Issued:
            return r.issuedAt;
        case GrandTotal:
            return r.grandTotalCents;
        default:
            return data(index, Qt::DisplayRole).toString().toLower();
        }
    }
    // Only the second-currency column answers the tooltip role; every other role than display is
    // empty.
    if (role != Qt::DisplayRole && !(role == Qt::ToolTipRole && index.column() == SecondCurrency))
        return {};
    switch (index.column()) {
    case Id:
        return r.id;
    case Issued:
        // The stored time is shown in local time, while SortRole keeps the stored value.
        return r.issuedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    case Vessel:
        return r.vessel;
    case CallPeriod:
        return r.callPeriod;
    case Operator:
        return r.operatorName;
    case Agency:
        return r.agency;
    case GrandTotal:
        // The total is kept in cents; Money formats it for display.
        return Money(r.grandTotalCents).text();
    case Currency:
        return r.currency;
    case Method:
        return methodCaption(r.method);
    case FinalDA:
        return r.state == history::IssuedProforma::State::Closed ? QStringLiteral("closed")
                                                                 : QStringLiteral("open");
    case SecondCurrency: {
        // The amount and its currency; the rate in the tip.
        const QString text = r.secondTotalText();
        // The cell keeps the text before the first " at ", e.g. "15617.43 USD"; the tip shows the
        // whole text with the rate.
        return role == Qt::ToolTipRole ? text : text.section(QStringLiteral(" at "), 0, 0);
    }
    default:
        return {};
    }
}

QVariant HistoryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < Count)
        return QString::fromLatin1(kHeaders[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace tarvex::gui
