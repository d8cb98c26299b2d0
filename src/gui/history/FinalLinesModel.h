#pragma once

#include "history/FinalLine.h"
#include "history/IssuedProforma.h"

#include <QAbstractTableModel>

#include <vector>

namespace tarvex::gui {

// The lines of a final D/A for its entry grid: section, code, description, proforma amount, final amount and
// remark. The final amount and the remark are edited on every line, the code and the description on lines
// added to the proforma's; nothing once the final D/A is closed. A final amount is a number of at most two
// decimals; an emptied one is not entered yet: the line is pending, and its final amount reads "pending".
// With a second currency, two more columns show the proforma and the final amount in it at the locked rate.
class FinalLinesModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        Section,
        Code,
        Description,
        Proforma,
        Final,
        Remark,
        Count,
        SecondProforma = Count,
        SecondFinal
    };

    explicit FinalLinesModel(QObject* parent = nullptr);
    Q_DISABLE_COPY_MOVE(FinalLinesModel)

    void setLines(std::vector<history::FinalLine> lines);
    // The issued proforma's second currency (none: no columns for it).
    void setSecondCurrency(const std::optional<proforma::SecondCurrency>& second);
    const std::vector<history::FinalLine>& lines() const { return m_lines; }
    // Adds an empty line not in the proforma; returns its row.
    int addLine();
    void setReadOnly(bool readOnly);
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<history::FinalLine> m_lines;
    std::optional<proforma::SecondCurrency> m_second;
    bool m_readOnly = false;
    bool m_modified = false;
};

} // namespace tarvex::gui
