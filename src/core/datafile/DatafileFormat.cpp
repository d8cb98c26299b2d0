/*
 * Converts between a data file's bytes and its records. parse deciphers each 80-byte header and
 * each data block separately, reads the magic, the names and DataSize, and stops at the first
 * unusable header. serialize enciphers the stored plain headers and data again and appends the
 * unread tail, so parsing and then serializing unchanged content with the same key gives back the
 * same bytes. makeHeader, encodeName and setNames build the parts of a new record.
 */
#include "DatafileFormat.h"

#include "DatafileCipher.h"
#include "common/Windows1252.h"

#include <QtEndian>

#include <cstring>

namespace tarvex {

namespace {

QString nameField(const char* field)
{
    // A name runs to its first zero byte, or fills all 36 bytes when the field has none.
    const void* zero = std::memchr(field, 0, DatafileFormat::NameSize);
    const qsizetype length =
        zero ? static_cast<const char*>(zero) - field : qsizetype(DatafileFormat::NameSize);
    return Windows1252::decode(field, length);
}

} // namespace

DatafileContent DatafileFormat::parse(const QByteArray& bytes, const QByteArray& cipherKey, bool oldEncript)
{
    DatafileContent content;
    const qsizetype total = bytes.size();
    qsizetype position = 0;
    while (total - position >= HeaderSize) {
        // Each header is copied and deciphered on its own because the key restarts at every block.
        QByteArray header = bytes.mid(position, HeaderSize);
        DatafileCipher::apply(header, cipherKey, oldEncript);
        const char* h = header.constData();
        const qint32 magic = qFromLittleEndian<qint32>(h);
        // Header layout: magic at offset 0, section name at 4, key name at 40, DataSize at 76.
        const qint32 dataSize = qFromLittleEndian<qint32>(h + 76);
        // A negative size would send the walk backwards: the walk ends there, as at a wrong magic.
        if (magic != Magic || dataSize < 0)
            break;
        DatafileRecord record;
        setNames(record, nameField(h + 4), nameField(h + 40));
        record.dataSize = dataSize;
        // A DataSize that runs past the end keeps only the bytes that are left. For example,
        // DataSize 100 with 30 bytes after the header keeps 30; that record is incomplete and the
        // loop then ends. This is why nothing larger than the input is allocated.
        const qsizetype available = qMin<qsizetype>(dataSize, total - position - HeaderSize);
        record.data = bytes.mid(position + HeaderSize, available);
        DatafileCipher::apply(record.data, cipherKey, oldEncript);
        record.header = std::move(header);
        content.records.push_back(std::move(record));
        position += HeaderSize + available;
    }
    // Bytes where the walk stopped, including a header shorter than 80 bytes, stay as read (still
    // enciphered) so that serialize writes them back unchanged.
    if (position < total)
        content.unreadTail = bytes.mid(position);
    return content;
}

QByteArray DatafileFormat::serialize(const DatafileContent& content, const QByteArray& cipherKey,
                                     bool oldEncript)
{
    // The exact output size, so the appends below never reallocate.
    qsizetype size = content.unreadTail.size();
    for (const DatafileRecord& record : content.records)
        size += HeaderSize + record.data.size();
    QByteArray bytes;
    bytes.reserve(size);
    for (const DatafileRecord& record : content.records) {
        // The header and data are copied before enciphering, so the records stay plain.
        QByteArray header = record.header;
        DatafileCipher::apply(header, cipherKey, oldEncript);
        bytes.append(header);
        QByteArray data = record.data;
        DatafileCipher::apply(data, cipherKey, oldEncript);
        bytes.append(data);
    }
    bytes.append(content.unreadTail);
    return bytes;
}

QByteArray DatafileFormat::makeHeader(const QByteArray& section, const QByteArray& key, qint32 dataSize)
{
    // Because the header starts zero-filled, a name shorter than 36 bytes ends with a zero byte,
    // and a 36-byte name fills its field without one.
    QByteArray header(HeaderSize, '\0');
    char* h = header.data();
    qToLittleEndian<qint32>(Magic, h);
    std::memcpy(h + 4, section.constData(), qMin<qsizetype>(section.size(), NameSize));
    std::memcpy(h + 40, key.constData(), qMin<qsizetype>(key.size(), NameSize));
    qToLittleEndian<qint32>(dataSize, h + 76);
    return header;
}

void DatafileFormat::setNames(DatafileRecord& record, QString section, QString key)
{
    record.sectionFolded = section.toCaseFolded();
    record.keyFolded = key.toCaseFolded();
    record.section = std::move(section);
    record.key = std::move(key);
}

bool DatafileFormat::encodeName(const QString& name, QByteArray* encoded)
{
    // The length is counted in UTF-16 units, which equals the byte count because encode writes one
    // byte per unit.
    if (name.size() > NameSize || name.contains(QChar(u'\0')))
        return false;
    *encoded = Windows1252::encode(name);
    return true;
}

} // namespace tarvex
