#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace tarvex {

// One record of a keyed data file, deciphered.
struct DatafileRecord
{
    QByteArray header; // the 80 plain header bytes, kept as read so untouched records are rewritten unchanged
    QString section;   // stored section name, up to its first zero byte
    QString key;       // stored key name, same form
    QString sectionFolded; // the names case-folded, for lookups that ignore letter case
    QString keyFolded;
    qint32 dataSize = 0; // DataSize as stored
    QByteArray data;     // the plain data bytes present in the file (fewer than dataSize when cut short)

    bool isComplete() const { return data.size() == dataSize; }
};

// The parsed content of a file: the records a walk from the first byte reaches, in file order, and the
// bytes after the point where the walk stopped (a header cut short, a wrong magic or a negative DataSize).
// Only the last record can be incomplete (its DataSize runs past the end of the file).
struct DatafileContent
{
    std::vector<DatafileRecord> records;
    QByteArray unreadTail;
};

// The on-disk layout: records of an 80-byte header (magic, section name, key name, DataSize; integers
// little-endian, names in 36-byte fields ended by a zero byte when shorter) followed by the data. The
// header and the data are enciphered as two separate blocks.
class DatafileFormat final
{
public:
    static constexpr int HeaderSize = 80;
    static constexpr int NameSize = 36;
    static constexpr qint32 Magic = 2457;

    // Walks `bytes` as a data file. Never allocates beyond the size of `bytes`; never fails.
    static DatafileContent parse(const QByteArray& bytes, const QByteArray& cipherKey, bool oldEncript);
    // The file's bytes: the records in order, then the unread tail as it was.
    static QByteArray serialize(const DatafileContent& content, const QByteArray& cipherKey, bool oldEncript);

    // A plain header for a new record. The names must already fit their fields (see `encodeName`).
    static QByteArray makeHeader(const QByteArray& section, const QByteArray& key, qint32 dataSize);
    // The 8-bit form of a name, or nothing when it is longer than 36 characters or holds a zero character.
    static bool encodeName(const QString& name, QByteArray* encoded);
    // Sets a record's names and their case-folded forms.
    static void setNames(DatafileRecord& record, QString section, QString key);
};

} // namespace tarvex
