/*
 * Keeps a keyed record file in memory. Open reads the whole file once and parses it with the key
 * and old-cipher flag in force at that moment. Every read and write works on the parsed records,
 * and Close writes them back only when something changed. Each access calls Open itself, so a file
 * opened by a read stays open until Close, a new file name or destruction. Records are found by
 * case-folded section and key names, and the first match wins.
 */
#include "TXSGDatafile.h"

#include "DatafileCheck.h"
#include "DatafileKey.h"
#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "common/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace tarvex {

TXSGDatafile::TXSGDatafile(QObject* parent) : QObject(parent)
{
    // The program's key is in force until setEncriptKey replaces it.
    setEncriptKey(DatafileKey::programKey());
}

TXSGDatafile::~TXSGDatafile()
{
    Close();
}

void TXSGDatafile::setFileName(const QString& fileName)
{
    if (fileName == m_fileName)
        return;
    // The records in memory belong to the old file: they go back there, never into the new one.
    Close();
    m_fileName = fileName;
}

void TXSGDatafile::setEncriptKey(const QString& key)
{
    m_encriptKey = key;
    // Open later takes these Windows-1252 bytes as the key for parsing and writing.
    m_cipherKey = Windows1252::encode(key);
}

bool TXSGDatafile::Open()
{
    // When the file is already open, the records in memory stay as they are, unsaved changes
    // included.
    if (m_open)
        return true;
    m_lastError.clear();
    if (m_fileName.isEmpty()) {
        m_lastError = QStringLiteral("no file name");
        return false;
    }
    // A pipe or a device would block the open, or never end.
    if (const QString refusal = InputFile::notRegular(m_fileName); !refusal.isEmpty()) {
        m_lastError = refusal;
        return false;
    }
    // A false result leaves its reason in m_lastError.
    if (!AtomicFileWriter::createEmpty(m_fileName, &m_lastError))
        return false;
    // Set once per open. While it is true, writes return -1 and deletes do nothing.
    m_readOnly = AtomicFileWriter::isReadOnly(m_fileName);
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = file.errorString();
        return false;
    }
    // Checked before the content is read: a file beyond the limit is never taken in.
    if (file.size() > InputLimits::DatafileBytes) {
        m_lastError = InputFile::tooLarge(m_fileName, InputFile::sizeText(InputLimits::DatafileBytes),
                                          QStringLiteral("a data file"));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_lastError = file.errorString();
        return false;
    }
    // The key and flag in force now are kept for Close. The file is then written back with the
    // ones it was read with, even if setEncriptKey runs in between.
    m_openCipherKey = m_cipherKey;
    m_openOldEncript = m_oldEncript;
    m_content = DatafileFormat::parse(bytes, m_openCipherKey, m_openOldEncript);
    m_open = true;
    m_dirty = false;
    return true;
}

bool TXSGDatafile::Close()
{
    if (!m_open)
        return true;
    m_open = false;
    const bool dirty = m_dirty;
    m_dirty = false;
    bool written = true;
    if (dirty) {
        // A checksum is sealed in when the option asks for one or the content already carries one,
        // so an existing checksum does not go stale.
        if (m_fileChecksum || DatafileCheck::checksumState(m_content) != DatafileCheck::Crc::Missing)
            DatafileCheck::seal(m_content);
        const QByteArray bytes = DatafileFormat::serialize(m_content, m_openCipherKey, m_openOldEncript);
        written = AtomicFileWriter::write(m_fileName, bytes, &m_lastError, m_faultHook);
    }
    // Memory is released on every close. A false result leaves the reason in m_lastError.
    m_content = {};
    return written;
}

int TXSGDatafile::findIndex(const QString& section, const QString& key) const
{
    // A key equal to testKey() matches whatever key the section's first record has.
    const bool anyKey = key == testKey();
    const QString sectionFolded = section.toCaseFolded();
    const QString keyFolded = key.toCaseFolded();
    const auto& records = m_content.records;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const DatafileRecord& r = records[i];
        if (r.sectionFolded == sectionFolded && (anyKey || r.keyFolded == keyFolded))
            return int(i);
    }
    return -1;
}

const DatafileRecord* TXSGDatafile::find(const QString& section, const QString& key)
{
    if (!Open())
        return nullptr;
    const int index = findIndex(section, key);
    // The pointer stays valid only until the records change or the file is closed.
    return index < 0 ? nullptr : &m_content.records[std::size_t(index)];
}

bool TXSGDatafile::FindRecord(const QString& SectionName, const QString& KeyName, DatafileHeader& Header)
{
    const DatafileRecord* record = find(SectionName, KeyName);
    if (!record)
        return false;
    Header.Magic = DatafileFormat::Magic;
    Header.SectionName = record->section;
    Header.KeyName = record->key;
    Header.DataSize = record->dataSize;
    return true;
}

int TXSGDatafile::ReadBuffer(const QString& SectionName, const QString& KeyName, QByteArray& Buffer)
{
    const DatafileRecord* record = find(SectionName, KeyName);
    if (!record)
        return -1;
    Buffer = record->data;
    return int(record->data.size());
}

int TXSGDatafile::ReadStream(const QString& SectionName, const QString& KeyName, QByteArray& Stream)
{
    const DatafileRecord* record = find(SectionName, KeyName);
    if (!record)
        return -1;
    Stream = record->data;
    // The count of bytes handed out: DataSize, or fewer when the file ends inside the record.
    return int(record->data.size());
}

QString TXSGDatafile::ReadString(const QString& SectionName, const QString& KeyName, const QString& Default)
{
    const DatafileRecord* record = find(SectionName, KeyName);
    if (!record)
        return Default;
    const QByteArray& data = record->data;
    // The text ends at the first NUL, the one WriteString appends. Data without a NUL is taken
    // whole.
    const void* zero = std::memchr(data.constData(), 0, std::size_t(data.size()));
    const qsizetype length = zero ? static_cast<const char*>(zero) - data.constData() : data.size();
    return Windows1252::decode(data.constData(), length);
}

qint32 TXSGDatafile::ReadInteger(const QString& SectionName, const QString& KeyName, qint32 Default)
{
    const DatafileRecord* record = find(SectionName, KeyName);
    // A record shorter than four bytes reads as Default, as a missing one does. The value is read
    // little-endian.
    if (!record || record->data.size() < 4)
        return Default;
    return qFromLittleEndian<qint32>(record->data.constData());
}

double TXSGDatafile::ReadFloat(const QString& SectionName, const QString& KeyName, double Default)
{
    const DatafileRecord* record = find(SectionName, KeyName);
    if (!record || record->data.size() < 8)
        return Default;
    return qFromLittleEndian<double>(record->data.constData());
}

bool TXSGDatafile::ReadBool(const QString& SectionName, const QString& KeyName, bool Default)
{
    const DatafileRecord* record = find(SectionName, KeyName);
    if (!record || record->data.isEmpty())
        return Default;
    // Any non-zero first byte reads as true.
    return record->data.at(0) != 0;
}

int TXSGDatafile::WriteBuffer(const QString& SectionName, const QString& KeyName, int Size, const void* Data)
{
    QByteArray section;
    QByteArray key;
    // Arguments and names are checked before the file is opened, so a size, data or name that
    // fails returns -1 without opening it.
    if (Size < 0 || (Size > 0 && !Data) || !DatafileFormat::encodeName(SectionName, &section) ||
        !DatafileFormat::encodeName(KeyName, &key))
        return -1;
    if (!Open() || m_readOnly)
        return -1;
    // The first existing record of this name is removed. The new one is then inserted in its place
    // at the end, before any cut-short last record.
    DeleteRecord(SectionName, KeyName);
    DatafileRecord record;
    record.header = DatafileFormat::makeHeader(section, key, Size);
    DatafileFormat::setNames(record, Windows1252::decode(section), Windows1252::decode(key));
    record.dataSize = Size;
    record.data = QByteArray(static_cast<const char*>(Data), Size);
    auto& records = m_content.records;
    // A record cut short by the end of the file stays last, so that it does not swallow the new one.
    auto where = records.end();
    if (!records.empty() && !records.back().isComplete())
        --where;
    records.insert(where, std::move(record));
    m_dirty = true;
    // The count is the bytes taken into memory. The file itself changes only at Close.
    return Size;
}

int TXSGDatafile::WriteStream(const QString& SectionName, const QString& KeyName, const QByteArray& Stream)
{
    // WriteBuffer takes an int size, so larger streams are refused with -1.
    if (Stream.size() > std::numeric_limits<int>::max())
        return -1;
    return WriteBuffer(SectionName, KeyName, int(Stream.size()), Stream.constData());
}

int TXSGDatafile::WriteString(const QString& SectionName, const QString& KeyName, const QString& Text)
{
    QByteArray bytes = Windows1252::encode(Text);
    // ReadString stops at this trailing NUL.
    bytes.append('\0');
    return WriteStream(SectionName, KeyName, bytes);
}

int TXSGDatafile::WriteInteger(const QString& SectionName, const QString& KeyName, qint32 Value)
{
    char bytes[4];
    qToLittleEndian<qint32>(Value, bytes);
    // Returns 4 on success, which GridRecordStore checks for.
    return WriteBuffer(SectionName, KeyName, 4, bytes);
}

int TXSGDatafile::WriteFloat(const QString& SectionName, const QString& KeyName, double Value)
{
    char bytes[8];
    qToLittleEndian<double>(Value, bytes);
    return WriteBuffer(SectionName, KeyName, 8, bytes);
}

int TXSGDatafile::WriteBool(const QString& SectionName, const QString& KeyName, bool Value)
{
    const char byte = Value ? 1 : 0;
    return WriteBuffer(SectionName, KeyName, 1, &byte);
}

void TXSGDatafile::DeleteRecord(const QString& SectionName, const QString& KeyName)
{
    if (!Open() || m_readOnly)
        return;
    // Removes the first matching record only.
    const int index = findIndex(SectionName, KeyName);
    if (index < 0)
        return;
    m_content.records.erase(m_content.records.begin() + index);
    m_dirty = true;
}

QStringList TXSGDatafile::Problems(const QStringList& grids, bool crcRequired)
{
    if (!Open())
        return {m_lastError};
    return DatafileCheck::problems(m_content) + DatafileCheck::missingGrids(m_content, grids, crcRequired);
}

std::vector<std::pair<QString, QString>> TXSGDatafile::RecordNames()
{
    std::vector<std::pair<QString, QString>> names;
    if (!Open())
        return names;
    for (const DatafileRecord& r : m_content.records)
        names.emplace_back(r.section, r.key);
    return names;
}

} // namespace tarvex
