/*
 * Tests how TXSGDatafile reads and rewrites files built by hand from plain headers and damaged
 * bytes. Records are laid out with plainHeader and record, written to disk, and read with an empty
 * key so they need no deciphering. Each case lists which keys must still be found and which must
 * fall back to the default. The test then checks that a new value written into the file reads back
 * and that the damaged tail survives.
 */
#include "DatafileTestSupport.h"
#include "datafile/TXSGDatafile.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace tarvex;
using tarvex::test::DataDir;
using tarvex::test::plainHeader;

namespace {

const QString kSection = QStringLiteral("S");

QByteArray record(const QByteArray& key, const QByteArray& data)
{
    // The header's size field is the data length, so the record is whole.
    return plainHeader("S", key, qint32(data.size())) + data;
}

struct BadFile
{
    const char* name;
    QByteArray bytes;
    QStringList found;    // keys that still read back as their own name
    QStringList notFound; // keys behind the damage
};

QByteArray randomBytes(int size)
{
    // A fixed seed gives the same bytes on every run, so a failure repeats.
    QRandomGenerator generator(42);
    QByteArray bytes(size, '\0');
    for (char& b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

} // namespace

// Damaged files never crash or hang the walk: the values before the damage are found, those behind it read
// as their defaults, and later writes land where they are found again, with the damaged bytes kept.
TEST(DatafileBadInput, WalkStopsAtTheDamageAndWritesStayReadable)
{
    const QByteArray a = record("A", "A");
    const BadFile cases[] = {
        {"empty file", QByteArray(), {}, {QStringLiteral("A")}},
        {"truncated header",
         a + plainHeader("S", "B", 1).left(50),
         {QStringLiteral("A")},
         {QStringLiteral("B")}},
        {"wrong magic",
         a + plainHeader("S", "B", 1, 1234) + "B" + record("C", "C"),
         {QStringLiteral("A")},
         {QStringLiteral("B"), QStringLiteral("C")}},
        {"negative DataSize",
         a + plainHeader("S", "B", -80) + record("C", "C"),
         {QStringLiteral("A")},
         {QStringLiteral("B"), QStringLiteral("C")}},
        {"DataSize past the end", a + plainHeader("S", "B", 0x7FFFFFFF) + "B", {QStringLiteral("A")}, {}},
        {"random bytes", randomBytes(4096), {}, {QStringLiteral("A")}},
        {"random bytes after a record", a + randomBytes(1000), {QStringLiteral("A")}, {}},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        DataDir dir;
        const QString path = dir.path(QStringLiteral("bad.trf"));
        DataDir::write(path, c.bytes);
        TXSGDatafile df;
        df.setFileName(path);
        // An empty key leaves records unenciphered, as the cipher tests show, so the plain headers
        // are read exactly as written.
        df.setEncriptKey(QString());
        for (const QString& key : c.found)
            EXPECT_EQ(df.ReadString(kSection, key, QStringLiteral("?")), key);
        for (const QString& key : c.notFound)
            EXPECT_EQ(df.ReadString(kSection, key, QStringLiteral("?")), QStringLiteral("?"))
                << key.toStdString();

        // The three-character "new" gives 4, one more than its length.
        EXPECT_EQ(df.WriteString(kSection, QStringLiteral("New"), QStringLiteral("new")), 4);
        ASSERT_TRUE(df.Close());
        EXPECT_EQ(df.ReadString(kSection, QStringLiteral("New"), QStringLiteral("?")), QStringLiteral("new"));
        for (const QString& key : c.found)
            EXPECT_EQ(df.ReadString(kSection, key, QStringLiteral("?")), key);
        df.Close();
        // When record A is found, the damage starts after its 81 bytes (an 80-byte header and one
        // data byte). When nothing is found, the whole original content must be the tail.
        EXPECT_TRUE(DataDir::read(path).endsWith(c.bytes.mid(c.found.isEmpty() ? 0 : a.size())))
            << "the damaged bytes are kept behind the records";
    }
}

TEST(DatafileBadInput, RecordCutShortYieldsTheBytesPresent)
{
    DataDir dir;
    const QString path = dir.path(QStringLiteral("cut.trf"));
    // The header promises 4 data bytes but only 2 follow.
    DataDir::write(path, plainHeader("S", "Int", 4) + QByteArray("\x01\x02", 2));
    TXSGDatafile df;
    df.setFileName(path);
    df.setEncriptKey(QString());
    QByteArray stream;
    EXPECT_EQ(df.ReadStream(kSection, QStringLiteral("Int"), stream), 2);
    EXPECT_EQ(stream, QByteArray("\x01\x02", 2));
    // ReadInteger needs four bytes and falls back to its default. ReadBool still takes the two
    // bytes that are present as true.
    EXPECT_EQ(df.ReadInteger(kSection, QStringLiteral("Int"), -5), -5) << "judged by the bytes read";
    EXPECT_EQ(df.ReadBool(kSection, QStringLiteral("Int"), false), true);
}
