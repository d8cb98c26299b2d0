/*
 * Presents a vector of final D/A lines as a flat table model, with the second-currency columns
 * added after the six fixed ones. setLines and the other setters reset the whole model, while
 * addLine inserts one row and setData changes one. Both of those mark the model modified, which
 * only setLines and setModified clear. flags decides which cells are editable from the read-only
 * switch and each line's added mark, and setData checks flags first, so the two must stay in step.
 * data formats amounts through Money and converts second-currency amounts at the stored rate each
 * time a cell is read.
 */
#include "FinalLinesModel.h"

#include "common/Money.h"
#include "history/VarianceReport.h"

#include <QBrush>
#include <QColor>

namespace tarvex::gui {
namespace {

// Indexed by Column up to Count; the two second-currency headers are built in headerData from the
// currency code instead.
const char* const kHeaders[FinalLinesModel::Count] = {"Section",  "Code",         "Description",
                                                      "Proforma", "Final amount", "Remark"};

// An absent amount shows as an empty cell rather than as zero.
QString amount(const std::optional<qint64>& cents)
{
    return cents ? Money(*cents).text() : QString();
}

} // namespace

FinalLinesModel::FinalLinesModel(QObject* parent) : QAbstractTableModel(parent) {}

void FinalLinesModel::setLines(std::vector<history::FinalLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    // A freshly set list of lines counts as unmodified, so reloading lines does not look like an
    // edit.
    m_modified = false;
    endResetModel();
}

int FinalLinesModel::addLine()
{
    // The new line goes at the end, so its row is the current row count.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    history::FinalLine line;
    // Marked added, the line gets editable code and description cells in flags and is drawn in
    // blue by data.
    line.added = true;
    m_lines.push_back(line);
    endInsertRows();
    m_modified = true;
    return row;
}

void FinalLinesModel::setSecondCurrency(const std::optional<proforma::SecondCurrency>& second)
{
    beginResetModel();
    m_second = second;
    endResetModel();
}

void FinalLinesModel::setReadOnly(bool readOnly)
{
    beginResetModel();
    m_readOnly = readOnly;
    endResetModel();
}

int FinalLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int FinalLinesModel::columnCount(const QModelIndex& parent) const
{
    // Without a second currency the table ends at Remark; with one it reaches SecondFinal, two
    // columns more.
    return parent.isValid() ? 0 : (m_second ? SecondFinal + 1 : Count);
}

QVariant FinalLinesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const history::FinalLine& line = m_lines.at(std::size_t(index.row()));
    const int c = index.column();
    if (role == Qt::TextAlignmentRole)
        return c == Proforma || c == Final || c >= SecondProforma
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    // Lines added to the proforma's are told apart; final amounts still to enter read "pending", in grey.
    const bool pending = !line.finalCents && (c == Final || c == SecondFinal);
    // Pending wins over added: on an added line the pending final amount is grey and its other
    // cells are blue.
    if (role == Qt::ForegroundRole && (pending || line.added))
        return QBrush(pending ? QColor(128, 128, 128) : QColor(0, 0, 160));
    if (role == Qt::DisplayRole && pending)
        return QStringLiteral("pending");
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Section:
        // An added line with no code yet has no section to name, so the cell says it was added.
        return line.added && line.code.isEmpty() ? QStringLiteral("(added)")
                                                 : history::VarianceReport::sectionName(line.section);
    case Code:
        return line.code;
    case Description:
        return line.description;
    case Proforma:
        return amount(line.proformaCents);
    case Final:
        return amount(line.finalCents);
    case Remark:
        return line.remark;
    case SecondProforma:
    case SecondFinal: {
        const std::optional<qint64>& cents = c == SecondProforma ? line.proformaCents : line.finalCents;
        // Without an amount or without a second currency, the converted cell is blank.
        if (!cents || !m_second)
            return QString();
        // When times gives no value, the cell is left blank as well.
        const std::optional<Money> converted = Money(*cents).times(m_second->rate());
        return converted ? converted->text() : QString();
    }
    default:
        return {};
    }
}

bool FinalLinesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Cells that flags does not mark editable are refused, so read-only mode and the fixed
    // proforma cells cannot be changed through the model.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    history::FinalLine& line = m_lines.at(std::size_t(index.row()));
    const QString text = value.toString();
    switch (index.column()) {
    case Code:
        line.code = text.trimmed();
        break;
    case Description:
        line.description = text;
        break;
    case Final:
        // Clearing the final amount makes the line pending again; text that Money::read cannot
        // parse is refused and the old amount stays.
        if (text.trimmed().isEmpty()) {
            line.finalCents.reset();
        } else if (const std::optional<Money> money = Money::read(text)) {
            line.finalCents = money->cents();
        } else {
            return false;
        }
        break;
    case Remark:
        line.remark = text;
        break;
    default:
        return false;
    }
    m_modified = true;
    // The whole row is signalled because a final amount also changes its pending grey and the
    // second-currency final column.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

Qt::ItemFlags FinalLinesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // An invalid index or a read-only model gets only the base flags, never editable.
    if (!index.isValid() || m_readOnly)
        return f;
    const bool added = m_lines.at(std::size_t(index.row())).added;
    const int c = index.column();
    // Final amount and remark are editable on every line; code and description only on added
    // lines.
    if (c == Final || c == Remark || (added && (c == Code || c == Description)))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant FinalLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < Count)
        return QString::fromLatin1(kHeaders[section]);
    // Reached only for sections at or past Count, which exist only with a second currency; the
    // caption joins "Proforma " or "Final " with the currency code.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_second &&
        (section == SecondProforma || section == SecondFinal))
        return QString((section == SecondProforma ? QStringLiteral("Proforma ") : QStringLiteral("Final ")) +
                       m_second->code());
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace tarvex::gui
