#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tarvex::tariffscripts {

// The cells of the scripts grid `xsgScripts` as the script records use them: rows from 0, four columns
// (code, script text, cached result of the first and of the second movement).
class ScriptGrid
{
public:
    virtual ~ScriptGrid() = default;
    virtual int rowCount() const = 0;
    virtual QString cell(int col, int row) const = 0;
    virtual void setCell(int col, int row, const QString& text) = 0;
    virtual void appendRow(const QStringList& cells) = 0;
    virtual void removeRow(int row) = 0;
};

// A scripts grid held in memory (the command line, tests).
class MemoryScriptGrid final : public ScriptGrid
{
public:
    int rowCount() const override { return int(m_rows.size()); }
    QString cell(int col, int row) const override;
    void setCell(int col, int row, const QString& text) override;
    void appendRow(const QStringList& cells) override;
    void removeRow(int row) override;

private:
    std::vector<QStringList> m_rows;
};

// The script records: one row per tariff code (compared exactly), the first match wins. An empty code names
// no record.
class ScriptRecords final
{
public:
    explicit ScriptRecords(ScriptGrid& grid) : m_grid(grid) {}

    // Whether the cache columns of the second movement (column 3) are in use: set while the wizard
    // evaluates its second pilotage or second tugs and mooring list.
    void setSecondMovement(bool second) { m_second = second; }
    bool secondMovement() const { return m_second; }

    QString FindScript(const QString& code) const;
    QString FindCachedResult(const QString& code) const;
    void StoreCachedResult(const QString& code, const QString& text);
    void ClearCachedResults();
    void StoreScript(const QString& oldCode, const QString& newCode, const QString& script);
    void DeleteScript(const QString& code);
    void RenameScript(const QString& oldCode, const QString& newCode);

private:
    int find(const QString& code) const;
    int cacheColumn() const { return m_second ? 3 : 2; }
    void renameProgram(int row, const QString& oldCode, const QString& newCode);

    ScriptGrid& m_grid;
    bool m_second = false;
};

} // namespace tarvex::tariffscripts
