#include "common/Windows1252.h"

#include <gtest/gtest.h>

namespace tarvex {
namespace {

// Stored grid images and names depend on it: every byte reads as a character that writes back as that byte.
TEST(Windows1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all(256, '\0');
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    const QString text = Windows1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Windows1252::encode(text), all);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0x81), QChar(0x0081)); // unassigned: its own number
    EXPECT_EQ(text.at(0xE9), QChar(0x00E9));
}

// The stored form keeps every byte; a document's form has bytes for printable characters only.
TEST(Windows1252, StoredAndPrintableForms)
{
    const struct
    {
        const char* text;
        QByteArray stored;
        QByteArray printable;
    } cases[] = {
        {"plain", "plain", "plain"},
        {"Quay \u20ac 5 \u00e9t\u00e9 \u201cx\u201d", "Quay \x80 5 \xe9t\xe9 \x93x\x94",
         "Quay \x80 5 \xe9t\xe9 \x93x\x94"},
        {"\u2022 \u2013 \u0160\u00ff\u00a0", "\x95 \x96 \x8a\xff\xa0", "\x95 \x96 \x8a\xff\xa0"},
        {"\u0103\u4e2d", "??", "??"},
        {"\U0001F600", "??", "?"}, // one "?" per UTF-16 unit when stored, per character in a document
        {"a\tb", "a\tb", "a b"},
        {"nul\x01x", "nul\x01x", "nul?x"},
        {"\u0081", "\x81", "?"}, // an unassigned byte is no printable character
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(Windows1252::encode(text), c.stored) << c.text;
        EXPECT_EQ(Windows1252::encodePrintable(text), c.printable) << c.text;
    }
    EXPECT_EQ(Windows1252::printableByte(U'\u20ac'), 0x80);
    EXPECT_EQ(Windows1252::printableByte(U'\u008d'), 0);
}

} // namespace
} // namespace tarvex
