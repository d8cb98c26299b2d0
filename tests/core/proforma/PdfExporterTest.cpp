/*
 * Checks the PDF export of proformas. First come the layout rules that turn print options into
 * whole points, line pitch and standard font names; then the written files are read back with
 * external command-line tools. The fixture skips each file-based test when any of those tools is
 * missing, and it writes every PDF into a temporary folder through ProformaExporter. Text
 * positions read back by pdfLines are compared with the margins in points and the pitch. Font
 * lists, document info, WinAnsi replacement and the overwriting of a file by a second export are
 * also checked.
 */
#include "PdfProbe.h"
#include "SampleProforma.h"

#include "proforma/PdfExporter.h"
#include "proforma/PrintOptions.h"
#include "proforma/ProformaExporter.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace tarvex::proforma {
namespace {

using test::pdfLines;

// The example layout: Arial 10 points, margins 2.5 (left), 2.75 (top) and 2 (bottom) centimetres.
ExportOptions exampleOptions()
{
    // The margins are zeroed first, so applyPrintOptions alone sets them from the proforma
    // defaults' centimetre margins, giving 71, 78 and 57 points.
    ExportOptions o;
    o.fontName = QStringLiteral("Arial");
    o.fontSize = 10;
    o.leftMarginPt = o.topMarginPt = o.bottomMarginPt = 0;
    o.applyPrintOptions(PrintOptions::proformaDefaults());
    return o;
}

class PdfExporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp marks the test skipped, and its body does not run.
        for (const char* tool : {"pdftotext", "pdfinfo", "pdffonts", "qpdf"}) {
            if (!test::toolAvailable(QString::fromLatin1(tool)))
                GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
        }
        ASSERT_TRUE(dir.isValid());
    }

    // A failed write is recorded as a test failure carrying the exporter's message, and an empty
    // path is returned.
    QString writePdf(const Proforma& proforma, const ExportOptions& options)
    {
        const Result<QString> result = ProformaExporter::writePdfInFolder(proforma, options, dir.path());
        EXPECT_TRUE(result.ok()) << result.message().toStdString();
        return result.ok() ? *result : QString();
    }

    QTemporaryDir dir;
};

TEST(PdfLayoutRules, MarginsPitchAndFamilies)
{
    PrintOptions cm = PrintOptions::proformaDefaults();
    // Centimetres become cm / 2.54 * 72, rounded to the nearest point: 2.5 gives 70.87, so 71;
    // 2.75 gives 77.95, so 78; 2.0 gives 56.69, so 57.
    EXPECT_EQ(cm.toWholePoints(2.5), 71);
    EXPECT_EQ(cm.toWholePoints(2.75), 78);
    EXPECT_EQ(cm.toWholePoints(2.0), 57);
    PrintOptions inches = cm;
    inches.units = MeasureUnits::Inches;
    EXPECT_EQ(inches.toWholePoints(1.0), 72); // inches are not divided by 2.54
    EXPECT_EQ(inches.toWholePoints(0.5), 36);

    const ExportOptions example = exampleOptions();
    EXPECT_EQ(example.leftMarginPt, 71);
    EXPECT_EQ(example.topMarginPt, 78);
    EXPECT_EQ(example.bottomMarginPt, 57);
    EXPECT_EQ(example.headerText, QStringLiteral("Proforma D/A"));

    // For these sizes the pitch is size * 1.5 rounded half up. For example, 9 gives 13.5, so 14,
    // and 11 gives 16.5, so 17.
    const std::pair<int, int> pitches[] = {{8, 12},  {9, 14},  {10, 15}, {11, 17},
                                           {12, 18}, {14, 21}, {16, 24}};
    for (const auto& [size, pitch] : pitches)
        EXPECT_EQ(PdfExporter::pitchOf(size), pitch) << size;

    struct FamilyCase
    {
        const char* name;
        const char* regular;
        const char* bold;
    };
    // A family that is not recognised, such as Wingdings, falls back to the Helvetica pair.
    const FamilyCase families[] = {
        {"Arial", "Helvetica", "Helvetica-Bold"},     {"Times New Roman", "Times-Roman", "Times-Bold"},
        {"Courier New", "Courier", "Courier-Bold"},   {"Wingdings", "Helvetica", "Helvetica-Bold"},
        {"Arial Courier", "Courier", "Courier-Bold"}, // the last match wins
    };
    for (const FamilyCase& c : families) {
        const auto family = PdfExporter::familyOf(QString::fromLatin1(c.name));
        EXPECT_EQ(PdfExporter::regularFontName(family), c.regular) << c.name;
        EXPECT_EQ(PdfExporter::boldFontName(family), c.bold) << c.name;
    }
}

TEST_F(PdfExporterTest, ExampleLayoutAndPageBreaksLoseNothing)
{
    // 46 lines fill the first page after the title and the blank, 48 the second, 6 go to the third.
    const Proforma proforma = test::numberedProforma(100);
    const QString path = writePdf(proforma, exampleOptions());
    ASSERT_EQ(test::pdfPageCount(path), 3);

    const auto lines = pdfLines(path);
    ASSERT_EQ(lines.size(), 101u); // the title and 100 numbered lines (the blank holds no text)
    EXPECT_EQ(lines[0].text, QStringLiteral("Proforma D/A"));
    EXPECT_NEAR(lines[0].y, 78, 1.0);
    EXPECT_NEAR(lines[0].x, 71, 0.5);
    EXPECT_NEAR(lines[1].y, 108, 1.0); // after the blank line at 93

    const int expectedFirstOnPage[] = {1, 47, 95};
    int previousPage = 1;
    double previousY = lines[0].y + 15;
    for (int i = 1; i <= 100; ++i) {
        const test::PdfLine& line = lines[size_t(i)];
        EXPECT_EQ(line.text, QStringLiteral("Line %1 fee").arg(i, 3, 10, QLatin1Char('0')));
        EXPECT_NEAR(line.x, 71, 0.5) << i;
        if (line.page != previousPage) {
            EXPECT_EQ(line.page, previousPage + 1);
            EXPECT_EQ(i, expectedFirstOnPage[line.page - 1]);
            EXPECT_NEAR(line.y, 78, 1.0) << "line " << i << " opens its page at the top margin";
        } else {
            EXPECT_NEAR(line.y - previousY, 15, 0.01) << "pitch before line " << i;
        }
        // 785 is the A4 height of 842 points minus the 57-point bottom margin.
        EXPECT_LE(line.y, 785.0) << "no line starts below the bottom limit";
        previousPage = line.page;
        previousY = line.y;
    }
    // The last line of the first page stands at 78 + 47 * 15 = 783, below it the limit 785.
    EXPECT_NEAR(lines[46].y, 783, 1.0);
    EXPECT_EQ(lines[46].page, 1);
}

TEST_F(PdfExporterTest, StandardFontsOnlyAndValidFile)
{
    struct Case
    {
        const char* exportFont;
        QStringList fonts;
    };
    const Case cases[] = {
        {"Arial", {QStringLiteral("Helvetica-Bold"), QStringLiteral("Helvetica")}},
        {"Times New Roman", {QStringLiteral("Times-Bold"), QStringLiteral("Times-Roman")}},
        {"Courier New", {QStringLiteral("Courier-Bold"), QStringLiteral("Courier")}},
    };
    for (const Case& c : cases) {
        ExportOptions options = exampleOptions();
        options.fontName = QString::fromLatin1(c.exportFont);
        Proforma proforma = test::sampleProforma();
        proforma.profileName = options.fontName;
        const QString path = writePdf(proforma, options);
        QStringList embedded;
        // embedded gets one entry per font, so two standard fonts give two "no" entries. Both
        // lists are sorted because the tool's order is not relied on.
        QStringList fonts = test::pdfFontNames(path, &embedded);
        fonts.sort();
        QStringList expected = c.fonts;
        expected.sort();
        EXPECT_EQ(fonts, expected) << c.exportFont;
        EXPECT_EQ(embedded, QStringList({QStringLiteral("no"), QStringLiteral("no")})) << c.exportFont;

        int code = -1;
        // code starts at -1, so a run that never reports an exit code does not pass as 0.
        test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &code);
        EXPECT_EQ(code, 0) << "qpdf --check " << path.toStdString();
        EXPECT_EQ(test::pdfInfo(path, QStringLiteral("Title")), QStringLiteral("Proforma D/A"));
        EXPECT_EQ(test::pdfInfo(path, QStringLiteral("Subject")), QStringLiteral("Proforma D/A"));
        EXPECT_EQ(test::pdfInfo(path, QStringLiteral("Author")), QStringLiteral("Tarvex"));
        // 595 x 842 points is A4. left(10) drops whatever pdfinfo adds after the size.
        EXPECT_EQ(test::pdfInfo(path, QStringLiteral("Page size")).left(10), QStringLiteral("595 x 842 "));
    }
}

TEST_F(PdfExporterTest, WinAnsiTextComesBackAndOtherCharactersAreReplaced)
{
    const Proforma proforma = test::sampleProforma();
    const QString path = writePdf(proforma, exampleOptions());
    const auto lines = pdfLines(path);
    QStringList written;
    for (const auto& line : lines)
        written.append(line.text);
    for (const ProformaLine& line : proforma.lines()) {
        // simplified collapses whitespace as text extraction does. Lines left empty write no text,
        // so they are skipped.
        QString expected = line.text.simplified();
        expected.replace(QChar(0x0163), QLatin1Char('?')); // "ţ" and "ă" are not in WinAnsi
        expected.replace(QChar(0x0103), QLatin1Char('?'));
        if (!expected.isEmpty()) {
            EXPECT_TRUE(written.contains(expected)) << expected.toStdString();
        }
    }
    // The bullet and "&" are both in WinAnsi, so they come back unchanged.
    EXPECT_TRUE(written.contains(QString::fromUtf8("\u2022 Port dues & light dues = 8125.00 Euro")));
    EXPECT_TRUE(written.contains(QString::fromUtf8("\u2022 Quay dues (Agen?ia Român?) = 3000.00 Euro")));
}

TEST_F(PdfExporterTest, SecondExportReplacesTheFile)
{
    Proforma first = test::numberedProforma(60);
    const QString path = writePdf(first, exampleOptions());
    ASSERT_EQ(test::pdfPageCount(path), 2);
    Proforma second = test::numberedProforma(3);
    // The second export gets the same file name and replaces the two-page file. Its 4 lines are
    // the title plus 3 numbered lines.
    EXPECT_EQ(writePdf(second, exampleOptions()), path);
    EXPECT_EQ(test::pdfPageCount(path), 1);
    EXPECT_EQ(pdfLines(path).size(), 4u);
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Danube Pioneer.pdf"));
    // "/" and ":" are replaced by "_" in the file name.
    EXPECT_EQ(PdfExporter::fileNameFor(QStringLiteral("a/b:c")), QStringLiteral("a_b_c.pdf"));
}

} // namespace
} // namespace tarvex::proforma
