/*
 * Implements the script record table over any ScriptGrid. The in-memory grid keeps fixed
 * four-column rows. ScriptRecords finds a record by the code in column 0, reads or writes the
 * script in column 1, and uses a cached result in column 2 or 3 depending on the movement flag.
 * Storing or renaming also renames the script's program line.
 */
#include "ScriptRecords.h"

namespace tarvex::tariffscripts {

QString MemoryScriptGrid::cell(int col, int row) const
{
    // Out-of-range addresses and short rows read as empty instead of failing.
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_rows[size_t(row)].size())
        return {};
    return m_rows[size_t(row)].at(col);
}

void MemoryScriptGrid::setCell(int col, int row, const QString& text)
{
    // Writes outside the existing rows or the four columns are ignored. A short row is padded with
    // empty cells up to the column written.
    if (row < 0 || row >= rowCount() || col < 0 || col > 3)
        return;
    QStringList& cells = m_rows[size_t(row)];
    while (cells.size() <= col)
        cells.append(QString());
    cells[col] = text;
}

void MemoryScriptGrid::appendRow(const QStringList& cells)
{
    // Every stored row has exactly four cells: extra cells are dropped and missing ones are added
    // empty.
    QStringList row = cells.mid(0, 4);
    while (row.size() < 4)
        row.append(QString());
    m_rows.push_back(row);
}

void MemoryScriptGrid::removeRow(int row)
{
    if (row >= 0 && row < rowCount())
        m_rows.erase(m_rows.begin() + row);
}

int ScriptRecords::find(const QString& code) const
{
    // An empty code (a new tariff's) names no record: an empty row of the scripts grid is no script of it.
    if (code.isEmpty())
        return -1;
    for (int row = 0; row < m_grid.rowCount(); ++row) {
        if (m_grid.cell(0, row) == code)
            return row;
    }
    return -1;
}

QString ScriptRecords::FindScript(const QString& code) const
{
    const int row = find(code);
    return row < 0 ? QString() : m_grid.cell(1, row);
}

QString ScriptRecords::FindCachedResult(const QString& code) const
{
    const int row = find(code);
    // Uses column 3 while the second movement is set, otherwise column 2.
    return row < 0 ? QString() : m_grid.cell(cacheColumn(), row);
}

void ScriptRecords::StoreCachedResult(const QString& code, const QString& text)
{
    const int row = find(code);
    if (row >= 0)
        m_grid.setCell(cacheColumn(), row, text);
}

void ScriptRecords::ClearCachedResults()
{
    for (int row = 0; row < m_grid.rowCount(); ++row) {
        // Empties the caches of both movements, whatever the movement flag says.
        m_grid.setCell(2, row, QString());
        m_grid.setCell(3, row, QString());
    }
}

void ScriptRecords::renameProgram(int row, const QString& oldCode, const QString& newCode)
{
    QString script = m_grid.cell(1, row);
    const QString from = QStringLiteral("program ") + oldCode;
    // Only the first exact occurrence is replaced: with old code P1 and new code P2, "program P1;"
    // becomes "program P2;".
    const qsizetype at = script.indexOf(from);
    if (at >= 0) {
        script.replace(at, from.size(), QStringLiteral("program ") + newCode);
        m_grid.setCell(1, row, script);
    }
}

void ScriptRecords::StoreScript(const QString& oldCode, const QString& newCode, const QString& script)
{
    const int row = find(oldCode);
    // An unknown or empty old code appends a new record with empty caches rather than changing
    // one.
    if (row < 0) {
        m_grid.appendRow({newCode, script, QString(), QString()});
        return;
    }
    m_grid.setCell(0, row, newCode);
    m_grid.setCell(1, row, script);
    renameProgram(row, oldCode, newCode);
}

void ScriptRecords::DeleteScript(const QString& code)
{
    const int row = find(code);
    if (row >= 0)
        m_grid.removeRow(row);
}

void ScriptRecords::RenameScript(const QString& oldCode, const QString& newCode)
{
    const int row = find(oldCode);
    if (row < 0)
        return;
    m_grid.setCell(0, row, newCode);
    renameProgram(row, oldCode, newCode);
}

} // namespace tarvex::tariffscripts
