#include "DatafileTestSupport.h"
#include "TestText.h"
#include "common/Windows1252.h"
#include "datafile/DatafileCheck.h"
#include "datafile/DatafileKey.h"
#include "datafile/TXSGDatafile.h"

#include <gtest/gtest.h>

using namespace tarvex;
using tarvex::test::DataDir;

namespace {

using tarvex::testtext::s;

// The values of a small profile-like file: texts, a float, a Boolean, a grid-like stream.
void writeValues(TXSGDatafile& df)
{
    df.WriteString(s("DateFmt"), s("ShortDateFormat"), s("dd.MM.yyyy"));
    df.WriteString(s("VesselProfile"), s("efVesselName"), s("Aegean Star"));
    df.WriteFloat(s("VesselProfile"), s("efVesselGT"), 31250);
    df.WriteBool(s("VesselProfile"), s("BowThruster"), true);
    df.WriteStream(s("XStringGrids_v2.6"), s("xsgTugs"), "Hours\tMinutes\t\r\n1\t30\t\r\n");
}

// What a reader takes from the file: the value of each name that `whole` holds, looked up as readers do (the
// first record of that section and key, letter case ignored). A record of another name is read by no one.
QList<QByteArray> values(const DatafileContent& content, const DatafileContent& whole)
{
    QList<QByteArray> all;
    for (const DatafileRecord& wanted : whole.records) {
        if (DatafileCheck::isChecksumRecord(wanted))
            continue;
        QByteArray value = "<none>";
        for (const DatafileRecord& record : content.records) {
            if (record.sectionFolded == wanted.sectionFolded && record.keyFolded == wanted.keyFolded) {
                value = record.data;
                break;
            }
        }
        all << value;
    }
    return all;
}

} // namespace

// One flipped bit anywhere in a sealed file is found, or changes nothing a reader takes from the file.
TEST(DatafileChecksum, EveryFlippedBitIsFoundOrHarmless)
{
    DataDir dir;
    const QString path = dir.path(s("sealed.vdt"));
    TXSGDatafile df;
    df.setFileName(path);
    df.setFileChecksum(true);
    writeValues(df);
    ASSERT_TRUE(df.Close());
    const QByteArray sealed = DataDir::read(path);
    const QByteArray key = Windows1252::encode(DatafileKey::programKey());
    const DatafileContent whole = DatafileFormat::parse(sealed, key, false);
    ASSERT_EQ(DatafileCheck::checksumState(whole), DatafileCheck::Crc::Ok);
    ASSERT_TRUE(DatafileCheck::problems(whole).isEmpty());

    int refused = 0;
    int harmless = 0;
    for (qsizetype i = 0; i < sealed.size(); ++i) {
        QByteArray flipped = sealed;
        flipped[i] = char(flipped[i] ^ (1 << (i % 8)));
        const DatafileContent content = DatafileFormat::parse(flipped, key, false);
        if (!DatafileCheck::problems(content).isEmpty())
            ++refused;
        else if (values(content, whole) == values(whole, whole))
            ++harmless;
        else
            ADD_FAILURE() << "a flip at byte " << i << " changed a value unnoticed";
    }
    // Only the checksum record's own names may take a flip unnoticed: the file then reads as one without
    // a checksum, with every value as written.
    EXPECT_LE(harmless, 2 * DatafileFormat::NameSize);
    EXPECT_EQ(refused + harmless, sealed.size());
}

// A file written before the checksum existed reads as it always did; its next save seals it. A writer that
// does not seal still keeps an existing checksum true, so no stale one is left behind.
TEST(DatafileChecksum, OldFilesReadAndAreSealedWhenSaved)
{
    DataDir dir;
    const QString path = dir.path(s("old.tdt"));
    {
        TXSGDatafile old;
        old.setFileName(path);
        writeValues(old);
        ASSERT_TRUE(old.Close());
    }
    const QByteArray key = Windows1252::encode(DatafileKey::programKey());
    EXPECT_EQ(DatafileCheck::checksumState(DatafileFormat::parse(DataDir::read(path), key, false)),
              DatafileCheck::Crc::Missing);
    TXSGDatafile df;
    df.setFileName(path);
    df.setFileChecksum(true);
    EXPECT_TRUE(df.Problems().isEmpty());
    EXPECT_EQ(df.ReadString(s("VesselProfile"), s("efVesselName"), {}), s("Aegean Star"));
    df.WriteString(s("VesselProfile"), s("efCargoName"), s("Wheat"));
    ASSERT_TRUE(df.Close());
    EXPECT_EQ(DatafileCheck::checksumState(DatafileFormat::parse(DataDir::read(path), key, false)),
              DatafileCheck::Crc::Ok);

    TXSGDatafile plain;
    plain.setFileName(path);
    plain.WriteString(s("VesselProfile"), s("efCargoName"), s("Maize"));
    ASSERT_TRUE(plain.Close());
    EXPECT_TRUE(plain.Problems().isEmpty()) << plain.Problems().join(s("; ")).toStdString();
    EXPECT_EQ(plain.ReadString(s("VesselProfile"), s("efCargoName"), {}), s("Maize"));
}
