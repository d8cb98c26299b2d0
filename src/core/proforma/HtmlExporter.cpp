/*
 * Builds the proforma's HTML document as one string and writes it to a device. `head` opens the
 * page for the chosen flavour. `toHtml` adds the body, the optional header paragraph, the
 * captioned one-column table of lines and the footer. The title, header, caption, lines, footer
 * and chart labels all pass through `escapeLine`, and `fontOpen` supplies each text's font markup.
 * Only the web page gets the cost breakdown chart, an inline SVG row placed at the proforma's
 * chart position.
 */
#include "HtmlExporter.h"

#include "BreakdownFigure.h"

#include <QIODevice>

namespace tarvex::proforma {
namespace {

const QLatin1String kHeaderColour("#996633"); // the colour value 3368601: red 0x99, green 0x66, blue 0x33
const QLatin1String kWhite("#FFFFFF");
const QLatin1String kBlack("#000000");

// The page margins of the Word document, in twentieths of a point: top 101, bottom 101, left 461,
// right 562.
QString wordPageStyle()
{
    // Converts twips to points with two decimals: 101 gives "5.05pt", 562 gives "28.10pt" and 461
    // gives "23.05pt".
    auto pt = [](int twips) -> QString {
        return QString::number(twips / 20.0, 'f', 2) + QStringLiteral("pt");
    };
    // CSS lists margins as top, right, bottom, left, so 562 is the right margin and 461 the left.
    // The size is an A4 page in points.
    return QStringLiteral("@page Section1 { size: 595.3pt 841.9pt; margin: ") + pt(101) + QLatin1Char(' ') +
           pt(562) + QLatin1Char(' ') + pt(101) + QLatin1Char(' ') + pt(461) +
           QStringLiteral("; }\ndiv.Section1 { page: Section1; }\n");
}

QString head(const ExportOptions& o, HtmlExporter::Flavour flavour)
{
    QString h;
    // Word gets the Office namespaces and Word's ProgId so it opens the file as a document. The
    // web page gets a doctype and the XHTML namespace instead.
    if (flavour == HtmlExporter::Flavour::Word) {
        h += QStringLiteral("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                            "xmlns:w=\"urn:schemas-microsoft-com:office:word\" "
                            "xmlns=\"http://www.w3.org/TR/REC-html40\">\n<head>\n"
                            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/>\n"
                            "<meta name=\"ProgId\" content=\"Word.Document\"/>\n");
    } else {
        h += QStringLiteral("<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
                            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/>\n");
    }
    h += QStringLiteral("<title>") + HtmlExporter::escapeLine(o.htmlTitle) + QStringLiteral("</title>\n");
    // Only Word gets a style block. The web page sets its font through `fontOpen` in each cell.
    if (flavour == HtmlExporter::Flavour::Word) {
        const QString font = QStringLiteral("font-family: '") + o.fontName +
                             QStringLiteral("'; font-size: ") + QString::number(o.fontSize) +
                             QStringLiteral("pt;");
        h += QStringLiteral("<style>\n") + wordPageStyle() + QStringLiteral("body, td, th, p { ") + font +
             QStringLiteral(" }\n</style>\n");
    }
    return h + QStringLiteral("</head>\n");
}

QString fontOpen(const ExportOptions& o, HtmlExporter::Flavour flavour, QLatin1String colour)
{
    // Word uses the export font's name here. Its size comes from the style block in the head.
    if (flavour == HtmlExporter::Flavour::Word)
        return QStringLiteral("<font face=\"") + o.fontName + QStringLiteral("\" color=\"") + colour +
               QStringLiteral("\">");
    // The web page uses a fixed family list and an HTML size of 1 to 3 derived from the export
    // size; for example, 11 points gives size 2.
    return QStringLiteral("<font face=\"Arial,Helvetica\" size=\"") +
           QString::number(ExportOptions::htmlFontSize(o.fontSize)) + QStringLiteral("\" color=\"") + colour +
           QStringLiteral("\">");
}

QString svgNumber(double value)
{
    return QString::number(value, 'f', 1);
}

QString svgColour(quint32 rgb)
{
    // The colour is zero-padded to six hex digits: 0x3366 gives "#003366".
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

// The cost breakdown chart as an inline SVG picture, its texts in the export font's size.
QString chartRow(const Proforma& proforma, const ExportOptions& o)
{
    // At 96 pixels to 72 points, 12 points give 16 pixels.
    const double size = o.fontSize * 4.0 / 3.0; // points as pixels
    const double width = 640;
    const BreakdownFigure figure =
        BreakdownFigure::layout(proforma, width, size, [size](const QString& text, bool bold) {
            return BreakdownFigure::roughWidth(text, size, bold);
        });
    // An empty figure yields no row at all, so nothing is inserted into the table.
    if (figure.isEmpty())
        return {};
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"breakdown\" width=\"") +
                  svgNumber(width) + QStringLiteral("\" height=\"") + svgNumber(figure.height) +
                  QStringLiteral("\" viewBox=\"0 0 ") + svgNumber(width) + QLatin1Char(' ') +
                  svgNumber(figure.height) +
                  QStringLiteral("\" font-family=\"Arial,Helvetica,sans-serif\" "
                                 "font-size=\"") +
                  svgNumber(size) + QStringLiteral("\">\n<title>") +
                  HtmlExporter::escapeLine(proforma.chartTitle) + QStringLiteral("</title>\n");
    for (const BreakdownFigure::Box& box : figure.boxes) {
        svg += QStringLiteral("<rect x=\"") + svgNumber(box.x) + QStringLiteral("\" y=\"") +
               svgNumber(box.y) + QStringLiteral("\" width=\"") + svgNumber(box.width) +
               QStringLiteral("\" height=\"") + svgNumber(box.height) + QStringLiteral("\" fill=\"") +
               svgColour(box.rgb) + QStringLiteral("\"/>\n");
    }
    for (const BreakdownFigure::Text& text : figure.texts) {
        svg += QStringLiteral("<text x=\"") + svgNumber(text.x) + QStringLiteral("\" y=\"") +
               svgNumber(text.baseline) +
               (text.bold ? QStringLiteral("\" font-weight=\"bold\">") : QStringLiteral("\">")) +
               HtmlExporter::escapeLine(text.text) + QStringLiteral("</text>\n");
    }
    svg += QStringLiteral("</svg>");
    return QStringLiteral("<tr bgcolor=\"#FFFFFF\"><td>") + svg + QStringLiteral("</td></tr>\n");
}

} // namespace

QString HtmlExporter::escapeLine(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("&#160;");
    QString out;
    out.reserve(text.size() + 16);
    bool previousBlank = true; // a blank at the start is kept too
    for (const QChar c : text) {
        // Tabs count as blanks. Tracing "  a  b": the two leading blanks give two "&#160;", then
        // "a", then " " and "&#160;", then "b".
        const bool blank = c == QLatin1Char(' ') || c == QLatin1Char('\t');
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else if (c == QLatin1Char('"'))
            out += QStringLiteral("&quot;");
        else if (blank && previousBlank)
            out += QStringLiteral("&#160;");
        else if (blank)
            out += QLatin1Char(' ');
        else if (c.unicode() < 0x20)
            out += QLatin1Char(' ');
        else
            out += c;
        previousBlank = blank;
    }
    return out;
}

QByteArray HtmlExporter::toHtml(const Proforma& proforma, const ExportOptions& o, Flavour flavour)
{
    QString h = head(o, flavour);
    h += QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#FF0000\" vlink=\"#00FFFF\" "
                        "alink=\"#0000FF\">\n");
    if (flavour == Flavour::Word)
        h += QStringLiteral("<div class=\"Section1\">\n");
    // An empty header or footer text leaves its paragraph out entirely.
    if (!o.headerText.isEmpty())
        h += QStringLiteral("<p><b>") + fontOpen(o, flavour, kBlack) + escapeLine(o.headerText) +
             QStringLiteral("</font></b></p>\n");
    h += QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\" "
                        "bgcolor=\"#FFFFFF\">\n<tr><th align=\"left\" bgcolor=\"") +
         kHeaderColour + QStringLiteral("\"><b>") + fontOpen(o, flavour, QLatin1String(kWhite)) +
         escapeLine(o.columnCaption) + QStringLiteral("</font></b></th></tr>\n");
    // Word processors give each cell's text paragraph spacing unless told otherwise: one line a row.
    const bool word = flavour == Flavour::Word;
    // Each cellOpen is followed by fontOpen, and cellClose closes the font, the cell and the row
    // in that order.
    const QLatin1String cellOpen(word ? "<td><p style=\"margin-top:0pt;margin-bottom:0pt\">" : "<td>");
    const QLatin1String cellClose(word ? "</font></p></td></tr>\n" : "</font></td></tr>\n");
    // The chart is a picture of the web page; a word processor reads no SVG.
    const QString chart = flavour == Flavour::WebPage ? chartRow(proforma, o) : QString();
    // The chart goes before the line whose index equals `chartAt`. With chartAt 2, it stands
    // between the second and third lines.
    qsizetype index = 0;
    for (const ProformaLine& line : proforma.lines()) {
        if (index++ == proforma.chartAt)
            h += chart;
        h += QStringLiteral("<tr bgcolor=\"#FFFFFF\">") + cellOpen + fontOpen(o, flavour, kBlack) +
             escapeLine(line.text) + cellClose;
    }
    // A chart position at or past the last line puts the chart after all lines. For Word `chart`
    // is empty, so these insertions add nothing.
    if (proforma.chartAt >= proforma.size())
        h += chart;
    h += QStringLiteral("</table>\n");
    if (!o.footerText.isEmpty())
        h += QStringLiteral("<p>") + fontOpen(o, flavour, kBlack) + escapeLine(o.footerText) +
             QStringLiteral("</font></p>\n");
    if (flavour == Flavour::Word)
        h += QStringLiteral("</div>\n");
    h += QStringLiteral("</body>\n</html>\n");
    return h.toUtf8();
}

Result<void> HtmlExporter::write(const Proforma& proforma, const ExportOptions& options, Flavour flavour,
                                 QIODevice& device)
{
    const QByteArray bytes = toHtml(proforma, options, flavour);
    // A short write counts as a failure and is reported with the device's error string.
    if (device.write(bytes) != bytes.size())
        return Result<void>::failure(device.errorString());
    return {};
}

} // namespace tarvex::proforma
