#pragma once

#include "IRecordFile.h"

#include <memory>

namespace tarvex {
class TXSGDatafile;
}

namespace tarvex::storage {

// Profiles and scenarios in the program's keyed data files, enciphered with the program's key. Grid
// records are read and written as the tugs grids store them: every column numeric, no CRC record. Every
// save seals the file with the file checksum (DatafileCheck), which `damage` checks when it is there.
class DatafileRecordFile final : public IRecordFile
{
public:
    DatafileRecordFile();
    ~DatafileRecordFile() override;

    bool open(const QString& path) override;
    bool close() override;
    QStringList damage() override;
    QString readString(const QString& section, const QString& key, const QString& defaultValue) override;
    void writeString(const QString& section, const QString& key, const QString& value) override;
    double readFloat(const QString& section, const QString& key, double defaultValue) override;
    void writeFloat(const QString& section, const QString& key, double value) override;
    bool readBool(const QString& section, const QString& key, bool defaultValue) override;
    void writeBool(const QString& section, const QString& key, bool value) override;
    bool loadGrid(const QString& key, calc::TextGrid& grid) override;
    bool saveGrid(const QString& key, const calc::TextGrid& grid) override;

    static RecordFileFactory factory();

private:
    std::unique_ptr<TXSGDatafile> m_file;
};

} // namespace tarvex::storage
