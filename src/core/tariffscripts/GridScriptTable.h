#pragma once

#include "ScriptRecords.h"

namespace tarvex {
class TXStringGrid;
}

namespace tarvex::tariffscripts {

// The scripts grid `xsgScripts` of the tariffs file as the script records' table. Row 0 is the first
// record (the grid has no title row); an empty grid still shows one empty row, which holds no record.
class GridScriptTable final : public ScriptGrid
{
public:
    explicit GridScriptTable(TXStringGrid& grid) : m_grid(grid) {}

    int rowCount() const override;
    QString cell(int col, int row) const override;
    void setCell(int col, int row, const QString& text) override;
    void appendRow(const QStringList& cells) override;
    void removeRow(int row) override;

private:
    bool isEmptyRow(int row) const;

    TXStringGrid& m_grid;
};

} // namespace tarvex::tariffscripts
