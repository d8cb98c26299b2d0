/*
 * Checks parsed data-file content in three ways: grid records against their CRC records, the whole
 * file against its checksum record, and grid images against the grid limits. A grid record and its
 * CRC record sit in the same section, and the CRC record's key is the prefix followed by the
 * grid's key. Every name comparison ignores letter case. seal builds the checksum record from all
 * the other records, and checksumState recomputes the same sum to compare with it, so both leave
 * the checksum record itself out.
 */
#include "DatafileCheck.h"

#include "Crc32.h"
#include "GridImageCodec.h"
#include "TXStringGrid.h"

#include <QtEndian>

namespace tarvex {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// CRC records share the grid section, so only the key prefix tells them apart from grids.
bool DatafileCheck::isGridRecord(const DatafileRecord& record)
{
    return sameName(record.section, TXStringGrid::DatafileSection()) &&
           !record.key.startsWith(TXStringGrid::CrcKeyPrefix(), Qt::CaseInsensitive);
}

// A linear search; when keys repeat, the first record in file order wins.
const DatafileRecord* DatafileCheck::gridRecord(const DatafileContent& content, const QString& key)
{
    for (const DatafileRecord& record : content.records) {
        if (isGridRecord(record) && sameName(record.key, key))
            return &record;
    }
    return nullptr;
}

DatafileCheck::Crc DatafileCheck::crcOf(const DatafileContent& content, const DatafileRecord& grid,
                                        quint32* stored)
{
    const QString crcKey = TXStringGrid::CrcKeyPrefix() + grid.key;
    // The first CRC record in the grid's section whose key matches and which has at least 4 bytes
    // decides. Shorter ones are passed over as if absent, and bytes beyond the first four are
    // ignored.
    for (const DatafileRecord& other : content.records) {
        if (!sameName(other.section, grid.section) || !sameName(other.key, crcKey) || other.data.size() < 4)
            continue;
        const auto value = qFromLittleEndian<quint32>(other.data.constData());
        if (stored)
            *stored = value;
        return value == Crc32::compute(grid.data) ? Crc::Ok : Crc::Mismatch;
    }
    return Crc::Missing;
}

// A grid without a CRC record is not a problem here; missingGrids reports that when a caller
// requires it.
QStringList DatafileCheck::problems(const DatafileContent& content)
{
    QStringList found;
    for (const DatafileRecord& record : content.records) {
        const QString name = QStringLiteral("record \"%1\"/\"%2\"").arg(record.section, record.key);
        // For example, a record whose DataSize is 100 but has only 60 bytes left in the file gives
        // "60 of its 100 bytes are present".
        if (!record.isComplete())
            found << QStringLiteral("%1 is cut short: %2 of its %3 bytes are present")
                         .arg(name)
                         .arg(record.data.size())
                         .arg(record.dataSize);
        if (!isGridRecord(record))
            continue;
        if (crcOf(content, record) == Crc::Mismatch)
            found << QStringLiteral("grid %1 does not match its CRC").arg(record.key);
        const QString tooLarge = GridImageCodec::checkLimits(record.data);
        if (!tooLarge.isEmpty())
            found << QStringLiteral("grid %1: %2").arg(record.key, tooLarge);
    }
    if (checksumState(content) == Crc::Mismatch)
        found << QStringLiteral("the file does not match its checksum (it was changed since it was written)");
    if (!content.unreadTail.isEmpty())
        found << QStringLiteral(
                     "%1 bytes after the last whole record are no record (a wrong magic or a header "
                     "cut short)")
                     .arg(content.unreadTail.size());
    return found;
}

bool DatafileCheck::isChecksumRecord(const DatafileRecord& record)
{
    return sameName(record.section, checksumSection()) && sameName(record.key, checksumKey());
}

quint32 DatafileCheck::checksumOf(const DatafileContent& content)
{
    // The records one after the other, without copying them together.
    std::uint32_t crc = 0;
    // Extending from 0 record by record gives the CRC of all headers and data laid end to end.
    // Both are the deciphered bytes, so the sum does not depend on the cipher key.
    for (const DatafileRecord& record : content.records) {
        if (isChecksumRecord(record))
            continue;
        crc = Crc32::extend(crc, record.header.constData(), record.header.size());
        crc = Crc32::extend(crc, record.data.constData(), record.data.size());
    }
    return crc;
}

DatafileCheck::Crc DatafileCheck::checksumState(const DatafileContent& content)
{
    for (const DatafileRecord& record : content.records) {
        if (!isChecksumRecord(record))
            continue;
        // A checksum record of any size other than 4 counts as a mismatch, not as missing.
        if (record.data.size() != 4)
            return Crc::Mismatch;
        // Only the first checksum record in file order is compared.
        return qFromLittleEndian<quint32>(record.data.constData()) == checksumOf(content) ? Crc::Ok
                                                                                          : Crc::Mismatch;
    }
    return Crc::Missing;
}

void DatafileCheck::seal(DatafileContent& content)
{
    auto& records = content.records;
    // Old checksum records are removed first, so the file ends up with exactly one.
    std::erase_if(records, [](const DatafileRecord& record) { return isChecksumRecord(record); });
    DatafileRecord record;
    QByteArray section;
    QByteArray key;
    DatafileFormat::encodeName(checksumSection(), &section);
    DatafileFormat::encodeName(checksumKey(), &key);
    record.header = DatafileFormat::makeHeader(section, key, 4);
    DatafileFormat::setNames(record, checksumSection(), checksumKey());
    record.dataSize = 4;
    record.data = QByteArray(4, '\0');
    qToLittleEndian<quint32>(checksumOf(content), record.data.data());
    // A cut-short last record must stay last because its missing bytes run to the end of the file.
    // The checksum goes just before it, and the sum still covers that record's header and partial
    // data.
    auto where = records.end();
    if (!records.empty() && !records.back().isComplete())
        --where;
    records.insert(where, std::move(record));
}

QStringList DatafileCheck::missingGrids(const DatafileContent& content, const QStringList& grids,
                                        bool crcRequired)
{
    QStringList found;
    for (const QString& key : grids) {
        const DatafileRecord* record = gridRecord(content, key);
        // A grid record with no data counts as missing, and its CRC record is then not looked at.
        if (!record || record->data.isEmpty())
            found << QStringLiteral("no grid %1").arg(key);
        else if (crcRequired && crcOf(content, *record) == Crc::Missing)
            found << QStringLiteral("grid %1 has no CRC").arg(key);
    }
    return found;
}

} // namespace tarvex
