#include "VarianceExporter.h"

#include "Cents.h"

#include "common/AtomicFileWriter.h"
#include "common/NumberText.h"
#include "proforma/ExportOptions.h"
#include "proforma/PdfExporter.h"

namespace tarvex::history {
namespace {

const QString title = QStringLiteral("Variance report");

QString percentText(const VarianceFigures& f)
{
    return f.percent ? NumberText::fixed(*f.percent, 2) : QStringLiteral("-");
}

// The lines of one section, in the report's order.
std::vector<const VarianceReport::Line*> linesOf(const VarianceReport& report, int section)
{
    std::vector<const VarianceReport::Line*> lines;
    for (const VarianceReport::Line& line : report.lines) {
        if (line.line.section == section)
            lines.push_back(&line);
    }
    return lines;
}

QStringList headingLines(const VarianceReport& report)
{
    QStringList out;
    out << title + QStringLiteral(" of issued proforma ") + QString::number(report.id) +
               (report.closed ? QStringLiteral(" (final D/A closed)") : QString());
    out << QStringLiteral("Vessel: ") + report.vessel;
    out << QStringLiteral("Call: ") + report.callPeriod;
    out << QStringLiteral("Currency: ") + report.currency;
    out << QStringLiteral("Marked (*): a difference of more than ") + NumberText::general(report.thresholdPercent) +
               QStringLiteral(" %");
    return out;
}

// The totals again in the second currency at the locked rate, when there is one.
QStringList secondCurrencyLines(const VarianceReport& report)
{
    if (!report.secondCurrency)
        return {};
    const SecondCurrency& second = *report.secondCurrency;
    const auto in = [&second](qint64 cents) {
        const auto converted = Cents::convert(cents, second.rate);
        return converted ? Cents::text(*converted) : QStringLiteral("-");
    };
    return {QStringLiteral("Total in ") + second.name + QStringLiteral(" at the locked rate ") + second.rate +
            QStringLiteral(": proforma ") + in(report.total.proformaCents) + QStringLiteral(", final ") +
            in(report.total.finalCents) + QStringLiteral(", difference ") + in(report.total.differenceCents)};
}

QString textRow(bool flagged, const QString& code, const QString& description, const VarianceFigures& f,
                const QString& remark)
{
    QString row = (flagged ? QStringLiteral("* ") : QStringLiteral("  ")) + code.leftJustified(10) +
                  QLatin1Char(' ') + description.leftJustified(32, QLatin1Char(' '), true) +
                  Cents::text(f.proformaCents).rightJustified(15) + Cents::text(f.finalCents).rightJustified(15) +
                  Cents::text(f.differenceCents).rightJustified(15) + percentText(f).rightJustified(10);
    if (!remark.isEmpty())
        row += QStringLiteral("  ") + remark;
    return row;
}

QStringList textLines(const VarianceReport& report)
{
    QStringList out = headingLines(report);
    out << QString();
    out << QStringLiteral("  ") + QStringLiteral("Code").leftJustified(10) + QLatin1Char(' ') +
               QStringLiteral("Description").leftJustified(32) + QStringLiteral("Proforma").rightJustified(15) +
               QStringLiteral("Final").rightJustified(15) + QStringLiteral("Difference").rightJustified(15) +
               QStringLiteral("%").rightJustified(10);
    for (const VarianceReport::Section& section : report.sections) {
        out << QString() << QStringLiteral("  ") + section.name;
        for (const VarianceReport::Line* line : linesOf(report, section.section)) {
            const QString description =
                line->line.added ? QStringLiteral("(added) ") + line->line.description : line->line.description;
            out << textRow(line->figures.flagged, line->line.code, description, line->figures,
                           line->line.remark);
        }
        out << textRow(section.figures.flagged, QString(), QStringLiteral("Total ") + section.name,
                       section.figures, QString());
    }
    out << QString() << textRow(report.total.flagged, QString(), QStringLiteral("Total"), report.total, QString());
    out << secondCurrencyLines(report);
    return out;
}

QString cell(const QString& text)
{
    return text.toHtmlEscaped();
}

QString htmlRow(const QString& rowClass, const QString& code, const QString& description,
                const VarianceFigures& f, const QString& remark)
{
    QString classes = rowClass;
    if (f.flagged)
        classes += QStringLiteral(" over");
    return QStringLiteral("<tr class=\"") + classes.trimmed() + QStringLiteral("\"><td>") + cell(code) +
           QStringLiteral("</td><td>") + cell(description) + QStringLiteral("</td><td class=\"n\">") +
           Cents::text(f.proformaCents) + QStringLiteral("</td><td class=\"n\">") + Cents::text(f.finalCents) +
           QStringLiteral("</td><td class=\"n\">") + Cents::text(f.differenceCents) +
           QStringLiteral("</td><td class=\"n\">") + percentText(f) + QStringLiteral("</td><td>") + cell(remark) +
           QStringLiteral("</td></tr>\n");
}

QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString csvRow(const QString& kind, const QString& section, const QString& code, const QString& description,
               const VarianceFigures& f, const QString& remark)
{
    const QStringList fields{kind,
                             section,
                             code,
                             description,
                             Cents::text(f.proformaCents),
                             Cents::text(f.finalCents),
                             Cents::text(f.differenceCents),
                             f.percent ? NumberText::fixed(*f.percent, 2) : QString(),
                             f.flagged ? QStringLiteral("1") : QStringLiteral("0"),
                             remark};
    QStringList quoted;
    for (const QString& field : fields)
        quoted << csvField(field);
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

bool VarianceExporter::formatFromName(const QString& name, Format* format)
{
    const QString n = name.trimmed().toLower();
    const std::pair<const char*, Format> names[] = {
        {"txt", Format::Txt}, {"html", Format::Html}, {"csv", Format::Csv}, {"pdf", Format::Pdf}};
    for (const auto& [text, value] : names) {
        if (n == QLatin1String(text)) {
            *format = value;
            return true;
        }
    }
    return false;
}

QString VarianceExporter::text(const VarianceReport& report)
{
    return textLines(report).join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QByteArray VarianceExporter::html(const VarianceReport& report)
{
    QString h = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><title>") + title +
                QStringLiteral("</title>\n<style>table{border-collapse:collapse}td,th{padding:2px 8px}"
                               "td.n{text-align:right}tr.over td{color:#c00000;font-weight:bold}"
                               "tr.section td{font-weight:bold;background:#eeeeee}tr.total td{font-weight:bold}"
                               "</style></head><body>\n");
    for (const QString& line : headingLines(report))
        h += QStringLiteral("<p>") + cell(line) + QStringLiteral("</p>\n");
    h += QStringLiteral("<table>\n<tr><th>Code</th><th>Description</th><th>Proforma</th><th>Final</th>"
                        "<th>Difference</th><th>%</th><th>Remark</th></tr>\n");
    for (const VarianceReport::Section& section : report.sections) {
        for (const VarianceReport::Line* line : linesOf(report, section.section)) {
            const QString description =
                line->line.added ? QStringLiteral("(added) ") + line->line.description : line->line.description;
            h += htmlRow(QString(), line->line.code, description, line->figures, line->line.remark);
        }
        h += htmlRow(QStringLiteral("section"), QString(), QStringLiteral("Total ") + section.name,
                     section.figures, QString());
    }
    h += htmlRow(QStringLiteral("total"), QString(), QStringLiteral("Total"), report.total, QString());
    h += QStringLiteral("</table>\n");
    for (const QString& line : secondCurrencyLines(report))
        h += QStringLiteral("<p>") + cell(line) + QStringLiteral("</p>\n");
    h += QStringLiteral("</body></html>\n");
    return h.toUtf8();
}

QByteArray VarianceExporter::csv(const VarianceReport& report)
{
    QString c = QStringLiteral("kind,section,code,description,proforma,final,difference,percent,marked,remark\r\n");
    for (const VarianceReport::Line& line : report.lines)
        c += csvRow(line.line.added ? QStringLiteral("added") : QStringLiteral("line"),
                    VarianceReport::sectionName(line.line.section), line.line.code, line.line.description,
                    line.figures, line.line.remark);
    for (const VarianceReport::Section& section : report.sections)
        c += csvRow(QStringLiteral("section"), section.name, QString(), QString(), section.figures, QString());
    c += csvRow(QStringLiteral("total"), QString(), QString(), QString(), report.total, QString());
    return c.toUtf8();
}

QByteArray VarianceExporter::pdf(const VarianceReport& report, QString* error)
{
    proforma::Proforma sheet;
    sheet.title = title;
    sheet.vesselName = report.vessel;
    for (const QString& line : textLines(report))
        sheet.append(proforma::LineKind::Item, line);
    proforma::ExportOptions options;
    // Fixed columns need a fixed-pitch face; at 7 points a line of the report fits the A4 width.
    options.fontName = QStringLiteral("Courier New");
    options.fontSize = 7;
    options.leftMarginPt = 36;
    options.headerText = title;
    options.columnCaption = title;
    options.htmlTitle = title;
    options.subject = title;
    return proforma::PdfExporter::toPdf(sheet, options, error);
}

QByteArray VarianceExporter::bytes(Format format, const VarianceReport& report, QString* error)
{
    switch (format) {
    case Format::Txt:
        return text(report).toUtf8();
    case Format::Html:
        return html(report);
    case Format::Csv:
        return csv(report);
    case Format::Pdf:
        return pdf(report, error);
    }
    return {};
}

bool VarianceExporter::writeFile(Format format, const VarianceReport& report, const QString& path,
                                 QString* error)
{
    const QByteArray data = bytes(format, report, error);
    if (data.isEmpty())
        return false;
    return AtomicFileWriter::write(path, data, error);
}

} // namespace tarvex::history
