#pragma once

#include <QList>
#include <QString>

namespace tarvex::calc {

class TextGrid;

// Writes the rows of the fees grid and applies the minimum/maximum groups: rows whose not-less part is the
// same group tag ("min(pilot)") form a group of which only the smallest (or, for "max(", the largest) fee
// is kept; the others are written "0.00". The group compares the fees as they were calculated, not the
// cells already set to "0.00"; among equal fees the row written last keeps its fee.
class FeeGroups final
{
public:
    explicit FeeGroups(TextGrid& feesGrid) : m_grid(feesGrid) {}

    // Writes the row at the grid's last (empty) row, runs the group rule for it and adds a new empty row.
    void addRow(const QString& code, double fee, const QString& notLess, const QString& remark,
                const QString& expression);

private:
    void applyGroupRule(const QString& notLess);

    TextGrid& m_grid;
    QList<double> m_calculated; // the fee of each written row, by data row index - 1
};

} // namespace tarvex::calc
