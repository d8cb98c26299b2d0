#pragma once

#include "DatafileFormat.h"
#include "common/AtomicFileWriter.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

namespace tarvex {

// The deciphered header of a record, as `FindRecord` hands it out.
struct DatafileHeader
{
    qint32 Magic = 0;
    QString SectionName;
    QString KeyName;
    qint32 DataSize = 0;
};

// A file of named values: records addressed by a section name and a key name (each at most 36 characters,
// compared without regard to letter case), enciphered with a repeating-key XOR. Texts, 32-bit integers,
// doubles, Booleans and whole byte streams are stored; a record carries no type tag.
//
// Groups of accesses: every operation but `Close` opens the file when it is closed (`Open` reads the whole
// file into memory), and `Close` ends the group. Writes change the records in memory; `Close` writes them
// back atomically (a temporary file in the same folder, flushed and renamed over the original, keeping its
// permissions), so the file on disk always holds its content from before the group or from after it. A
// failed write-back is reported by `Close` returning false; the file then keeps its former content.
//
// Every write removes the old record of its section and key and appends the new one, so a rewritten value
// moves to the end of the file, and the order of records is the order of their last writes.
class TXSGDatafile final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TXSGDatafile)

public:
    // The key name that matches the first record of a section, whatever its key (compared with case).
    static QString testKey() { return QStringLiteral("$test"); }

    // `EncriptKey` starts as the program's data-file key, `OldEncript` false, `FileName` empty.
    explicit TXSGDatafile(QObject* parent = nullptr);
    // Closes the file, writing back pending changes.
    ~TXSGDatafile() override;

    QString FileName() const { return m_fileName; }
    // Takes effect at the next `Open`; an open file is closed first (its changes written back to it).
    // Setting the same name does nothing.
    void setFileName(const QString& fileName);
    QString EncriptKey() const { return m_encriptKey; }
    // An empty key stores records in plain. The key and the variant take effect at the next `Open`.
    void setEncriptKey(const QString& key);
    bool OldEncript() const { return m_oldEncript; }
    void setOldEncript(bool oldEncript) { m_oldEncript = oldEncript; }
    // Set at every `Open` from the file's permissions (`AtomicFileWriter::isReadOnly`: a file the user may
    // not write, or one without any write permission); kept after `Close`. Writes to a read-only file fail.
    bool ReadOnly() const { return m_readOnly; }
    bool IsOpen() const { return m_open; }
    // Whether a write-back adds the file checksum (`DatafileCheck::seal`). A file that already has one keeps
    // it up to date whatever this says, so no writer leaves a stale checksum behind.
    bool FileChecksum() const { return m_fileChecksum; }
    void setFileChecksum(bool on) { m_fileChecksum = on; }

    // Opens the file, creating an empty one when none exists. True at once when already open; false when
    // the file can't be created or read (the component stays closed).
    bool Open();
    // Ends the group of accesses: writes pending changes back atomically. Returns false when they could not
    // be written (see `LastError`); true otherwise, also when the file was not open. Safe to call when
    // closed.
    bool Close();
    // Why the last `Open` or `Close` failed.
    QString LastError() const { return m_lastError; }

    // Finds the first record of `SectionName` whose key is `KeyName` (or any key, for "$test").
    bool FindRecord(const QString& SectionName, const QString& KeyName, DatafileHeader& Header);
    // The record's data; -1 when no record matches or the file can't be opened.
    int ReadBuffer(const QString& SectionName, const QString& KeyName, QByteArray& Buffer);
    // Replaces `Stream` by the record's data and returns its size (DataSize, or the bytes present when the
    // file ends inside the record); -1, and `Stream` untouched, when no record matches.
    int ReadStream(const QString& SectionName, const QString& KeyName, QByteArray& Stream);
    QString ReadString(const QString& SectionName, const QString& KeyName, const QString& Default);
    qint32 ReadInteger(const QString& SectionName, const QString& KeyName, qint32 Default);
    double ReadFloat(const QString& SectionName, const QString& KeyName, double Default);
    bool ReadBool(const QString& SectionName, const QString& KeyName, bool Default);

    // Replaces the record by one holding `Size` bytes of `Data`. Returns the count of bytes written, or -1
    // when the file can't be opened, is read-only, or a name is longer than 36 characters.
    int WriteBuffer(const QString& SectionName, const QString& KeyName, int Size, const void* Data);
    int WriteStream(const QString& SectionName, const QString& KeyName, const QByteArray& Stream);
    // The typed writes return what `WriteBuffer` returns (callers may ignore it).
    int WriteString(const QString& SectionName, const QString& KeyName, const QString& Text);
    int WriteInteger(const QString& SectionName, const QString& KeyName, qint32 Value);
    int WriteFloat(const QString& SectionName, const QString& KeyName, double Value);
    int WriteBool(const QString& SectionName, const QString& KeyName, bool Value);
    // Removes the first matching record, if any.
    void DeleteRecord(const QString& SectionName, const QString& KeyName);

    // What is wrong with the file as read (`DatafileCheck::problems`, and the grid records of `grids` that
    // are missing); empty for a whole file. A file that cannot be opened gives the reason.
    QStringList Problems(const QStringList& grids = {}, bool crcRequired = false);

    // The names of the records in file order (section, key) as a walk finds them.
    std::vector<std::pair<QString, QString>> RecordNames();

    // Test seam: fails chosen steps of the write-back in `Close`.
    void setWriteFaultHook(AtomicFileWriter::FaultHook hook) { m_faultHook = std::move(hook); }

private:
    // Index of the first matching record in `m_content`, or -1.
    int findIndex(const QString& section, const QString& key) const;
    const DatafileRecord* find(const QString& section, const QString& key);

    QString m_fileName;
    QString m_encriptKey;
    QByteArray m_cipherKey;
    bool m_oldEncript = false;
    // The cipher the open file was read with; a change of key or variant takes effect at the next Open.
    QByteArray m_openCipherKey;
    bool m_openOldEncript = false;
    bool m_readOnly = false;
    bool m_open = false;
    bool m_dirty = false;
    bool m_fileChecksum = false;
    DatafileContent m_content;
    QString m_lastError;
    AtomicFileWriter::FaultHook m_faultHook;
};

} // namespace tarvex
