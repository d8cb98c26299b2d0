/*
 * Tests the XOR cipher in DatafileCipher, the CRC-32 in Crc32 and the key choice in DatafileKey.
 * Applying the cipher twice with the same key gives the plain bytes back, so one call both
 * enciphers and deciphers.
 */
#include "datafile/DatafileCipher.h"
#include "datafile/Crc32.h"
#include "datafile/DatafileKey.h"

#include <gtest/gtest.h>

using namespace tarvex;

TEST(DatafileCipher, BothVariantsRestartTheKeyPerBlock)
{
    struct Case
    {
        const char* name;
        bool oldEncript;
        QByteArray key;
        QByteArray expected; // "ABCDE" enciphered
    };
    const QByteArray plain("ABCDE");
    const QByteArray key("\x01\x02", 2);
    // Worked example with key 01 02: 'A' 0x41 ^ 0x01 = 0x40, 'B' 0x42 ^ 0x02 = 0x40, and 'C' 0x43
    // ^ 0x01 = 0x42. The older variant leaves byte 0 unchanged and starts the key at byte 1, so
    // 'B' ^ 0x01 = 0x43.
    const Case cases[] = {
        {"current", false, key, QByteArray("\x40\x40\x42\x46\x44")},
        {"older skips byte 0", true, key, QByteArray("\x41\x43\x41\x45\x47")},
        {"empty key is plain", false, QByteArray(), plain},
        {"empty key, older variant", true, QByteArray(), plain},
    };
    for (const Case& c : cases) {
        QByteArray block = plain;
        DatafileCipher::apply(block, c.key, c.oldEncript);
        EXPECT_EQ(block, c.expected) << c.name;
        DatafileCipher::apply(block, c.key, c.oldEncript);
        EXPECT_EQ(block, plain) << c.name << ": deciphering is the same operation";
    }
}

TEST(DatafileCipher, LongBlocksMatchTheKeyByteByByte)
{
    for (const int keyLength : {1, 3, 8, 34, 70}) {
        QByteArray key;
        for (int i = 0; i < keyLength; ++i)
            key.append(char(0x41 + i * 7));
        for (const int size : {7, 8, 9, 16, 33, 1000, 1001}) {
            for (const bool oldEncript : {false, true}) {
                QByteArray block;
                for (int i = 0; i < size; ++i)
                    block.append(char(i * 31 + 5));
                QByteArray expected = block;
                // Byte i is XORed with key byte (i - offset) mod key length, where the offset is 1
                // in the older variant. The mix of key lengths and block sizes covers both partial
                // and whole repeats of the key.
                for (int i = oldEncript ? 1 : 0; i < size; ++i)
                    expected[i] = char(expected.at(i) ^ key.at((i - (oldEncript ? 1 : 0)) % keyLength));
                DatafileCipher::apply(block, key, oldEncript);
                EXPECT_EQ(block, expected)
                    << "key " << keyLength << ", block " << size << ", old " << oldEncript;
            }
        }
    }
}

TEST(Crc32, KnownValues)
{
    // 0xCBF43926 is the standard CRC-32 check value for "123456789", and an empty input gives 0.
    EXPECT_EQ(Crc32::compute(QByteArray("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32::compute(QByteArray()), 0u);
    EXPECT_EQ(Crc32::compute(QByteArray("Code\tTariff\t\r\n")), 0x06444B60u);
    // extend continues a CRC over more bytes, so computing in two pieces gives the same value as
    // computing over the whole.
    EXPECT_EQ(Crc32::extend(Crc32::compute(QByteArray("1234")), "56789", 5), 0xCBF43926u) << "in pieces";
}

TEST(DatafileKey, BuiltInKeyAndEnvironmentOverride)
{
    const QString builtIn = DatafileKey::defaultKey();
    EXPECT_EQ(builtIn.size(), 34);
    for (const QChar c : builtIn)
        EXPECT_TRUE((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) << "letters only";

    qunsetenv("TARVEX_DATAFILE_KEY");
    EXPECT_EQ(DatafileKey::programKey(), builtIn);
    qputenv("TARVEX_DATAFILE_KEY", "OtherKey");
    EXPECT_EQ(DatafileKey::programKey(), QStringLiteral("OtherKey"));
    qputenv("TARVEX_DATAFILE_KEY", "");
    EXPECT_EQ(DatafileKey::programKey(), builtIn) << "an empty variable does not turn the cipher off";
    // The variable is unset at the end so that later tests see the built-in key.
    qunsetenv("TARVEX_DATAFILE_KEY");
}
