/*
 * Tests GridImageCodec, which turns grid rows into a text image and back. In the image, cells end
 * with TAB, rows end with CR LF, and text is Windows-1252. Numeric columns are stored in one fixed
 * number form whatever the machine's separators, and are converted back to the machine's form on
 * reading.
 */
#include "datafile/GridImageCodec.h"

#include <gtest/gtest.h>

using namespace tarvex;

namespace {

// Only the separators vary between the settings used here; the date format stays fixed.
RegionalSettings regional(QChar decimal, QChar thousands)
{
    RegionalSettings settings;
    settings.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    settings.dateSeparator = u'.';
    settings.decimalSeparator = decimal;
    settings.thousandsSeparator = thousands;
    return settings;
}

const RegionalSettings kDot = regional(u'.', u',');
const RegionalSettings kComma = regional(u',', u'.');

} // namespace

TEST(GridImageCodec, EncodesRowsCellsAndControlCharacters)
{
    struct Case
    {
        const char* name;
        QList<QStringList> rows;
        QByteArray image;
    };
    // Inside a cell, CR LF and a lone LF both become 0x1E and TAB becomes 0x1F, so they cannot end
    // the cell or the row. A CR on its own is dropped.
    const Case cases[] = {
        {"titles and an empty cell",
         {{QStringLiteral("Code"), QStringLiteral("Tariff")}, {QStringLiteral("PA1"), QString()}},
         QByteArray("Code\tTariff\t\r\nPA1\t\t\r\n")},
        {"line breaks and TAB inside a cell",
         {{QStringLiteral("a\r\nb\nc\td")}},
         QByteArray("a\x1E"
                    "b\x1E"
                    "c\x1F"
                    "d\t\r\n")},
        {"lone CR is dropped", {{QStringLiteral("x\ry")}}, QByteArray("xy\t\r\n")},
        {"Windows-1252", {{QStringLiteral("\u20AC\u00E9")}}, QByteArray("\x80\xE9\t\r\n")},
        {"no rows", {}, QByteArray()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridImageCodec::encode(c.rows, {}, kDot), c.image) << c.name;
    // Decoding turns 0x1E back into CR LF and 0x1F back into TAB.
    EXPECT_EQ(GridImageCodec::decode(QByteArray("a\x1E"
                                                "b\x1F"
                                                "c\t\r\n"),
                                     {}, kDot),
              QList<QStringList>({{QStringLiteral("a\r\nb\tc")}}));
}

TEST(GridImageCodec, SplitsLinesAndCells)
{
    struct Case
    {
        const char* name;
        QByteArray image;
        QList<QStringList> rows;
    };
    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    // A trailing TAB is optional. Yet "\t\r\n" is one empty cell, while an empty line has no cells
    // at all.
    const Case cases[] = {
        {"every cell followed by TAB", "a\tb\t\r\n", {{a, b}}},
        {"last cell without TAB", "a\tb\r\n", {{a, b}}},
        {"empty cells", "\t\t\r\n", {{QString(), QString()}}},
        {"one empty cell", "\t\r\n", {{QString()}}},
        {"empty line has no cells", "\r\na\t\r\n", {{}, {a}}},
        {"LF and CR end lines too", "a\nb\rc", {{a}, {b}, {QStringLiteral("c")}}},
        {"no final line end", "a\tb", {{a, b}}},
        {"empty image", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridImageCodec::decode(c.image, {}, kDot), c.rows) << c.name;
}

TEST(GridImageCodec, NumericColumnsUseAFixedForm)
{
    struct Case
    {
        QString machine;
        RegionalSettings settings;
        QString stored;
    };
    // The stored form always uses '.' for decimals and ',' for thousands. For example, "12,5"
    // under comma settings is stored as "12.5" and read back as "12,5".
    const Case cases[] = {
        {QStringLiteral("1.234,56"), kComma, QStringLiteral("1,234.56")},
        {QStringLiteral("12,5"), kComma, QStringLiteral("12.5")},
        {QStringLiteral("1,234.56"), kDot, QStringLiteral("1,234.56")},
        {QStringLiteral("7"), kComma, QStringLiteral("7")},
        {QStringLiteral("1 234,5"), regional(u',', u' '), QStringLiteral("1,234.5")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GridImageCodec::toStoredNumber(c.machine, c.settings), c.stored) << c.machine.toStdString();
        EXPECT_EQ(GridImageCodec::fromStoredNumber(c.stored, c.settings), c.machine)
            << c.stored.toStdString();
    }
    EXPECT_EQ(GridImageCodec::fromStoredNumber(QStringLiteral("12.5"), kDot), QStringLiteral("12.5"));
    // With no thousands separator, the grouping comma is dropped on reading, so "1,234.5" becomes
    // "1234,5".
    EXPECT_EQ(GridImageCodec::fromStoredNumber(QStringLiteral("1,234.5"), regional(u',', QChar())),
              QStringLiteral("1234,5"));

    const QList<bool> numeric = {false, true};
    const QList<QStringList> rows = {{QStringLiteral("1,5"), QStringLiteral("1.234,5")}};
    // The numeric list marks column 1 only, so "1,5" in column 0 is stored unchanged.
    const QByteArray image = GridImageCodec::encode(rows, numeric, kComma);
    EXPECT_EQ(image, QByteArray("1,5\t1,234.5\t\r\n")) << "only numeric columns are converted";
    EXPECT_EQ(GridImageCodec::decode(image, numeric, kComma), rows);
}
