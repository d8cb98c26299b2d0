/*
 * Implements IRecordFile over one owned TXSGDatafile, set up with the program's key and the file
 * checksum at construction. Plain records pass straight through to the datafile. Grid records go
 * through a temporary TXStringGrid that prepare binds to the same datafile, copying cells to or
 * from calc::TextGrid. open names and opens the file, reads and writes work on it, and close
 * writes it back.
 */
#include "DatafileRecordFile.h"

#include "calc/TextGrid.h"

#include "datafile/DatafileKey.h"
#include "datafile/TXSGDatafile.h"
#include "datafile/TXStringGrid.h"

namespace tarvex::storage {
namespace {

// A grid bound to the file with numeric columns, as the tugs grids are.
void prepare(TXStringGrid& g, TXSGDatafile& file, int columns)
{
    // Binding comes first so the grid loads from and saves to the shared datafile; the grid has
    // one fixed header row and no fixed columns.
    g.setDatafile(&file);
    g.setDataCRCCheck(false);
    g.setFixedCols(0);
    g.setFixedRows(1);
    g.setColCount(columns);
    for (int c = 0; c < columns; ++c) {
        TXStringColumn col = g.Column(c);
        col.Editor = TXCellEditor::Numeric;
        col.NumericOnly = true;
        g.setColumn(c, col);
    }
}

} // namespace

DatafileRecordFile::DatafileRecordFile() : m_file(std::make_unique<TXSGDatafile>())
{
    // Set before any open, so every file this object opens is read and written with the program's
    // key.
    m_file->setEncriptKey(DatafileKey::programKey());
    // A damaged profile or scenario must not read as another estimate: every save seals the file.
    m_file->setFileChecksum(true);
}

DatafileRecordFile::~DatafileRecordFile() = default;

bool DatafileRecordFile::open(const QString& path)
{
    m_file->setFileName(path);
    return m_file->Open();
}

bool DatafileRecordFile::close()
{
    return m_file->Close();
}

QStringList DatafileRecordFile::damage()
{
    return m_file->Problems();
}

QString DatafileRecordFile::readString(const QString& section, const QString& key,
                                       const QString& defaultValue)
{
    return m_file->ReadString(section, key, defaultValue);
}

void DatafileRecordFile::writeString(const QString& section, const QString& key, const QString& value)
{
    m_file->WriteString(section, key, value);
}

double DatafileRecordFile::readFloat(const QString& section, const QString& key, double defaultValue)
{
    return m_file->ReadFloat(section, key, defaultValue);
}

void DatafileRecordFile::writeFloat(const QString& section, const QString& key, double value)
{
    m_file->WriteFloat(section, key, value);
}

bool DatafileRecordFile::readBool(const QString& section, const QString& key, bool defaultValue)
{
    return m_file->ReadBool(section, key, defaultValue);
}

void DatafileRecordFile::writeBool(const QString& section, const QString& key, bool value)
{
    m_file->WriteBool(section, key, value);
}

bool DatafileRecordFile::loadGrid(const QString& key, calc::TextGrid& grid)
{
    TXStringGrid g(key);
    // At least one column even for an empty TextGrid; the copy then takes the column and row
    // counts the grid reports after loading.
    prepare(g, *m_file, std::max(grid.columnCount(), 1));
    if (g.LoadFromDatafile(key, key) != TXStringGrid::LoadOk)
        return false;
    calc::TextGrid loaded(g.ColCount(), g.RowCount());
    for (int r = 0; r < g.RowCount(); ++r) {
        for (int c = 0; c < g.ColCount(); ++c)
            loaded.setCell(c, r, g.Cells(c, r));
    }
    // The target is replaced only after a successful load, so a failed load leaves it as it was.
    grid = loaded;
    return true;
}

bool DatafileRecordFile::saveGrid(const QString& key, const calc::TextGrid& grid)
{
    TXStringGrid g(key);
    prepare(g, *m_file, std::max(grid.columnCount(), 1));
    // At least two rows, so the one fixed row is always followed by a body row, even for a grid of
    // one row or none.
    g.setRowCount(std::max(grid.rowCount(), 2));
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.columnCount(); ++c)
            g.setCells(c, r, grid.cell(c, r));
    }
    return g.SaveToDatafile(key);
}

RecordFileFactory DatafileRecordFile::factory()
{
    // Each call of the returned function makes a fresh file object with its own datafile.
    return [] { return std::make_unique<DatafileRecordFile>(); };
}

} // namespace tarvex::storage
