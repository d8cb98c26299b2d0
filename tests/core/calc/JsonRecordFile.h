#pragma once

#include "calc/IRecordFile.h"

#include <QJsonObject>

namespace tarvex::calc::test {

// A record file kept as JSON on disk: enough to test what profiles and scenarios write and read without
// the enciphered file format.
class JsonRecordFile final : public IRecordFile
{
public:
    bool open(const QString& path) override;
    bool close() override;
    QString readString(const QString& section, const QString& key, const QString& defaultValue) override;
    void writeString(const QString& section, const QString& key, const QString& value) override;
    double readFloat(const QString& section, const QString& key, double defaultValue) override;
    void writeFloat(const QString& section, const QString& key, double value) override;
    bool readBool(const QString& section, const QString& key, bool defaultValue) override;
    void writeBool(const QString& section, const QString& key, bool value) override;
    bool loadGrid(const QString& key, TextGrid& grid) override;
    bool saveGrid(const QString& key, const TextGrid& grid) override;

    static RecordFileFactory factory();
    // The records of a file, for checks ("section/key" -> value).
    static QJsonObject recordsOf(const QString& path);

private:
    QString m_path;
    QJsonObject m_records;
    bool m_dirty = false;
};

} // namespace tarvex::calc::test
