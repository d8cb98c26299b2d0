/*
 * Checks each proforma exporter. The web page and its Word flavour are parsed as XML to check the
 * title, header colour, font sizes and one cell per line. RTF escaping is compared byte for byte
 * with expected strings, and the plain-text export is checked for its header, lines and footer.
 * The format tables are checked for codes, items and names, and temporary exports for
 * counter-based names and for cleanup. A write into a missing folder must fail, and Doc and RTF
 * files are converted to PDF by LibreOffice so their text can be read back and checked.
 */
#include "PdfProbe.h"
#include "SampleProforma.h"

#include "proforma/ExportFormat.h"
#include "proforma/ExportTempFiles.h"
#include "proforma/HtmlExporter.h"
#include "proforma/ProformaExporter.h"
#include "proforma/RtfExporter.h"
#include "proforma/TextExporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace tarvex::proforma {
namespace {

// Holds what parseHtml picks out. The title, header colour and header text keep only the last
// match, while the font sizes and cells collect every occurrence in document order.
struct ParsedHtml
{
    QString title;
    QString headerColour;
    QString headerText;
    QStringList fontSizes;
    QStringList cells;
};

// Visits start elements only. readElementText consumes an element up to its end tag, and
// IncludeChildElements flattens any children into that text, so a font nested inside a td is never
// seen by the loop. On a parse error the reader's message and line number go to error, and
// whatever was read before the error is still returned.
ParsedHtml parseHtml(const QByteArray& html, QString* error)
{
    ParsedHtml parsed;
    QXmlStreamReader reader(html);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QStringView name = reader.name();
        if (name == QLatin1String("title")) {
            parsed.title = reader.readElementText();
        } else if (name == QLatin1String("th")) {
            parsed.headerColour = reader.attributes().value(QLatin1String("bgcolor")).toString();
            parsed.headerText = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (name == QLatin1String("font")) {
            parsed.fontSizes.append(reader.attributes().value(QLatin1String("size")).toString());
        } else if (name == QLatin1String("td")) {
            parsed.cells.append(reader.readElementText(QXmlStreamReader::IncludeChildElements));
        }
    }
    if (reader.hasError())
        *error = reader.errorString() + QStringLiteral(" at line ") + QString::number(reader.lineNumber());
    return parsed;
}

TEST(HtmlExport, ParsesWithTitleHeaderColourAndEveryLine)
{
    const Proforma proforma = test::sampleProforma();
    ExportOptions options;
    options.footerText = QStringLiteral("Tomis <Shipping>");
    QString error;
    const ParsedHtml html =
        parseHtml(HtmlExporter::toHtml(proforma, options, HtmlExporter::Flavour::WebPage), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(html.title, QStringLiteral("Proforma D/A"));
    EXPECT_EQ(html.headerColour.toUpper(), QStringLiteral("#996633"));
    EXPECT_EQ(html.headerText, QStringLiteral("Proforma D/A"));
    // The count is of td cells only, so the header's th does not count towards the lines.
    ASSERT_EQ(html.cells.size(), proforma.size());
    for (qsizetype i = 0; i < proforma.size(); ++i) {
        // Indents are kept exactly; an empty line shows as one non-breaking space.
        QString cell = html.cells[i];
        // Turns the exporter's non-breaking spaces back into plain spaces. After that, each cell
        // can be compared with its line text, and an empty line with the single space it is shown
        // as.
        cell.replace(QChar(0x00A0), QLatin1Char(' '));
        const QString& text = proforma.lines()[size_t(i)].text;
        EXPECT_EQ(cell, text.isEmpty() ? QStringLiteral(" ") : text) << i;
    }
}

TEST(HtmlExport, WordFlavourHoldsPageMarginsExportFontAndEveryLine)
{
    const Proforma proforma = test::sampleProforma();
    ExportOptions options;
    options.fontName = QStringLiteral("Times New Roman");
    options.fontSize = 12;
    const QByteArray word = HtmlExporter::toHtml(proforma, options, HtmlExporter::Flavour::Word);
    QString error;
    const ParsedHtml html = parseHtml(word, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(html.cells.size(), proforma.size());
    EXPECT_EQ(html.headerColour.toUpper(), QStringLiteral("#996633"));
    EXPECT_TRUE(word.contains("<meta name=\"ProgId\" content=\"Word.Document\"/>"));
    // Top 101, right 562, bottom 101, left 461 twentieths of a point.
    EXPECT_TRUE(word.contains("margin: 5.05pt 28.10pt 5.05pt 23.05pt;")) << word.left(900).toStdString();
    EXPECT_TRUE(word.contains("font-family: 'Times New Roman'; font-size: 12pt;"));
}

TEST(HtmlExport, FontSizeFollowsTheExportSize)
{
    // Each pair is a point size and the HTML font size expected for it: 8 and 9 give 1, 10 to 12
    // give 2, and 14 and 16 give 3. The options object is reused across the loop, and the final 9
    // after 16 would show a size carried over from an earlier pass.
    const std::pair<int, int> sizes[] = {{8, 1}, {9, 1}, {10, 2}, {11, 2}, {12, 2}, {14, 3}, {16, 3}, {9, 1}};
    ExportOptions options;
    for (const auto& [points, htmlSize] : sizes) {
        options.fontSize = points;
        QString error;
        const ParsedHtml html = parseHtml(
            HtmlExporter::toHtml(test::sampleProforma(), options, HtmlExporter::Flavour::WebPage), &error);
        ASSERT_FALSE(html.fontSizes.isEmpty());
        for (const QString& size : html.fontSizes)
            EXPECT_EQ(size, QString::number(htmlSize)) << points;
    }
}

TEST(RtfExport, EscapesMarkupAndCharactersOutsideTheCodePage)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a{b}c\\d", "a\\{b\\}c\\\\d"},
        {"\u2022 item", "\\'95 item"},
        {"Rom\u00e2n\u0103", "Rom\\'e2n\\u259?"},
        {"\u20ac 5", "\\'80 5"},
        {"x\ty", "x\\tab y"},
        {"\U0001F600", "\\u-10179?\\u-8704?"},
    };
    for (const auto& [text, rtf] : cases)
        EXPECT_EQ(RtfExporter::escape(QString::fromUtf8(text)), QByteArray(rtf)) << text;
}

TEST(TextExport, HeaderLinesAndFooterInUtf8)
{
    Proforma proforma;
    proforma.append(LineKind::Item, QString::fromUtf8("\u2022 Pilotage = 10.00 Euro"));
    proforma.append(LineKind::Item, QStringLiteral("         calculated by: 10"));
    ExportOptions options;
    options.footerText = QStringLiteral("end");
    const QString text = QString::fromUtf8(TextExporter::toText(proforma, options));
    EXPECT_EQ(text.split(QLatin1Char('\n')).first().trimmed(), QStringLiteral("Proforma D/A"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("\u2022 Pilotage = 10.00 Euro")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n         calculated by: 10")));
    EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("end")));
    // Two lines give exactly one newline, so the clipboard text has no trailing newline and no
    // extra header or footer lines.
    EXPECT_EQ(TextExporter::clipboardText(proforma).count(QLatin1Char('\n')), 1);
}

TEST(ExportFormats, CodesItemsAndNames)
{
    // Codes 0 and 7 both give None, so the code just past the list falls back to None. The name
    // "PDF" is recognised, while an unknown name such as "odt" gives None.
    EXPECT_EQ(exportFormatItems().size(), 6);
    EXPECT_EQ(exportFormatItems()[1], QStringLiteral("PDF,    Portable Doc.Format"));
    EXPECT_EQ(exportFormatFromCode(0), ExportFormat::None);
    EXPECT_EQ(exportFormatFromCode(7), ExportFormat::None);
    EXPECT_EQ(exportFormatFromCode(4), ExportFormat::Doc);
    EXPECT_EQ(exportFormatFromName(QStringLiteral("PDF")), ExportFormat::Pdf);
    EXPECT_EQ(exportFormatFromName(QStringLiteral("odt")), ExportFormat::None);
    EXPECT_EQ(ExportOptions::fontNameFromItem(QStringLiteral("Times New Roman (Times)")),
              QStringLiteral("Times New Roman"));
    EXPECT_EQ(ExportOptions::fontSizeFromItem(QStringLiteral("14")), 14);
    // A size item that is not a number falls back to 10.
    EXPECT_EQ(ExportOptions::fontSizeFromItem(QStringLiteral("big")), 10);
}

TEST(ExportTempFiles, EachExportMakesANewFileAndAllGoAtTheEnd)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList written;
    {
        // The files object is scoped to this block. The listing after the closing brace expects
        // every file it wrote to be gone by then.
        ExportTempFiles files(dir.path());
        Proforma proforma = test::sampleProforma();
        proforma.profileName = QStringLiteral("Aegean/Star.vdt");
        // A file left by someone else takes the first counter.
        QFile taken(dir.filePath(QStringLiteral("Aegean_Star_1.txt")));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.close();
        // The counter runs per extension. Because _1.txt is taken, the two text exports get _2 and
        // _3, while the HTML export still gets _1. The slash in the profile name becomes an
        // underscore and the .vdt suffix is dropped.
        for (int i = 0; i < 2; ++i) {
            const Result<QString> r =
                ProformaExporter::writeTemporary(ExportFormat::Txt, proforma, {}, files);
            ASSERT_TRUE(r.ok()) << r.message().toStdString();
            written.append(QFileInfo(*r).fileName());
        }
        EXPECT_EQ(written,
                  QStringList({QStringLiteral("Aegean_Star_2.txt"), QStringLiteral("Aegean_Star_3.txt")}));
        const Result<QString> html =
            ProformaExporter::writeTemporary(ExportFormat::Html, proforma, {}, files);
        ASSERT_TRUE(html.ok());
        EXPECT_EQ(QFileInfo(*html).fileName(), QStringLiteral("Aegean_Star_1.html"));
        // Clipboard and PDF produce no temporary file here, so both calls must fail.
        EXPECT_FALSE(ProformaExporter::writeTemporary(ExportFormat::Clipboard, proforma, {}, files).ok());
        EXPECT_FALSE(ProformaExporter::writeTemporary(ExportFormat::Pdf, proforma, {}, files).ok());
    }
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList{QStringLiteral("Aegean_Star_1.txt")}) << "only the stranger's file stays";
}

TEST(ExportFiles, UnwritableFolderIsAnError)
{
    // The folder does not exist, so the write must fail and the result must carry a non-empty
    // message.
    const Result<QString> r = ProformaExporter::writeFile(ExportFormat::Rtf, test::sampleProforma(), {},
                                                          QStringLiteral("/nonexistent-folder/x.rtf"));
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.message().isEmpty());
}

// Word and RTF documents opened by a word processor: LibreOffice converts them to PDF, whose text must
// hold every line.
TEST(WordProcessorExport, DocAndRtfConvertWithEveryLine)
{
    // Uses the libreoffice command if it is found, and soffice otherwise. The test skips when that
    // command or pdftotext is missing.
    const QString office = test::toolAvailable(QStringLiteral("libreoffice")) ? QStringLiteral("libreoffice")
                                                                              : QStringLiteral("soffice");
    if (!test::toolAvailable(office) || !test::toolAvailable(QStringLiteral("pdftotext")))
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps.sh installs them)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Proforma proforma = test::sampleProforma();
    ExportOptions options;
    options.fontName = QStringLiteral("Courier New");
    options.fontSize = 9;
    const QString doc = dir.filePath(QStringLiteral("proforma-doc.doc"));
    const QString rtf = dir.filePath(QStringLiteral("proforma-rtf.rtf"));
    ASSERT_TRUE(ProformaExporter::writeFile(ExportFormat::Doc, proforma, options, doc).ok());
    ASSERT_TRUE(ProformaExporter::writeFile(ExportFormat::Rtf, proforma, options, rtf).ok());

    // Gives the headless run its own user profile inside the temporary directory. It is passed as
    // a file URL, as the -env:UserInstallation option takes one.
    const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("office-profile"))).toString();
    int code = -1;
    test::runTool(office,
                  {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                   QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                   dir.filePath(QStringLiteral("out")), doc, rtf},
                  &code, 180000);
    ASSERT_EQ(code, 0);
    // Cells may wrap a long line: compare without any blanks.
    const auto squeezed = [](QString text) {
        text.replace(QChar(0x00A0), QLatin1Char(' '));
        text.remove(QRegularExpression(QStringLiteral("\\s+")));
        return text;
    };
    for (const char* name : {"out/proforma-doc.pdf", "out/proforma-rtf.pdf"}) {
        const QString pdf = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QFileInfo::exists(pdf)) << name;
        const QString text = squeezed(test::pdfText(pdf));
        // Both converted documents open with the heading twice. Squeezing both sides ignores how
        // the converter spaces or wraps it.
        EXPECT_TRUE(text.startsWith(squeezed(QStringLiteral("Proforma D/A Proforma D/A")))) << name;
        for (const ProformaLine& line : proforma.lines())
            EXPECT_TRUE(text.contains(squeezed(line.text))) << name << ": " << line.text.toStdString();
        // One line a row: consecutive lines stand about one line of 9 points apart, not double-spaced.
        const auto lines = test::pdfLines(pdf);
        // Returns -1000 when no line starts with the given text. A missing line then yields a
        // pitch near 1000 or below zero, which fails the range check instead of passing unnoticed.
        const auto find = [&lines](const QString& start) {
            for (const auto& line : lines) {
                if (line.text.startsWith(start))
                    return line.y;
            }
            return -1000.0;
        };
        // Here y grows down the page, so the later line minus the earlier one gives a positive
        // distance. At 9 points, a single-spaced row should fall between 8 and 14.
        const double pitch = find(QStringLiteral("- type:")) - find(QStringLiteral("given basis"));
        EXPECT_GT(pitch, 8.0) << name;
        EXPECT_LT(pitch, 14.0) << name;
    }
}

} // namespace
} // namespace tarvex::proforma
