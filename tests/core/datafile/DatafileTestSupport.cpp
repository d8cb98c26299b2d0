/*
 * Helpers shared by the datafile tests: a temporary folder per test, whole-file read and write,
 * and hand-built 80-byte record headers.
 */
#include "DatafileTestSupport.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace tarvex::test {

DataDir::DataDir()
{
    EXPECT_TRUE(m_dir.isValid());
}

QString DataDir::path(const QString& name) const
{
    return m_dir.filePath(name);
}

QByteArray DataDir::read(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void DataDir::write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // An ASSERT here ends only this helper, not the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray plainHeader(const QByteArray& section, const QByteArray& key, qint32 dataSize, qint32 magic)
{
    // The layout is: magic at offset 0, section at 4 and key at 40 (36 bytes each, cut if longer,
    // zero-padded if shorter), and data size at 76. All numbers are little-endian.
    QByteArray header(80, '\0');
    qToLittleEndian<qint32>(magic, header.data());
    std::memcpy(header.data() + 4, section.constData(), std::min<qsizetype>(section.size(), 36));
    std::memcpy(header.data() + 40, key.constData(), std::min<qsizetype>(key.size(), 36));
    qToLittleEndian<qint32>(dataSize, header.data() + 76);
    return header;
}

bool ignoresPermissions()
{
    // An effective user id of 0 is root.
    return ::geteuid() == 0;
}

} // namespace tarvex::test
