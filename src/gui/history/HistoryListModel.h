#pragma once

#include "history/HistoryStore.h"

#include <QAbstractTableModel>

#include <vector>

namespace tarvex::gui {

// The issued proformas of the history window's list, one row each: number, issue time (local), vessel, call
// period, operator, agency, grand total, currency, how it was issued, the state of its final D/A and the
// grand total in the second currency at its locked rate ("15617.43 USD", the rate in its tip), when it has
// one. Sorting by a column sorts by its value (the grand total as a number, the time as a time).
class HistoryListModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        Id,
        Issued,
        Vessel,
        CallPeriod,
        Operator,
        Agency,
        GrandTotal,
        Currency,
        Method,
        FinalDA,
        SecondCurrency,
        Count
    };

    explicit HistoryListModel(QObject* parent = nullptr);
    Q_DISABLE_COPY_MOVE(HistoryListModel)

    void setRows(std::vector<history::IssuedSummary> rows);
    const history::IssuedSummary& row(int index) const { return m_rows.at(std::size_t(index)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The role the sort proxy sorts by.
    static constexpr int SortRole = Qt::UserRole + 1;

private:
    std::vector<history::IssuedSummary> m_rows;
};

} // namespace tarvex::gui
