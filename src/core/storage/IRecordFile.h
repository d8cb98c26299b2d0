#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tarvex::calc {
class TextGrid;
} // namespace tarvex::calc

namespace tarvex::storage {

// The keyed data file as vessel profiles and tugs scenarios use it: records addressed by a section and a
// key, opened for one group of accesses. A read of a missing record, or of a file that could not be opened,
// gives the default.
class IRecordFile
{
public:
    virtual ~IRecordFile() = default;
    // Opens the file (a new one is created at the first write). False when it cannot be read.
    virtual bool open(const QString& path) = 0;
    // Writes the changes back; false when that failed.
    virtual bool close() = 0;
    // What is wrong with the open file (a record cut short, bytes that are no record, a grid beyond the
    // limits, a file checksum that disagrees), or why it could not be opened; empty for a whole file.
    virtual QStringList damage() = 0;
    virtual QString readString(const QString& section, const QString& key, const QString& defaultValue) = 0;
    virtual void writeString(const QString& section, const QString& key, const QString& value) = 0;
    virtual double readFloat(const QString& section, const QString& key, double defaultValue) = 0;
    virtual void writeFloat(const QString& section, const QString& key, double value) = 0;
    virtual bool readBool(const QString& section, const QString& key, bool defaultValue) = 0;
    virtual void writeBool(const QString& section, const QString& key, bool value) = 0;
    // The grid record of `key` ("XStringGrids_v2.6") into `grid`, without a CRC check. False when there is
    // no such record or it is empty; the grid is then unchanged.
    virtual bool loadGrid(const QString& key, calc::TextGrid& grid) = 0;
    // Writes the grid record of `key`, replacing an earlier one, without a CRC record.
    virtual bool saveGrid(const QString& key, const calc::TextGrid& grid) = 0;
};

using RecordFileFactory = std::function<std::unique_ptr<IRecordFile>()>;

} // namespace tarvex::storage
