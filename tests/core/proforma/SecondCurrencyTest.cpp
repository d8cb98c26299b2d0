/*
 * Tests converting proforma amounts into a second currency. It covers the exact-decimal conversion
 * of an amount by a rate, and the parsing and normalising of the code and rate an operator types.
 * It also checks the composed proforma lines that show both amounts and the exchange rate.
 * Finally, with no second currency set, the text, HTML, Word and RTF exports must match golden
 * files byte for byte. The tests that depend on the machine's separator install it through
 * ScopedRegionalSettings, which holds only for the test's scope.
 */
#include "ComposerFixture.h"

#include "TestEnvironment.h"
#include "TestText.h"
#include "common/RegionalSettings.h"
#include "proforma/HtmlExporter.h"
#include "proforma/ProformaComposer.h"
#include "proforma/RtfExporter.h"
#include "proforma/SecondCurrency.h"
#include "proforma/TextExporter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tarvex;
using namespace tarvex::proforma;
using namespace tarvex::proforma::test;

namespace {

using tarvex::testtext::q;

// Starts from the machine's settings and changes only the separators. The thousands separator
// becomes whichever of '.' and ',' the decimal is not, so the two never collide: decimal ',' gives
// thousands '.'.
RegionalSettings withDecimal(QChar decimal)
{
    RegionalSettings settings = RegionalSettings::machine();
    settings.decimalSeparator = decimal;
    settings.thousandsSeparator = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    return settings;
}

// Goes through the same parse as operator input. A failed parse is recorded as a test failure
// showing the error text, and the returned value should then not be relied on.
SecondCurrency currency(const char* code, const char* rate)
{
    SecondCurrency second;
    QString error;
    EXPECT_TRUE(SecondCurrency::parse(q(code), q(rate), &second, &error)) << error.toStdString();
    return second;
}

// The exact decimal product of the printed amount and the rate, rounded once to two decimals, halves away
// from zero; the amount's own decimal separator in and out.
TEST(SecondCurrency, ConvertsByTheExactProduct)
{
    // Amounts and expected results are written with '.'. The loop below rewrites both to each
    // separator in turn, so every case is checked twice; the rate text is passed unchanged.
    const struct
    {
        const char* amount;
        const char* rate;
        const char* expected;
    } cases[] = {
        {"150.00", "1.0875", "163.13"}, // 163.125
        {"100.10", "1.05", "105.11"},   // 105.105: binary doubles give 105.10499...
        {"0.01", "0.5", "0.01"},        // 0.005
        {"-12.34", "1.0005", "-12.35"}, // -12.34617
        {"-0.01", "0.4", "0.00"},       // no sign on a zero
        {"1.00", "99.995", "100.00"},
        {"12", "0.5", "6.00"},
        {"1234567890123.45", "1.0875", "1342592580509.25"}, // 1342592580509.251875: beyond a double's digits
        {"abc", "1", ""},
        {"1.2.3", "1", ""},
        {"", "1", ""},
    };
    for (const QChar decimal : {QLatin1Char('.'), QLatin1Char(',')}) {
        for (const auto& c : cases) {
            QString amount = q(c.amount);
            QString expected = q(c.expected);
            // The separator given to convert must match the one inside the amount. A ',' amount
            // read with '.' yields an empty string, as checked further down.
            amount.replace(QLatin1Char('.'), decimal);
            expected.replace(QLatin1Char('.'), decimal);
            EXPECT_EQ(currency("USD", c.rate).convert(amount, decimal), expected)
                << c.amount << " x " << c.rate;
        }
    }
    // amountText appends a space and the currency code to the converted amount: 150.00 × 1.0875 =
    // 163.125, rounded half away from zero to 163.13, giving "163.13 USD".
    EXPECT_EQ(currency("USD", "1.0875").amountText(q("150.00"), QLatin1Char('.')), q("163.13 USD"));
    EXPECT_EQ(currency("USD", "1.0875").convert(q("150,00"), QLatin1Char('.')), QString());
    // A default-constructed SecondCurrency converts nothing and gives an empty string.
    EXPECT_EQ(SecondCurrency().convert(q("150.00"), QLatin1Char('.')), QString());
}

TEST(SecondCurrency, ReadsTheOperatorsInput)
{
    // The machine's decimal separator is ',' here, so "004,97" parses. The stored rate text uses
    // '.' and drops leading and trailing zeros: "004,97" is stored as "4.97" and "0.86000" as
    // "0.86".
    const ScopedRegionalSettings comma(withDecimal(QLatin1Char(',')));
    // storedCode and storedRate are what code() and rateText() must return. They are empty for
    // every rejected input, so a failed parse leaves the currency unset.
    const struct
    {
        const char* code;
        const char* rate;
        bool ok;
        const char* storedCode; // with ok
        const char* storedRate;
    } cases[] = {
        {"USD", "1.0875", true, "USD", "1.0875"},
        {" GBP ", "0.86000", true, "GBP", "0.86"},
        {"RON", "004,97", true, "RON", "4.97"}, // the machine's decimal separator
        {"\u20AC", "1", true, "\u20AC", "1"},
        {"", "", true, "", ""}, // no second currency
        {"USD", "", false, "", ""},
        {"", "1.1", false, "", ""},
        {"USD", "0", false, "", ""},
        {"USD", "-1.2", false, "", ""},
        {"USD", "1e3", false, "", ""},
        {"USD", "1,2.3", false, "", ""},
        {"USD", "1234567890123456", false, "", ""},  // 16 digits
        {"USD", "1.0875000", true, "USD", "1.0875"}, // trailing zeros are no decimals
        {"USD", "1.1234567", false, "", ""},         // 7 decimals
        {"US D", "1", false, "", ""},
        {"ABCDEFGHIJK", "1", false, "", ""},
        {"<<X>>", "1", false, "", ""},
    };
    for (const auto& c : cases) {
        SecondCurrency second;
        QString error;
        EXPECT_EQ(SecondCurrency::parse(q(c.code), q(c.rate), &second, &error), c.ok)
            << c.code << " " << c.rate;
        // An error text is filled exactly when parse fails. Both fields empty counts as success
        // and means no second currency.
        EXPECT_EQ(error.isEmpty(), c.ok) << c.code << " " << c.rate;
        EXPECT_EQ(second.code(), q(c.storedCode)) << c.code;
        EXPECT_EQ(second.rateText(), q(c.storedRate)) << c.rate;
    }
}

// Every item and every total shows its converted amount; each total is converted from the total itself, so
// the converted sub-totals (163.13 + 217.50 + 54.38 = 435.01) need not add up to the converted grand total.
TEST(SecondCurrency, ProformaShowsBothAmountsAndTheRate)
{
    // The whole composition runs under each decimal separator. The sample's slot totals and grand
    // total are rewritten to match it, as the machine would print them.
    for (const QChar decimal : {QLatin1Char('.'), QLatin1Char(',')}) {
        const ScopedRegionalSettings regional(withDecimal(decimal));
        ProformaSource source = sampleSource();
        for (ProformaSource::Slot& slot : source.slots)
            slot.total.replace(QLatin1Char('.'), decimal);
        source.grandTotal.replace(QLatin1Char('.'), decimal);
        ProformaOptions options = shortTemplates();
        // The item template is cut down to code and value, so each item line holds only the
        // amounts being checked.
        options.templates.item = {q("<<TARIFF_CODE>> <<TARIFF_VALUE>>")};
        options.secondCurrency = currency("USD", "1.0875");

        const Proforma proforma = ProformaComposer::compose(source, options);
        QStringList expected;
        for (const char* line :
             {"P|Intro Aegean Star", "I|PA10 150.00 Euro (163.13 USD)",
              "S|Port Access 150.00 Euro (163.13 USD)", "S| ", "I|Q10 0.00 Euro (0.00 USD)",
              "I|P10 100.00 Euro (108.75 USD)", "I|P11 100.00 Euro (108.75 USD)",
              "S|Pilotage 200.00 Euro (217.50 USD)", "S| ", "I|A10 50.00 Euro (54.38 USD)",
              "S|Agency 50.00 Euro (54.38 USD)", "S| ", "S|Grand Total 400.00 Euro (435.00 USD)",
              "S|Exchange rate: 1 Euro = 1.0875 USD", "S| ", "N|Note", "E|End A. Popescu"})
            expected.append(q(line));
        // Item values are tariff cells, always with "."; totals and the rate take the machine's separator.
        for (QString& line : expected) {
            // Only "S|" lines, meaning totals, the rate line and spacers, take the machine's
            // separator. "I|" item lines keep '.', and the "P|", "N|" and "E|" lines carry no
            // decimals.
            if (line.startsWith(QLatin1String("S|")))
                line.replace(QLatin1Char('.'), decimal);
        }
        // The whole list is compared, so line order and the blank "S| " spacers are checked too.
        EXPECT_EQ(render(proforma), expected) << "decimal " << QString(decimal).toStdString();
        // The composed proforma holds a second currency equal to the one in the options.
        EXPECT_EQ(proforma.secondCurrency, options.secondCurrency);
    }
}

// Reads a file from the directory named by TARVEX_PROFORMA_GOLDEN_DIR. If it cannot be opened,
// that is reported, and the empty read then fails the comparison as well.
QByteArray goldenFile(const QString& name)
{
    QFile file(QDir(QStringLiteral(TARVEX_PROFORMA_GOLDEN_DIR)).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return file.readAll();
}

// Without a second currency the documents are those the program wrote before there was one, byte for byte.
TEST(SecondCurrency, UnsetLeavesEveryDocumentAsBefore)
{
    // The separator is fixed to '.' so the golden bytes do not depend on the machine's regional
    // settings.
    const ScopedRegionalSettings regional(withDecimal(QLatin1Char('.')));
    const Proforma proforma = ProformaComposer::compose(sampleSource(), ProformaOptions::defaults());
    // The same header text and options feed all four exporters, so the golden files differ only in
    // format.
    ExportOptions options;
    options.headerText = q("Tomis Agency");
    EXPECT_EQ(TextExporter::toText(proforma, options), goldenFile(q("plain-proforma.txt")));
    EXPECT_EQ(HtmlExporter::toHtml(proforma, options, HtmlExporter::Flavour::WebPage),
              goldenFile(q("plain-proforma.html")));
    // The Word flavour of the HTML exporter is compared against the .doc golden file.
    EXPECT_EQ(HtmlExporter::toHtml(proforma, options, HtmlExporter::Flavour::Word),
              goldenFile(q("plain-proforma.doc")));
    EXPECT_EQ(RtfExporter::toRtf(proforma, options), goldenFile(q("plain-proforma.rtf")));
}

} // namespace
