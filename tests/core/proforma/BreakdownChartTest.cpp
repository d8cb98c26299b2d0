// The cost breakdown chart of the proforma: where the composition puts it, how it is laid out, and how the
// PDF and the web page draw it. Without the content setting nothing of it is in any output.
#include "ComposerFixture.h"
#include "PdfProbe.h"
#include "SampleProforma.h"

#include "proforma/BreakdownFigure.h"
#include "proforma/HtmlExporter.h"
#include "proforma/PdfExporter.h"
#include "proforma/PrintOptions.h"
#include "proforma/ProformaComposer.h"
#include "proforma/ProformaExporter.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace tarvex::proforma {
namespace {

using test::render;
using test::sampleSource;

// The sample call's paid sections (the quay's 0.00 is left out): 400.00 in all.
ProformaSource chartSource()
{
    ProformaSource source = sampleSource();
    source.breakdown = CostBreakdown::of({{QStringLiteral("Port Access"), 150},
                                          {QStringLiteral("Quay"), 0},
                                          {QStringLiteral("Pilotage"), 200},
                                          {QStringLiteral("Agency"), 50}});
    return source;
}

// The first line of text after the chart: the ending's "Looking forward ...".
QString firstTextAfterChart(const Proforma& proforma)
{
    for (qsizetype i = proforma.chartAt; i < proforma.size(); ++i) {
        if (!proforma.lines()[size_t(i)].text.trimmed().isEmpty())
            return proforma.lines()[size_t(i)].text.trimmed();
    }
    return {};
}

Proforma composed(bool printChart)
{
    ProformaOptions options = ProformaOptions::defaults();
    options.printChart = printChart;
    return ProformaComposer::compose(chartSource(), options);
}

TEST(BreakdownChartComposition, OnlyWhenAskedAndAfterTheGrandTotal)
{
    const Proforma without = composed(false);
    const Proforma with = composed(true);
    EXPECT_FALSE(without.hasChart());
    ASSERT_TRUE(with.hasChart());
    // The chart adds no line of text.
    EXPECT_EQ(render(with), render(without));
    EXPECT_EQ(with.chartTitle, QStringLiteral("Where the grand total of 400.00 Euro goes"));
    ASSERT_EQ(with.chart.parts().size(), 3U);
    EXPECT_EQ(with.chart.parts()[0].name, QStringLiteral("Pilotage"));
    // It stands after the grand total's block (its separator) and before the note.
    qsizetype grand = -1;
    for (qsizetype i = 0; i < with.size(); ++i) {
        if (with.lines()[size_t(i)].text.contains(QStringLiteral("Grand Total")))
            grand = i;
    }
    ASSERT_GE(grand, 0);
    ASSERT_GT(with.chartAt, grand);
    ASSERT_LT(with.chartAt, with.size());
    EXPECT_TRUE(with.lines()[size_t(with.chartAt - 1)].text.trimmed().isEmpty());
    // The default note is empty: the ending follows.
    EXPECT_EQ(with.lines()[size_t(with.chartAt)].kind, LineKind::Ending);

    // A source with nothing paid gets no chart, whatever the setting.
    ProformaOptions options = ProformaOptions::defaults();
    options.printChart = true;
    EXPECT_FALSE(ProformaComposer::compose(sampleSource(), options).hasChart());
}

TEST(BreakdownFigureLayout, BarsByShareTextsInsideTheWidth)
{
    const Proforma proforma = composed(true);
    // Every character 5 points wide, bold ones 6.
    const auto measure = [](const QString& text, bool bold) { return double(text.size()) * (bold ? 6 : 5); };
    struct Case
    {
        double width;
        const char* why;
    };
    for (const Case c : {Case{450, "the page's text width"}, Case{220, "narrow: the names are cut"},
                         Case{120, "narrower than names and amounts"}}) {
        const BreakdownFigure figure = BreakdownFigure::layout(proforma, c.width, 10, measure);
        SCOPED_TRACE(c.why);
        // The heading, then name and amount of each part, largest first.
        ASSERT_EQ(figure.texts.size(), 7U);
        EXPECT_TRUE(figure.texts[0].bold);
        EXPECT_TRUE(figure.texts[1].text.startsWith(QStringLiteral("Pilo")));
        EXPECT_EQ(figure.texts[2].text, QStringLiteral("200.00  (50.0 %)"));
        EXPECT_EQ(figure.texts[4].text, QStringLiteral("150.00  (37.5 %)"));
        EXPECT_EQ(figure.texts[6].text, QStringLiteral("50.00  (12.5 %)"));
        // Three bars and the axis line; the bars' lengths as the shares: 50 : 37.5 : 12.5.
        ASSERT_EQ(figure.boxes.size(), 4U);
        const double longest = figure.boxes[0].width;
        EXPECT_NEAR(figure.boxes[1].width, longest * 0.75, 1e-9);
        EXPECT_NEAR(figure.boxes[2].width, longest * 0.25, 1e-9);
        for (std::size_t bar = 0; bar < 3; ++bar) {
            const BreakdownFigure::Text& name = figure.texts[1 + 2 * bar];
            const BreakdownFigure::Text& amount = figure.texts[2 + 2 * bar];
            const BreakdownFigure::Box& box = figure.boxes[bar];
            EXPECT_LE(measure(name.text, false), box.x) << "a name runs into its bar";
            EXPECT_LT(box.x + box.width, amount.x) << "a bar runs into its amount";
            EXPECT_GT(amount.baseline, box.y);
            EXPECT_LE(box.y + box.height, figure.height);
            if (c.width >= 220) { // the narrowest leaves the amounts their room, past the width
                EXPECT_LE(amount.x + measure(amount.text, false), c.width) << amount.text.toStdString();
            }
        }
        EXPECT_LE(measure(figure.texts[0].text, true), c.width);
    }
    EXPECT_TRUE(BreakdownFigure::layout(composed(false), 450, 10, measure).isEmpty());
}

// The texts of every SVG picture of a web page.
QStringList svgTexts(const QByteArray& html, int* pictures)
{
    QStringList texts;
    QXmlStreamReader reader(html);
    bool inSvg = false;
    *pictures = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("svg")) {
            inSvg = true;
            ++*pictures;
        } else if (reader.isEndElement() && reader.name() == QLatin1String("svg")) {
            inSvg = false;
        } else if (inSvg && reader.isStartElement() && reader.name() == QLatin1String("text")) {
            texts << reader.readElementText().replace(QChar(0x00A0), QLatin1Char(' '));
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return texts;
}

TEST(BreakdownChartExport, WebPageDrawsEveryPaidSectionWordDocumentNone)
{
    const Proforma with = composed(true);
    const Proforma without = composed(false);
    const ExportOptions options;
    int pictures = 0;
    const QByteArray page = HtmlExporter::toHtml(with, options, HtmlExporter::Flavour::WebPage);
    const QStringList texts = svgTexts(page, &pictures);
    EXPECT_EQ(pictures, 1);
    for (const char* section : {"Pilotage", "Port Access", "Agency"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(section))) << section;
    EXPECT_FALSE(texts.contains(QStringLiteral("Quay"))) << "a section of 0.00 is no bar";
    EXPECT_TRUE(texts.contains(with.chartTitle));
    // Before the ending: the grand total's row comes before the picture, the ending's text after it.
    const qsizetype svg = page.indexOf("<svg");
    EXPECT_LT(page.indexOf("Grand Total"), svg);
    ASSERT_FALSE(firstTextAfterChart(with).isEmpty());
    EXPECT_GT(page.indexOf(firstTextAfterChart(with).toUtf8()), svg);

    const QByteArray plain = HtmlExporter::toHtml(without, options, HtmlExporter::Flavour::WebPage);
    svgTexts(plain, &pictures);
    EXPECT_EQ(pictures, 0);
    // A word processor reads no SVG: the document is as without the chart.
    EXPECT_EQ(HtmlExporter::toHtml(with, options, HtmlExporter::Flavour::Word),
              HtmlExporter::toHtml(without, options, HtmlExporter::Flavour::Word));
}

class BreakdownChartPdf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* tool : {"pdftotext", "pdfinfo", "qpdf"}) {
            if (!tarvex::test::toolAvailable(QString::fromLatin1(tool)))
                GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
        }
        ASSERT_TRUE(dir.isValid());
    }

    QString write(const Proforma& proforma, const QString& name)
    {
        ExportOptions options;
        options.applyPrintOptions(PrintOptions::proformaDefaults());
        const Result<QString> result =
            ProformaExporter::writeFile(ExportFormat::Pdf, proforma, options, dir.filePath(name));
        EXPECT_TRUE(result.ok()) << result.message().toStdString();
        return result.ok() ? *result : dir.filePath(name);
    }

    QTemporaryDir dir;
};

TEST_F(BreakdownChartPdf, ValidWithEverySectionBetweenGrandTotalAndNote)
{
    const Proforma with = composed(true);
    const QString path = write(with, QStringLiteral("chart.pdf"));
    int code = -1;
    tarvex::test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &code);
    EXPECT_EQ(code, 0);
    const QString text = tarvex::test::pdfText(path);
    for (const char* expected : {"Where the grand total of 400.00 Euro goes", "Pilotage", "Port Access",
                                 "Agency", "200.00 (50.0 %)", "50.00 (12.5 %)"})
        EXPECT_TRUE(text.simplified().contains(QString::fromLatin1(expected))) << expected;

    // The chart's texts lie between the grand total and the ending.
    const std::vector<tarvex::test::PdfLine> lines = tarvex::test::pdfLines(path);
    double grandTotal = -1, title = -1, note = -1;
    const QString noteText = firstTextAfterChart(with);
    for (const tarvex::test::PdfLine& line : lines) {
        if (line.text.contains(QStringLiteral("Grand Total")))
            grandTotal = line.y;
        else if (line.text.startsWith(QStringLiteral("Where the grand total")))
            title = line.y;
        else if (!noteText.isEmpty() && line.text.startsWith(noteText.left(20)) && note < 0)
            note = line.y;
    }
    EXPECT_LT(grandTotal, title);
    EXPECT_LT(title, note);
}

TEST_F(BreakdownChartPdf, ChartThatDoesNotFitStartsTheNextPageAndStaysAboveTheBottomMargin)
{
    // A page holds 48 lines at 10 points (the title and a blank, then 46 of the proforma's). The chart
    // (five lines' height) would start on line 46 of the first page, two lines above the bottom margin.
    Proforma proforma = tarvex::test::numberedProforma(60);
    proforma.chart =
        CostBreakdown::of({{QStringLiteral("Port Access"), 150}, {QStringLiteral("Pilotage"), 200}});
    proforma.chartTitle = QStringLiteral("Where the money goes");
    proforma.chartAt = 44;
    const QString path = write(proforma, QStringLiteral("break.pdf"));
    ExportOptions options;
    options.applyPrintOptions(PrintOptions::proformaDefaults());
    const double bottomLimit = PdfExporter::kPageHeight - options.bottomMarginPt;
    int titlePage = 0;
    int beforePage = 0;
    int afterPage = 0;
    for (const tarvex::test::PdfLine& line : tarvex::test::pdfLines(path)) {
        EXPECT_LT(line.y, bottomLimit) << line.text.toStdString();
        if (line.text.startsWith(QStringLiteral("Where the money goes")))
            titlePage = line.page;
        if (line.text.startsWith(QStringLiteral("Line 044")))
            beforePage = line.page;
        if (line.text.startsWith(QStringLiteral("Line 045")))
            afterPage = line.page;
    }
    EXPECT_EQ(beforePage, 1);
    EXPECT_EQ(titlePage, 2);
    EXPECT_EQ(afterPage, 2);
    EXPECT_EQ(tarvex::test::pdfPageCount(path), 2);
}

} // namespace
} // namespace tarvex::proforma
