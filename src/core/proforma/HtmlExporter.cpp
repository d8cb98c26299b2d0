#include "HtmlExporter.h"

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
    auto pt = [](int twips) -> QString {
        return QString::number(twips / 20.0, 'f', 2) + QStringLiteral("pt");
    };
    return QStringLiteral("@page Section1 { size: 595.3pt 841.9pt; margin: ") + pt(101) + QLatin1Char(' ') +
           pt(562) + QLatin1Char(' ') + pt(101) + QLatin1Char(' ') + pt(461) +
           QStringLiteral("; }\ndiv.Section1 { page: Section1; }\n");
}

QString head(const ExportOptions& o, HtmlExporter::Flavour flavour)
{
    QString h;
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
    if (flavour == HtmlExporter::Flavour::Word)
        return QStringLiteral("<font face=\"") + o.fontName + QStringLiteral("\" color=\"") + colour +
               QStringLiteral("\">");
    return QStringLiteral("<font face=\"Arial,Helvetica\" size=\"") +
           QString::number(ExportOptions::htmlFontSize(o.fontSize)) + QStringLiteral("\" color=\"") + colour +
           QStringLiteral("\">");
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
    if (!o.headerText.isEmpty())
        h += QStringLiteral("<p><b>") + fontOpen(o, flavour, kBlack) + escapeLine(o.headerText) +
             QStringLiteral("</font></b></p>\n");
    h += QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\" "
                        "bgcolor=\"#FFFFFF\">\n<tr><th align=\"left\" bgcolor=\"") +
         kHeaderColour + QStringLiteral("\"><b>") + fontOpen(o, flavour, QLatin1String(kWhite)) +
         escapeLine(o.columnCaption) + QStringLiteral("</font></b></th></tr>\n");
    // Word processors give each cell's text paragraph spacing unless told otherwise: one line a row.
    const bool word = flavour == Flavour::Word;
    const QLatin1String cellOpen(word ? "<td><p style=\"margin-top:0pt;margin-bottom:0pt\">" : "<td>");
    const QLatin1String cellClose(word ? "</font></p></td></tr>\n" : "</font></td></tr>\n");
    for (const ProformaLine& line : proforma.lines()) {
        h += QStringLiteral("<tr bgcolor=\"#FFFFFF\">") + cellOpen + fontOpen(o, flavour, kBlack) +
             escapeLine(line.text) + cellClose;
    }
    h += QStringLiteral("</table>\n");
    if (!o.footerText.isEmpty())
        h += QStringLiteral("<p>") + fontOpen(o, flavour, kBlack) + escapeLine(o.footerText) +
             QStringLiteral("</font></p>\n");
    if (flavour == Flavour::Word)
        h += QStringLiteral("</div>\n");
    h += QStringLiteral("</body>\n</html>\n");
    return h.toUtf8();
}

bool HtmlExporter::write(const Proforma& proforma, const ExportOptions& options, Flavour flavour,
                         QIODevice& device, QString* error)
{
    const QByteArray bytes = toHtml(proforma, options, flavour);
    if (device.write(bytes) != bytes.size()) {
        if (error)
            *error = device.errorString();
        return false;
    }
    return true;
}

} // namespace tarvex::proforma
