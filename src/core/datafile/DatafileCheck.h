#pragma once

#include "DatafileFormat.h"

#include <QStringList>

#include <optional>

namespace tarvex {

// The checks a keyed data file passes when it is whole, as the program writes it. Readers that must not
// take a damaged file for an empty one (the command line, the integrity dump) run them; the windows read
// what they can, as they always did.
class DatafileCheck final
{
public:
    enum class Crc { Ok, Mismatch, Missing };

    // The file checksum: one record that holds the CRC-32 (4 bytes, little-endian) of every other record of
    // the file, its plain header and data, in file order. It catches a change anywhere in a file, also in the
    // values outside the grids. Files written before it existed have none and read as they always did.
    static QString checksumSection() { return QStringLiteral("FileCheck"); }
    static QString checksumKey() { return QStringLiteral("CRC32"); }
    static bool isChecksumRecord(const DatafileRecord& record);
    // The checksum the records of `content` (the checksum record left out) should carry.
    static quint32 checksumOf(const DatafileContent& content);
    // Ok when the file's checksum record matches its records, Missing when it has none.
    static Crc checksumState(const DatafileContent& content);
    // Replaces any checksum record by one that matches the other records, placed last (before a record
    // cut short by the end of the file, which must stay last).
    static void seal(DatafileContent& content);

    // What is wrong with the file's structure, one text per fault: the walk stopped before the end of the
    // file (a wrong magic, a header cut short or a negative size), a record cut short, a grid record whose
    // CRC record disagrees with it, a grid record beyond the grid limits, a file checksum that disagrees
    // with the records. Empty for a whole file.
    static QStringList problems(const DatafileContent& content);
    // The grid records among `grids` that are missing or empty, and with `crcRequired` those without their
    // CRC record, one text each.
    static QStringList missingGrids(const DatafileContent& content, const QStringList& grids,
                                    bool crcRequired);

    // Whether `record` is a grid record (not a CRC record) of the grid section.
    static bool isGridRecord(const DatafileRecord& record);
    // The grid record of `key`, or nullptr.
    static const DatafileRecord* gridRecord(const DatafileContent& content, const QString& key);
    // The state of a grid record's CRC record; `stored` gets its value when there is one.
    static Crc crcOf(const DatafileContent& content, const DatafileRecord& grid, quint32* stored = nullptr);
};

} // namespace tarvex
