/*
 * Keeps name/value pairs as a read-only Qt table model whose row 0 is a fixed title row, so model
 * row r shows stored row r - 1. Rows are only ever appended, through addVariable, which announces
 * each insert to attached views.
 */
#include "VariableTable.h"

namespace tarvex {

VariableTable::VariableTable(QObject* parent) : QAbstractTableModel(parent) {}

void VariableTable::addVariable(const QString& name, const QString& value)
{
    // The title row makes the model one row longer than m_rows, so the new row's model index is
    // the old size + 1: the third variable lands at row 3.
    const int row = static_cast<int>(m_rows.size()) + 1;
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append(Row{name, value});
    endInsertRows();
}

int VariableTable::rowCount(const QModelIndex& parent) const
{
    // Even an empty table has one row, the titles; only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size()) + 1;
}

int VariableTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant VariableTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int row = index.row();
    if (row == 0) {
        switch (index.column()) {
        case 0:
            return QStringLiteral("N");
        case 1:
            return QStringLiteral("Name");
        default:
            return QStringLiteral("Value");
        }
    }
    // Row 0 returned above, so row - 1 is 0 or more.
    const Row& cells = m_rows.at(row - 1);
    switch (index.column()) {
    case 0:
        return QString::number(row);
    case 1:
        return cells.name;
    default:
        return cells.value;
    }
}

} // namespace tarvex
