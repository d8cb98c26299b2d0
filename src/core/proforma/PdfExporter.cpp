/*
 * Renders the proforma as a PDF with libharu. `toPdf` creates the document with a handler that
 * records the first error, and picks a standard bold and regular font pair from the export font's
 * name. It then drives a PageWriter that places the bold title, a blank line and each line
 * top-down at a fixed pitch, breaking pages at the bottom margin. The cost breakdown chart, laid
 * out with the PDF fonts' own widths, is drawn between lines at the proforma's chart position. The
 * document is saved to libharu's memory stream and copied out, and `write` sends those bytes to a
 * device.
 */
#include "PdfExporter.h"

#include "BreakdownFigure.h"

#include "common/Windows1252.h"

#include <QIODevice>

#include <hpdf.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tarvex::proforma {
namespace {

struct DocDeleter
{
    // Bound to a unique_ptr so the document is freed on every return from `toPdf`, including the
    // failing ones.
    void operator()(HPDF_Doc doc) const { HPDF_Free(doc); }
};
using DocHandle = std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, DocDeleter>;

// libharu reports errors through this handler and then returns an error code; the first one is kept.
struct ErrorState
{
    HPDF_STATUS code = HPDF_OK;
    HPDF_STATUS detail = HPDF_OK;
};

void onError(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* userData)
{
    auto* state = static_cast<ErrorState*>(userData);
    // Only the first error is kept, so the reported code is the cause rather than a follow-on
    // failure.
    if (state->code == HPDF_OK) {
        state->code = errorNo;
        state->detail = detailNo;
    }
}

// Writes the pages; stops at the first libharu error.
class PageWriter final
{
public:
    PageWriter(HPDF_Doc doc, const ErrorState& state, const ExportOptions& o, HPDF_Font bold,
               HPDF_Font regular)
        : m_doc(doc), m_state(state), m_options(o), m_bold(bold), m_regular(regular),
          m_pitch(PdfExporter::pitchOf(o.fontSize))
    {}

    bool newPage()
    {
        if (m_page)
            HPDF_Page_EndText(m_page);
        m_page = HPDF_AddPage(m_doc);
        if (!m_page)
            return false;
        HPDF_Page_SetWidth(m_page, PdfExporter::kPageWidth);
        HPDF_Page_SetHeight(m_page, PdfExporter::kPageHeight);
        HPDF_Page_BeginText(m_page);
        m_lineNumber = 0;
        // A new page has no font selected, so the next line must set one even if it uses the same
        // face.
        m_font = nullptr;
        return ok();
    }

    // Writes a text with its top at line `m_lineNumber` of the page.
    bool writeLine(const QString& text, bool boldFace)
    {
        HPDF_Font font = boldFace ? m_bold : m_regular;
        if (font != m_font) {
            HPDF_Page_SetFontAndSize(m_page, font, HPDF_REAL(m_options.fontSize));
            m_font = font;
        }
        const double top = m_options.topMarginPt + m_pitch * m_lineNumber;
        // Positions count from the top; PDF's from the bottom, at the baseline.
        const double ascent = HPDF_Font_GetAscent(font) * m_options.fontSize / 1000.0;
        // The fonts use WinAnsiEncoding, so text is passed as Windows-1252 bytes.
        const QByteArray bytes = Windows1252::encodePrintable(text);
        HPDF_Page_TextOut(m_page, HPDF_REAL(m_options.leftMarginPt),
                          HPDF_REAL(PdfExporter::kPageHeight - top - ascent), bytes.constData());
        ++m_lineNumber;
        return ok();
    }

    // True when line `m_lineNumber` would stand below the page's bottom limit.
    bool pageFull() const
    {
        // This uses the same top as writeLine, so a line moves to a new page only when its top
        // would fall below the bottom limit.
        return m_options.topMarginPt + m_pitch * m_lineNumber >
               PdfExporter::kPageHeight - m_options.bottomMarginPt;
    }

    // Draws a figure in the text's width from line `m_lineNumber` down, on a new page when it does not fit
    // below what this page holds; the next line comes under it.
    bool writeFigure(const BreakdownFigure& figure)
    {
        // A figure 100 points high at pitch 15 takes ceil(6.67) = 7 lines. A figure of no height
        // still takes one line.
        const int lines = std::max(1, int(std::ceil(figure.height / m_pitch)));
        // At the top of a page the figure is drawn even when it is taller than the page, since a
        // new page would give it no more room.
        if (m_lineNumber > 0 && m_options.topMarginPt + m_pitch * (m_lineNumber + lines) >
                                    PdfExporter::kPageHeight - m_options.bottomMarginPt) {
            if (!newPage())
                return false;
        }
        const double top = m_options.topMarginPt + m_pitch * m_lineNumber;
        const double left = m_options.leftMarginPt;
        // PDF does not allow path drawing inside a text object. So the text object is closed for
        // the boxes and reopened for the labels.
        HPDF_Page_EndText(m_page);
        for (const BreakdownFigure::Box& box : figure.boxes) {
            HPDF_Page_SetRGBFill(m_page, HPDF_REAL(((box.rgb >> 16) & 0xff) / 255.0),
                                 HPDF_REAL(((box.rgb >> 8) & 0xff) / 255.0),
                                 HPDF_REAL((box.rgb & 0xff) / 255.0));
            // PDF rectangles start at their bottom-left corner, so the box's height is subtracted
            // as well as its top offset.
            HPDF_Page_Rectangle(m_page, HPDF_REAL(left + box.x),
                                HPDF_REAL(PdfExporter::kPageHeight - top - box.y - box.height),
                                HPDF_REAL(box.width), HPDF_REAL(box.height));
            HPDF_Page_Fill(m_page);
        }
        // The fill goes back to black so the labels and later lines are not drawn in the last
        // box's colour.
        HPDF_Page_SetRGBFill(m_page, 0, 0, 0);
        HPDF_Page_BeginText(m_page);
        m_font = nullptr;
        for (const BreakdownFigure::Text& text : figure.texts) {
            HPDF_Font font = text.bold ? m_bold : m_regular;
            if (font != m_font) {
                HPDF_Page_SetFontAndSize(m_page, font, HPDF_REAL(figure.fontSize));
                m_font = font;
            }
            const QByteArray bytes = Windows1252::encodePrintable(text.text);
            HPDF_Page_TextOut(m_page, HPDF_REAL(left + text.x),
                              HPDF_REAL(PdfExporter::kPageHeight - top - text.baseline), bytes.constData());
        }
        // The lines after it set their font afresh.
        m_font = nullptr;
        m_lineNumber += lines;
        return ok();
    }

    // The width of a text in points at the export size.
    double textWidth(const QString& text, bool boldFace) const
    {
        const QByteArray bytes = Windows1252::encodePrintable(text);
        const HPDF_TextWidth width = HPDF_Font_TextWidth(
            boldFace ? m_bold : m_regular, reinterpret_cast<const HPDF_BYTE*>(bytes.constData()),
            HPDF_UINT(bytes.size()));
        // libharu widths are in thousandths of the font size: a width of 2500 at 10 points is 25
        // points.
        return width.width * m_options.fontSize / 1000.0;
    }

    void finish()
    {
        if (m_page)
            HPDF_Page_EndText(m_page);
    }

    bool ok() const { return m_state.code == HPDF_OK; }

private:
    HPDF_Doc m_doc;
    // Refers to the state that `onError` writes, so `ok` sees errors raised by any libharu call.
    const ErrorState& m_state;
    const ExportOptions& m_options;
    HPDF_Font m_bold;
    HPDF_Font m_regular;
    HPDF_Font m_font = nullptr;
    HPDF_Page m_page = nullptr;
    int m_pitch;
    int m_lineNumber = 0;
};

void setInfo(HPDF_Doc doc, const ExportOptions& o)
{
    const QByteArray author = Windows1252::encodePrintable(o.author);
    const QByteArray subject = Windows1252::encodePrintable(o.subject);
    // The author text fills the author, creator and producer entries, and the subject also serves
    // as the title.
    HPDF_SetInfoAttr(doc, HPDF_INFO_AUTHOR, author.constData());
    HPDF_SetInfoAttr(doc, HPDF_INFO_CREATOR, author.constData());
    HPDF_SetInfoAttr(doc, HPDF_INFO_PRODUCER, author.constData());
    HPDF_SetInfoAttr(doc, HPDF_INFO_SUBJECT, subject.constData());
    HPDF_SetInfoAttr(doc, HPDF_INFO_TITLE, subject.constData());
}

QString errorText(const ErrorState& state)
{
    // Shows the code in upper-case hexadecimal and the detail in decimal.
    return QStringLiteral("PDF writer error 0x%1 (detail %2)")
        .arg(QString::number(state.code, 16).toUpper())
        .arg(state.detail);
}

} // namespace

PdfExporter::Family PdfExporter::familyOf(const QString& fontName)
{
    Family family = Family::Helvetica;
    // The checks run in order and the last match wins. So "Courier New" gives Courier, and a name
    // matching none stays Helvetica.
    if (fontName.contains(QLatin1String("Arial")))
        family = Family::Helvetica;
    if (fontName.contains(QLatin1String("Times")))
        family = Family::Times;
    if (fontName.contains(QLatin1String("Courier")))
        family = Family::Courier;
    return family;
}

QByteArray PdfExporter::regularFontName(Family family)
{
    switch (family) {
    case Family::Times:
        return "Times-Roman";
    case Family::Courier:
        return "Courier";
    case Family::Helvetica:
        break;
    }
    return "Helvetica";
}

QByteArray PdfExporter::boldFontName(Family family)
{
    switch (family) {
    case Family::Times:
        return "Times-Bold";
    case Family::Courier:
        return "Courier-Bold";
    case Family::Helvetica:
        break;
    }
    return "Helvetica-Bold";
}

int PdfExporter::pitchOf(int fontSize)
{
    // Halves are rounded away from zero: 10 gives 15, and 11 gives 17 (from 16.5).
    return int(std::lround(fontSize * 1.5));
}

QString PdfExporter::fileNameFor(const QString& profileName)
{
    QString name = profileName.trimmed();
    for (QChar& c : name) {
        // Control characters and the listed characters become "_". So "Aegean/Star" gives
        // "Aegean_Star.pdf", and an empty or blank name gives "Proforma.pdf".
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    if (name.isEmpty())
        name = QStringLiteral("Proforma");
    return name + QStringLiteral(".pdf");
}

Result<QByteArray> PdfExporter::toPdf(const Proforma& proforma, const ExportOptions& options)
{
    ErrorState state;
    DocHandle doc(HPDF_New(&onError, &state));
    if (!doc)
        return Result<QByteArray>::failure(QStringLiteral("Cannot create the PDF document"));
    ExportOptions o = options;
    // A size of 0 or less becomes 1, and one above 300 becomes 300. Only the local copy of the
    // options changes.
    o.fontSize = qBound(1, o.fontSize, 300);
    HPDF_SetCompressionMode(doc.get(), HPDF_COMP_ALL);
    setInfo(doc.get(), o);
    const Family family = familyOf(o.fontName);
    HPDF_Font bold = HPDF_GetFont(doc.get(), boldFontName(family).constData(), "WinAnsiEncoding");
    HPDF_Font regular = HPDF_GetFont(doc.get(), regularFontName(family).constData(), "WinAnsiEncoding");

    PageWriter pages(doc.get(), state, o, bold, regular);
    // The chain stops at the first failing step. The title is written in bold, followed by a blank
    // bold line.
    bool fine = pages.ok() && pages.newPage() && pages.writeLine(proforma.title, true) &&
                pages.writeLine(QStringLiteral(" "), true);
    BreakdownFigure chart;
    if (proforma.hasChart()) {
        // The chart is laid out in the text width between the margins and measured with the
        // document's real fonts, so the labels' widths match what is drawn.
        chart = BreakdownFigure::layout(
            proforma, kPageWidth - o.leftMarginPt - o.rightMarginPt, o.fontSize,
            [&pages](const QString& text, bool boldFace) { return pages.textWidth(text, boldFace); });
    }
    qsizetype index = 0;
    for (const ProformaLine& line : proforma.lines()) {
        // The chart goes before the line whose index equals `chartAt`, and only while no earlier
        // step has failed.
        if (fine && !chart.isEmpty() && index == proforma.chartAt)
            fine = pages.writeFigure(chart);
        if (!fine)
            break;
        // This check runs before each line, so a page keeps taking lines until the next top would
        // pass the bottom limit.
        if (pages.pageFull())
            fine = pages.newPage();
        fine = fine && pages.writeLine(line.text, false);
        ++index;
    }
    // A chart position at or past the last line draws the chart after all lines.
    if (fine && !chart.isEmpty() && proforma.chartAt >= proforma.size())
        fine = pages.writeFigure(chart);
    // Called on failure too, so the open text object is closed before the document is freed.
    pages.finish();
    if (fine && HPDF_SaveToStream(doc.get()) == HPDF_OK) {
        // The buffer is sized from the stream, then cut to the count actually read.
        QByteArray bytes(qsizetype(HPDF_GetStreamSize(doc.get())), Qt::Uninitialized);
        HPDF_UINT32 size = HPDF_UINT32(bytes.size());
        if (HPDF_ReadFromStream(doc.get(), reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size) != HPDF_OK &&
            state.code == HPDF_STREAM_EOF)
            state.code = HPDF_OK; // reading the whole stream ends with "end of stream"
        if (state.code == HPDF_OK) {
            bytes.truncate(size);
            return bytes;
        }
    }
    return Result<QByteArray>::failure(errorText(state));
}

Result<void> PdfExporter::write(const Proforma& proforma, const ExportOptions& options, QIODevice& device)
{
    const Result<QByteArray> bytes = toPdf(proforma, options);
    if (!bytes)
        return bytes.error();
    // A failed rendering passes its own error through. A short write is reported with the device's
    // error string.
    if (device.write(*bytes) != bytes->size())
        return Result<void>::failure(device.errorString());
    return {};
}

} // namespace tarvex::proforma
