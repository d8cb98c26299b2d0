#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace tarvex::test {

// A temporary folder for one test, with helpers to read and write whole files in it.
class DataDir
{
public:
    DataDir();
    QString path(const QString& name) const;
    static QByteArray read(const QString& path);
    static void write(const QString& path, const QByteArray& bytes);

private:
    QTemporaryDir m_dir;
};

// An 80-byte plain header as the file format lays it out (magic, names, size), for hand-built files.
QByteArray plainHeader(const QByteArray& section, const QByteArray& key, qint32 dataSize,
                       qint32 magic = 2457);

// Whether the process can write files regardless of their permissions (root).
bool ignoresPermissions();

} // namespace tarvex::test
