/*
 * Renders proformas and tariff sections into PDF files through QPrinter and checks the result by
 * reading the files back with poppler's tools (page count, page size, text lines with their page
 * and position, embedded images). It also drives the print preview dialog and the tariffs "&Print"
 * button. Each test builds a printer over test data, calls renderTo, then destroys the device
 * before probing the file. All files go into one temporary folder that lives as long as the test
 * object. initTestCase skips every test when pdftotext or pdfinfo is missing.
 */
#include "GuiTestMain.h"
#include "PdfProbe.h"
#include "SampleProforma.h"

#include "print/ProformaPrinter.h"
#include "print/TariffsPrintAction.h"
#include "print/TariffsSectionsPrinter.h"

#include "TestEnvironment.h"
#include "common/ScriptedPrompt.h"
#include "print/TPreviewPrinter.h"
#include "proforma/CostBreakdown.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QGraphicsView>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tarvex;
using proforma::LineKind;

namespace {

// The bottom limit of an A4 portrait page with the proforma's 2 cm bottom margin, in points.
constexpr double kPortraitLimit = 841.89 - 2.0 / 2.54 * 72;

// A high-resolution QPrinter writing PDF to `path`; the caller owns it, and the tests reset the
// pointer after rendering, before the file is probed.
std::unique_ptr<QPrinter> pdfPrinter(const QString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

// Four columns and `rows` rows: codes are the prefix followed by 10, 11, …, so prefix "S1R" with
// 40 rows runs from S1R10 to S1R49. Zero rows gives a model with headers only.
std::unique_ptr<QStandardItemModel> sectionModel(const QString& prefix, int rows)
{
    auto model = std::make_unique<QStandardItemModel>(rows, 4);
    model->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Operations or Cargoes"),
                                      QStringLiteral("Tariff"), QStringLiteral("Charge base, Not less")});
    for (int r = 0; r < rows; ++r) {
        model->setItem(r, 0, new QStandardItem(prefix + QString::number(10 + r)));
        // The operation text is long enough to wrap in a narrow column, so row heights vary with
        // the column width.
        model->setItem(r, 1,
                       new QStandardItem(QStringLiteral("Operation %1 of %2, a text long enough to wrap in "
                                                        "its column when the column is narrow")
                                             .arg(r)
                                             .arg(prefix)));
        // The tariff grows by row: row 0 is 0.1*GT, row 4 is 0.5*GT.
        model->setItem(r, 2, new QStandardItem(QStringLiteral("0.%1*GT").arg(r + 1)));
        model->setItem(r, 3, new QStandardItem(QStringLiteral("Euro/gtu, 100")));
    }
    return model;
}

// One section of the sample tariffs, as the tariffs window prints it: the ten columns, one row a tariff.
std::unique_ptr<QStandardItemModel> sampleSection(const QString& section)
{
    // Column 0 ("A") stays empty; columns 1 to 9 take the TSV's fields after the section name.
    auto model = std::make_unique<QStandardItemModel>(0, 10);
    model->setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("Code"), QStringLiteral("Validity"),
                                      QStringLiteral("Operations or Cargoes"), QStringLiteral("Vessel type"),
                                      QStringLiteral("Tariff"), QStringLiteral("Charge base, Not less"),
                                      QStringLiteral("Tonnage Range"), QStringLiteral("LOA Range"),
                                      QStringLiteral("Remark")});
    QFile tsv(test::sourceDir() + QStringLiteral("/data/samples/constantza-tariffs.tsv"));
    // An unreadable file leaves the model with headers only; callers then fail on their row count
    // check.
    if (!tsv.open(QIODevice::ReadOnly))
        return model;
    const QList<QByteArray> lines = tsv.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = QString::fromLatin1(lines.at(i)).split(QLatin1Char('\t'));
        // The first field names the section; rows of every other section are skipped. cells.value
        // returns an empty string past the end, so a short line still yields ten cells.
        if (cells.value(0) != section)
            continue;
        QList<QStandardItem*> row{new QStandardItem()};
        for (int c = 1; c < 10; ++c)
            row.append(new QStandardItem(cells.value(c)));
        model->appendRow(row);
    }
    return model;
}

} // namespace

class PrintLayerTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Both tools are needed because the PdfProbe helpers call them. The test is skipped, not
        // failed, when they are absent.
        if (!test::toolAvailable(QStringLiteral("pdftotext")) ||
            !test::toolAvailable(QStringLiteral("pdfinfo")))
            QSKIP("poppler-utils is not installed (scripts/install-deps.sh installs it)");
        // Every PDF below is written into this folder and removed with it.
        QVERIFY(m_dir.isValid());
    }

    // A long proforma: every line once, in order; each page filled until the next line would pass the
    // bottom margin; pages open at the top margin; the page number text counts the pages.
    void longProformaPagesAndPositions()
    {
        // 150 lines is enough for several pages; `pages >= 3` below confirms this.
        const proforma::Proforma proforma = test::numberedProforma(150);
        gui::ProformaPrintSettings settings;
        // Plain, left-aligned section lines give every line the same height and x, so a single
        // pitch describes the whole document.
        settings.sectionFont.bold = false; // one line height for every line
        settings.sectionRightAlign = false;
        gui::ProformaPrinter printer(proforma, settings, proforma::PrintOptions::proformaDefaults());
        const QString path = m_dir.filePath(QStringLiteral("long.pdf"));
        auto device = pdfPrinter(path);
        // renderTo returns the page count it laid out; pdfinfo must agree with it.
        const int pages = printer.renderTo(*device);
        device.reset();
        QVERIFY(pages >= 3);
        QCOMPARE(test::pdfPageCount(path), pages);

        std::vector<test::PdfLine> lines;
        // Only the numbered lines are kept, which drops header and footer texts such as the page
        // number.
        for (const auto& line : test::pdfLines(path)) {
            if (line.text.startsWith(QLatin1String("Line ")))
                lines.push_back(line);
        }
        QCOMPARE(int(lines.size()), 150);
        // The pitch is taken from the first two lines. 10 to 20 points is a plausible single line
        // height.
        const double pitch = lines[1].y - lines[0].y;
        QVERIFY(pitch > 10 && pitch < 20);
        const double firstTop = lines[0].y;
        // 2.75 cm is 77.95 points; the 4-point tolerance covers the gap between the margin and the
        // top of the glyph box.
        QVERIFY(qAbs(firstTop - 78) < 4); // the top margin of 2.75 cm, to the glyphs' box
        for (int i = 0; i < 150; ++i) {
            const auto& line = lines[size_t(i)];
            QCOMPARE(line.text, QStringLiteral("Line %1 fee").arg(i + 1, 3, 10, QLatin1Char('0')));
            // 70.87 points is 2.5 cm (2.5 / 2.54 * 72), the left margin.
            QVERIFY2(qAbs(line.x - 70.87) < 1.5, qPrintable(QString::number(line.x)));
            // A line opens a page when it is the first line or when it is on a different page from
            // the line before it.
            const bool opensPage = i == 0 || line.page != lines[size_t(i) - 1].page;
            if (opensPage) {
                QVERIFY(qAbs(line.y - firstTop) < 0.5);
                if (i > 0) {
                    // The page before was full: one more line would have passed the bottom limit.
                    const double lastY = lines[size_t(i) - 1].y;
                    // kPortraitLimit is about 785.2 points. With a pitch of 14 and a last y of
                    // 760, the last line ends at 774 (within the limit) and a further one would
                    // end at 788 (past it). Both sides get a 1-point tolerance.
                    QVERIFY(lastY + pitch <= kPortraitLimit + 1);
                    QVERIFY(lastY + 2 * pitch > kPortraitLimit - 1);
                }
            } else {
                // Within a page, successive lines are exactly one pitch apart, to within half a
                // point.
                QVERIFY2(qAbs(line.y - lines[size_t(i) - 1].y - pitch) < 0.5, qPrintable(line.text));
            }
        }
        // The last numbered line sits on the last page, so no blank page follows it.
        QCOMPARE(lines.back().page, pages);

        // The footer counts the whole document: "page N of N" on the last page and "page 1 of N"
        // on the first.
        const QString last = test::pdfText(path, pages);
        QVERIFY2(last.contains(QStringLiteral("page %1 of %1").arg(pages)), qPrintable(last));
        QVERIFY(last.contains(QStringLiteral("Proforma D/A")));
        QVERIFY(test::pdfText(path, 1).contains(QStringLiteral("page 1 of %1").arg(pages)));
    }

    // The cost breakdown chart printed: one tall line of its own where the composition put it, the lines
    // after it moved down, not lost; its heading, names and amounts drawn between the lines around it; one
    // that does not fit below the lines of a page opens the next one.
    void breakdownChartWhereComposed()
    {
        // The proforma is not const because its chart fields are set below.
        proforma::Proforma proforma = test::numberedProforma(100);
        gui::ProformaPrintSettings settings;
        settings.sectionFont.bold = false; // one line height for every line
        // The lines the first page holds without a chart.
        int firstPageLines = 0;
        {
            // A chart-free render tells how many lines page 1 holds. That count fixes the second
            // chart position, two lines above the bottom.
            gui::ProformaPrinter plain(proforma, settings, proforma::PrintOptions::proformaDefaults());
            auto device = pdfPrinter(m_dir.filePath(QStringLiteral("plain.pdf")));
            plain.renderTo(*device);
            for (const auto& line : plain.layer().placedLines())
                firstPageLines += line.page == 1 ? 1 : 0;
        }
        // More than 30 lines keeps firstPageLines - 2 well past index 10, so the two positions
        // differ.
        QVERIFY(firstPageLines > 30);
        // The total is 14653.75. Quay is 6000 / 14653.75 = 40.9 %, which the text check below
        // expects. Basin is 0, so it gets no bar.
        proforma.chart = proforma::CostBreakdown::of({{QStringLiteral("Port Access"), 8653.75},
                                                      {QStringLiteral("Quay"), 6000},
                                                      {QStringLiteral("Basin"), 0}});
        proforma.chartTitle = QStringLiteral("Where the grand total of 14653.75 Euro goes");
        // In the middle of the first page; two lines above its bottom, where it does not fit.
        for (const qsizetype at : {qsizetype(10), qsizetype(firstPageLines - 2)}) {
            // chartAt is the index in the layer's lines where the chart is inserted.
            proforma.chartAt = at;
            gui::ProformaPrinter printer(proforma, settings, proforma::PrintOptions::proformaDefaults());
            const QString path = m_dir.filePath(QStringLiteral("chart%1.pdf").arg(at));
            auto device = pdfPrinter(path);
            printer.renderTo(*device);
            device.reset();
            // The chart adds one line to the layer, with empty text, at index `at`; the lines
            // after it move down by one.
            QCOMPARE(printer.layer().lines().size(), proforma.size() + 1);
            QVERIFY(printer.layer().lines().at(at).isEmpty());
            const auto& placed = printer.layer().placedLines();
            const QRectF chart = placed[size_t(at)].rect;
            // The chart's rectangle must be taller than three ordinary lines.
            QVERIFY2(chart.height() > 3 * placed[size_t(at - 1)].rect.height(),
                     qPrintable(QString::number(chart.height())));
            // At index 10 the chart fits on page 1. At firstPageLines - 2 it does not fit, so it
            // moves to page 2.
            QCOMPARE(placed[size_t(at)].page, at == 10 ? 1 : 2);

            double title = -1, quay = -1, previous = -1, next = -1;
            int previousPage = 0, titlePage = 0, nextPage = 0;
            // The line numbered `at` is expected just above the chart and the line numbered `at` +
            // 1 just below it.
            const QString previousText = QStringLiteral("Line %1 fee").arg(at, 3, 10, QLatin1Char('0'));
            const QString nextText = QStringLiteral("Line %1 fee").arg(at + 1, 3, 10, QLatin1Char('0'));
            for (const auto& line : test::pdfLines(path)) {
                if (line.text.startsWith(QLatin1String("Where the grand total"))) {
                    title = line.y;
                    titlePage = line.page;
                } else if (line.text.startsWith(QLatin1String("Quay"))) {
                    quay = line.y;
                } else if (line.text == previousText) {
                    previous = line.y;
                    previousPage = line.page;
                } else if (line.text == nextText) {
                    next = line.y;
                    nextPage = line.page;
                }
            }
            // The whole document's text is searched, whichever page the chart landed on.
            QVERIFY(!test::pdfText(path).contains(QLatin1String("Basin"))); // nothing to pay: no bar
            QVERIFY(test::pdfText(path).contains(QLatin1String("Port Access")));
            QVERIFY(test::pdfText(path).simplified().contains(QLatin1String("6000.00 (40.9 %)")));
            // The chart and the line after it share a page, and the chart's title, its bar names
            // and that line run top to bottom.
            QCOMPARE(titlePage, nextPage);
            QVERIFY(title < quay && quay < next);
            QVERIFY(next < kPortraitLimit);
            // When the chart opened a new page, the line before it is found at the bottom of the
            // previous page.
            if (previousPage == titlePage)
                QVERIFY(previous < title);
            else
                QCOMPARE(previousPage, titlePage - 1);
        }
    }

    // A page range prints only those pages, numbered as in the whole document.
    void pageRangePrintsOnlyThosePages()
    {
        // Only page 2 is requested, out of at least three.
        proforma::PrintOptions options = proforma::PrintOptions::proformaDefaults();
        options.fromPage = 2;
        options.toPage = 2;
        gui::ProformaPrinter printer(test::numberedProforma(150), {}, options);
        const QString path = m_dir.filePath(QStringLiteral("range.pdf"));
        auto device = pdfPrinter(path);
        // renderTo still returns the full page count, while the PDF holds the single requested
        // page.
        const int pages = printer.renderTo(*device);
        device.reset();
        QVERIFY(pages >= 3);
        QCOMPARE(test::pdfPageCount(path), 1);
        const QString text = test::pdfText(path);
        // The one printed page keeps its place in the numbering: "page 2 of N".
        QVERIFY2(text.contains(QStringLiteral("page 2 of %1").arg(pages)), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Line 001 fee")));
    }

    // Fonts follow the line kind; section lines end at the right margin or start at the left one.
    void fontsByKindAndSectionAlignment()
    {
        // Six lines of four kinds, so font heights can be compared kind by kind.
        proforma::Proforma proforma;
        proforma.append(LineKind::Introduction, QStringLiteral("Intro text"));
        proforma.append(LineKind::Item, QStringLiteral("Item one"));
        proforma.append(LineKind::Item, QStringLiteral("Item two"));
        proforma.append(LineKind::Section, QStringLiteral(">> Quay = 10.00 Euro"));
        proforma.append(LineKind::Section, QStringLiteral(">> Grand Total = 10.00 Euro"));
        proforma.append(LineKind::Ending, QStringLiteral("Best regards,"));
        // The same proforma is printed once with right-aligned section lines and once with
        // left-aligned ones.
        for (const bool right : {true, false}) {
            gui::ProformaPrintSettings settings;
            settings.itemFont.pointSize = 20;
            settings.sectionRightAlign = right;
            gui::ProformaPrinter printer(proforma, settings, proforma::PrintOptions::proformaDefaults());
            const QString path =
                m_dir.filePath(right ? QStringLiteral("right.pdf") : QStringLiteral("left.pdf"));
            auto device = pdfPrinter(path);
            printer.renderTo(*device);
            device.reset();

            const auto& placed = printer.layer().placedLines();
            // Heights are grouped by kind: both items match, both sections match, and the ending
            // matches the introduction.
            QCOMPARE(int(placed.size()), 6);
            QVERIFY(placed[1].rect.height() > placed[0].rect.height() * 1.5); // 20 points against 10
            QCOMPARE(placed[1].rect.height(), placed[2].rect.height());
            QCOMPARE(placed[3].rect.height(), placed[4].rect.height());
            QCOMPARE(placed[5].rect.height(), placed[0].rect.height());

            for (const auto& line : test::pdfLines(path)) {
                if (!line.text.startsWith(QLatin1String(">>")))
                    continue;
                if (right) {
                    // A line ending at the right margin begins far to the right of the 70.87-point
                    // left margin.
                    QVERIFY2(line.x > 300, qPrintable(line.text)); // ends at the right margin
                } else {
                    QVERIFY(qAbs(line.x - 70.87) < 1.5);
                }
            }
        }
    }

    // With the logo on and no picture chosen, the built-in one is drawn on every page.
    void logoOnEveryPage()
    {
        // pdfimages is optional, so this test alone is skipped without it.
        if (!test::toolAvailable(QStringLiteral("pdfimages")))
            QSKIP("pdfimages is not installed");
        gui::ProformaPrintSettings settings;
        settings.printLogo = true;
        // The logo is placed off the header, and no picture is set in the settings.
        settings.logoOnHeader = false;
        gui::ProformaPrinter printer(test::numberedProforma(100), settings,
                                     proforma::PrintOptions::proformaDefaults());
        const QString path = m_dir.filePath(QStringLiteral("logo.pdf"));
        auto device = pdfPrinter(path);
        const int pages = printer.renderTo(*device);
        device.reset();
        // `pdfimages -list` prints two header lines, then one row per image: the page in column 0,
        // the width and height in columns 3 and 4.
        const QStringList rows = test::runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QSet<int> pagesWithImage;
        for (qsizetype i = 2; i < rows.size(); ++i) {
            const QStringList cells = rows[i].simplified().split(QLatin1Char(' '));
            // Images 31 by 31 pixels are counted as the logo.
            if (cells.size() > 4 && cells[3] == QLatin1String("31") && cells[4] == QLatin1String("31"))
                pagesWithImage.insert(cells[0].toInt());
        }
        // A set counts each page once, however many logo images it carries, so the count must
        // equal the number of pages.
        QCOMPARE(pagesWithImage.size(), pages);
    }

    // The preview shows as many pages as the print gives.
    void previewPageCount()
    {
        // 120 lines make at least two pages.
        gui::ProformaPrintSettings settings;
        gui::ProformaPrinter printer(test::numberedProforma(120), settings,
                                     proforma::PrintOptions::proformaDefaults());
        const QString path = m_dir.filePath(QStringLiteral("count.pdf"));
        auto device = pdfPrinter(path);
        const int pages = printer.renderTo(*device);
        device.reset();
        QVERIFY(pages >= 2);

        // createPreview returns a dialog owned by the caller, titled "Print Preview".
        auto dialog = printer.layer().createPreview(nullptr);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Print Preview"));
        dialog->show();
        auto* view = dialog->findChild<QPrintPreviewWidget*>();
        QVERIFY(view);
        // The preview lays out its pages through the event loop, so QTRY_COMPARE polls until the
        // count matches the PDF's.
        view->updatePreview();
        QTRY_COMPARE(view->pageCount(), pages);

        // The sample proforma fits one page.
        gui::ProformaPrinter sample(test::sampleProforma(), settings,
                                    proforma::PrintOptions::proformaDefaults());
        auto sampleDialog = sample.layer().createPreview(nullptr);
        sampleDialog->show();
        auto* sampleView = sampleDialog->findChild<QPrintPreviewWidget*>();
        sampleView->updatePreview();
        QTRY_COMPARE(sampleView->pageCount(), 1);
    }

    // All nine sections: landscape pages, each section from a new page under its caption, in order,
    // empty sections included; the progress climbs to 100.
    void tariffsSectionsInTagOrder()
    {
        // The nine captions in the order expected in print.
        const QStringList captions = {QStringLiteral("Port Access"),
                                      QStringLiteral("Quay"),
                                      QStringLiteral("Basin"),
                                      QStringLiteral("Pilotage"),
                                      QStringLiteral("Tugs and Mooring"),
                                      QStringLiteral("Naval Authority"),
                                      QStringLiteral("Special Cases"),
                                      QStringLiteral("Port Utilities"),
                                      QStringLiteral("Agency Fees")};
        // Basin and Naval Authority have no rows yet still get a page. Quay's 40 rows need more
        // than one page.
        const int rows[] = {12, 40, 0, 5, 3, 0, 2, 4, 6};
        std::vector<std::unique_ptr<QStandardItemModel>> models;
        std::vector<gui::TariffsSectionsPrinter::Section> sections;
        for (int i = 0; i < 9; ++i) {
            models.push_back(sectionModel(QStringLiteral("S%1R").arg(i), rows[i]));
            // A Section holds a raw model pointer; `models` owns the models and outlives the
            // printer.
            sections.push_back({models.back().get(), captions[i]});
        }
        gui::TariffsPrintSettings settings;
        settings.blackAndWhite = false;
        gui::TariffsSectionsPrinter printer(sections, settings, proforma::PrintOptions::tariffsDefaults());
        std::vector<int> progress;
        // Each progress report is recorded. The sequence must end at 100 and never go down.
        printer.setProgressHandler([&progress](int percent) { progress.push_back(percent); });
        const QString path = m_dir.filePath(QStringLiteral("tariffs.pdf"));
        auto device = pdfPrinter(path);
        const int pages = printer.renderTo(*device);
        device.reset();
        QCOMPARE(test::pdfPageCount(path), pages);
        const QString pageSize = test::pdfInfo(path, QStringLiteral("Page size"));
        // 842 x 595 points is A4 landscape.
        QVERIFY2(pageSize.startsWith(QLatin1String("842 x 595")), qPrintable(pageSize)); // landscape A4
        QVERIFY(!progress.empty());
        QCOMPARE(progress.back(), 100);
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));

        // Holds one (first, last) page pair per section, numbered from 1.
        const auto sectionPages = printer.sectionPages();
        QStringList headersSeen;
        for (int page = 1; page <= pages; ++page) {
            // The first text line of each page is the caption of the section printed there.
            const QString firstLine =
                test::pdfText(path, page).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
            headersSeen.append(firstLine);
            QVERIFY(test::pdfText(path, page).contains(QStringLiteral("page %1").arg(page)));
        }
        QStringList expected;
        // The expected headers come from sectionPages. Each section starts right after the
        // previous one's last page and repeats its caption on every page; Quay on pages 2 to 3,
        // say, adds "Quay" twice.
        for (int s = 0; s < 9; ++s) {
            QVERIFY(sectionPages[size_t(s)].first > 0);
            if (s > 0)
                QCOMPARE(sectionPages[size_t(s)].first, sectionPages[size_t(s) - 1].second + 1);
            for (int p = sectionPages[size_t(s)].first; p <= sectionPages[size_t(s)].second; ++p)
                expected.append(captions[s]);
        }
        QCOMPARE(headersSeen, expected);
        QVERIFY(sectionPages[1].second > sectionPages[1].first); // 40 rows take more than a page
        // S1R49 is Quay's last code (10 + 39), so no row was lost across the page break.
        QVERIFY(test::pdfText(path).contains(QStringLiteral("S1R49")));
    }

    // The "&Print" button: Yes previews the current section, No all nine; the caption shows the progress
    // and comes back; Ctrl+press opens the options dialog and previews nothing.
    void tariffsPrintButton()
    {
        // An INI file in the temporary folder keeps the action away from the user's settings.
        QSettings settings(m_dir.filePath(QStringLiteral("print.ini")), QSettings::IniFormat);
        std::vector<std::unique_ptr<QStandardItemModel>> models;
        std::vector<gui::TariffsSectionsPrinter::Section> sections;
        for (int i = 0; i < 9; ++i) {
            models.push_back(sectionModel(QStringLiteral("T%1R").arg(i), 2));
            sections.push_back({models.back().get(), QStringLiteral("Section %1").arg(i)});
        }
        QPushButton button(QStringLiteral("&Print"));
        // Answers are consumed in order: the first click gets "No" (all sections), the second
        // "Yes" (the current one).
        ScriptedPrompt prompt({QStringLiteral("No"), QStringLiteral("Yes")});
        // Parented to the button, so the action is deleted with it.
        auto* action = new gui::TariffsPrintAction(&button, prompt, settings);
        action->setSections([&sections] { return sections; });
        action->setCurrentSection([] { return 4; });
        QStringList headers;
        QString captionAfterLayout;
        int previews = 0;
        // The previewer renders to PDF, notes the button caption at that moment, which shows the
        // progress, and collects each page's header.
        action->setPreviewer([&](gui::TariffsSectionsPrinter& printer) {
            ++previews;
            const QString path = m_dir.filePath(QStringLiteral("button%1.pdf").arg(previews));
            auto device = pdfPrinter(path);
            const int pages = printer.renderTo(*device);
            device.reset();
            captionAfterLayout = button.text();
            headers.clear();
            for (int page = 1; page <= pages; ++page)
                headers.append(
                    test::pdfText(path, page).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed());
            return 1;
        });

        button.click();
        QCOMPARE(previews, 1);
        QCOMPARE(headers.size(), 9);
        for (int i = 0; i < 9; ++i)
            QCOMPARE(headers[i], QStringLiteral("Section %1").arg(i));
        // After layout the caption shows "100"; once the preview returns, the mnemonic caption is
        // back.
        QCOMPARE(captionAfterLayout, QStringLiteral("100"));
        QCOMPARE(button.text(), QStringLiteral("&Print"));
        QVERIFY(prompt.messageTexts().first().startsWith(
            QLatin1String("      Print preview the current tariff section ?")));
        // The question defaults to Yes.
        QCOMPARE(prompt.log().front().message.defaultButton, DialogButton::Yes);

        button.click();
        QCOMPARE(previews, 2);
        // "Yes" previews section 4 alone, the index setCurrentSection supplies.
        QCOMPARE(headers, QStringList{QStringLiteral("Section 4")});

        QString dialogTitle;
        // The single shot runs inside the options dialog's modal loop: it records the title, then
        // closes the dialog so the click returns.
        QTimer::singleShot(0, [&dialogTitle] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                dialogTitle = modal->windowTitle();
                modal->close();
            }
        });
        // The button is shown so that the simulated mouse click reaches it.
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(dialogTitle, QStringLiteral("Tariffs sections - Printing options"));
        QCOMPARE(previews, 2);
        // The Ctrl+click asked no question and opened no preview, so the prompt log still holds
        // two entries.
        QCOMPARE(prompt.log().size(), size_t(2));
    }

    // The sample tariffs printed: every code, charge base and column title keeps each of its words whole
    // in its column, however long the other columns' texts are.
    void tariffsPrintKeepsWordsWhole()
    {
        for (const QString& name : {QStringLiteral("Port Access"), QStringLiteral("Agency")}) {
            const auto model = sampleSection(name);
            // More than five rows proves the sample file was read and the section found.
            QVERIFY(model->rowCount() > 5);
            const proforma::PrintOptions options = proforma::PrintOptions::tariffsDefaults();
            gui::TariffsSectionsPrinter printer({{model.get(), name}}, gui::TariffsPrintSettings{}, options);
            const QString path = m_dir.filePath(QStringLiteral("words.pdf"));
            auto device = pdfPrinter(path);
            QVERIFY(printer.renderTo(*device) >= 1);
            // The metrics use the printer as paint device, so widths are in device pixels, like
            // columnWidths.
            const QFontMetricsF metrics(gui::TPreviewPrinter::toFont(options.bodyFont), device.get());
            // The padding is converted from points to device pixels at the printer's resolution:
            // points / 72 * dots per inch.
            const double padding = gui::TariffsSectionsPrinter::CellPaddingPt / 72.0 * device->resolution();
            const std::vector<double> widths = printer.columnWidths(0);
            QCOMPARE(int(widths.size()), 10);
            // Each word of the header and of every cell must fit inside its column, less the
            // padding on both sides.
            for (int c = 0; c < 10; ++c) {
                QStringList texts{model->headerData(c, Qt::Horizontal).toString()};
                for (int r = 0; r < model->rowCount(); ++r)
                    texts << model->item(r, c)->text();
                for (const QString& text : texts) {
                    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                        QVERIFY2(metrics.horizontalAdvance(word) <= widths[size_t(c)] - 2 * padding,
                                 qPrintable(word));
                }
            }
            device.reset();
            // After the device is gone, the extracted text is split on whitespace. Finding these
            // tokens whole shows they were not broken across lines.
            const QStringList words = test::pdfText(path).split(QRegularExpression(QStringLiteral("\\s+")));
            QVERIFY(words.contains(name == QLatin1String("Agency") ? QStringLiteral("xAR11")
                                                                   : QStringLiteral("xPAR10")));
            QVERIFY(words.contains(QStringLiteral("15%appd")));
        }
    }

    // The preview of the tariffs, zoomed to the page width, opens on the top of the first page.
    void previewOpensOnTheTopOfTheFirstPage()
    {
        // Sixty rows give more than one page, so the preview can scroll.
        const auto model = sectionModel(QStringLiteral("P"), 60);
        gui::TariffsSectionsPrinter printer({{model.get(), QStringLiteral("Pilotage")}},
                                            gui::TariffsPrintSettings{},
                                            proforma::PrintOptions::tariffsDefaults());
        auto dialog = printer.layer().createPreview(nullptr);
        // The dialog starts at 900 by 600; the later resize to 1200 by 860 stands for maximising.
        dialog->resize(900, 600);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        QVERIFY(preview);
        QTRY_VERIFY(preview->pageCount() > 1);
        auto* view = preview->findChild<QGraphicsView*>();
        QVERIFY(view);
        // Waits until the view can scroll, that is, until the pages are laid out taller than the
        // viewport.
        QTRY_VERIFY(view->verticalScrollBar()->maximum() > 0);
        // Maximised, the page is fitted again to the new width.
        dialog->resize(1200, 860);
        // Waits until the view has taken the new width and fitted the page to it.
        QTRY_COMPARE(view->viewport()->width() > 900, true);
        // Lets the pending refit and scroll updates run before the position is read.
        QCoreApplication::processEvents();
        QCOMPARE(preview->currentPage(), 1);
        // The first page's top edge (at the scene's origin) is in view, near the top of the window.
        const int top = view->mapFromScene(QPointF(0, 0)).y();
        QVERIFY2(top >= 0 && top < view->viewport()->height() / 8, qPrintable(QString::number(top)));
    }

private:
    // Created with the test object; every PDF and INI file above goes here and is removed with it.
    QTemporaryDir m_dir;
};

TARVEX_GUI_TEST_MAIN(PrintLayerTest)

#include "PrintLayerTest.moc"
