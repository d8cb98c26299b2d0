/*
 * Stores records in one JSON object for tests, with each value under a lower-cased "section/key"
 * name. open loads the whole file into memory. Reads return the caller's default when a name is
 * missing or holds another JSON type. Writes only change memory and set the dirty flag, and close
 * writes the whole object back only when something was written. Grids are stored under a fixed
 * section as arrays of string arrays, and factory hands out fresh instances as a
 * RecordFileFactory.
 */
#include "JsonRecordFile.h"

#include "calc/TextGrid.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace tarvex::calc::test {
namespace {

// Both parts are lower-cased, so lookups ignore case: "Vessel" and "GT" give "vessel/gt".
QString name(const QString& section, const QString& key)
{
    return section.toLower() + QLatin1Char('/') + key.toLower();
}

} // namespace

// A file that cannot be opened, or that does not hold a JSON object, gives an empty record set.
QJsonObject JsonRecordFile::recordsOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The return value only says whether the file exists. A missing file still leaves an empty, usable
// record set, and writes to it are saved by close.
bool JsonRecordFile::open(const QString& path)
{
    m_path = path;
    m_records = recordsOf(path);
    m_dirty = false;
    return QFile::exists(path);
}

// An unchanged file returns true without touching the disk. Otherwise the whole object replaces
// the file's contents.
bool JsonRecordFile::close()
{
    if (!m_dirty)
        return true;
    QFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(m_records).toJson());
    return true;
}

QString JsonRecordFile::readString(const QString& section, const QString& key, const QString& defaultValue)
{
    const QJsonValue v = m_records.value(name(section, key));
    return v.isString() ? v.toString() : defaultValue;
}

void JsonRecordFile::writeString(const QString& section, const QString& key, const QString& value)
{
    m_records.insert(name(section, key), value);
    m_dirty = true;
}

double JsonRecordFile::readFloat(const QString& section, const QString& key, double defaultValue)
{
    const QJsonValue v = m_records.value(name(section, key));
    // A number stored as a string is not converted; the default is returned instead.
    return v.isDouble() ? v.toDouble() : defaultValue;
}

void JsonRecordFile::writeFloat(const QString& section, const QString& key, double value)
{
    m_records.insert(name(section, key), value);
    m_dirty = true;
}

bool JsonRecordFile::readBool(const QString& section, const QString& key, bool defaultValue)
{
    const QJsonValue v = m_records.value(name(section, key));
    return v.isBool() ? v.toBool() : defaultValue;
}

void JsonRecordFile::writeBool(const QString& section, const QString& key, bool value)
{
    m_records.insert(name(section, key), value);
    m_dirty = true;
}

// A missing or empty array returns false and leaves grid as it was. Non-string cells become empty
// strings, and rows of different lengths are passed on as they are.
bool JsonRecordFile::loadGrid(const QString& key, TextGrid& grid)
{
    const QJsonArray rows = m_records.value(name(QStringLiteral("XStringGrids_v2.6"), key)).toArray();
    if (rows.isEmpty())
        return false;
    QList<QStringList> cells;
    for (const QJsonValue& r : rows) {
        QStringList row;
        for (const QJsonValue& c : r.toArray())
            row << c.toString();
        cells << row;
    }
    grid = TextGrid::fromRows(cells);
    return true;
}

// Always succeeds, since the grid is only stored in memory until close.
bool JsonRecordFile::saveGrid(const QString& key, const TextGrid& grid)
{
    QJsonArray rows;
    for (const QStringList& r : grid.rows())
        rows.append(QJsonArray::fromStringList(r));
    m_records.insert(name(QStringLiteral("XStringGrids_v2.6"), key), rows);
    m_dirty = true;
    return true;
}

RecordFileFactory JsonRecordFile::factory()
{
    return [] { return std::make_unique<JsonRecordFile>(); };
}

} // namespace tarvex::calc::test
