/*
 * Turns a computed variance report into TXT, HTML, CSV or PDF bytes. rowsOf flattens the report
 * into one list of Row values: each section's lines, then its total and pending rows, and finally
 * the overall total, pending and quoted rows. Every format walks that same list. The text and HTML
 * writers go in order and print a heading before each section, while the CSV writer makes three
 * passes by kind. The PDF is the text lines laid onto a proforma sheet and passed to the proforma
 * PDF writer, and writeFile hands any format's bytes to writeReportFile.
 */
#include "VarianceExporter.h"

#include "ReportFile.h"

#include "common/Money.h"
#include "common/NumberText.h"
#include "proforma/ExportOptions.h"
#include "proforma/PdfExporter.h"

#include <algorithm>
#include <optional>

namespace tarvex::history {
namespace {

const QString title = QStringLiteral("Variance report");
// Serves both as the CSV kind of a pending line and as the text in its final column. finalText
// recognises pending lines by comparing the kind with this string, so rowsOf's "pending" kind must
// stay equal to it.
const QString pendingText = QStringLiteral("pending");

// One row of the report, whatever the format: a line, a section's total, the pending lines of a section,
// the total, the pending lines of the whole and the total quoted.
struct Row
{
    QString kind; // the CSV's kind: "line", "added", "pending", "section", "section pending", "total", ...
    // The row's class in the HTML: "pending", "section" or "total", and empty on entered lines.
    // htmlRow appends "over" for flagged rows.
    QString htmlClass;
    QString section;
    QString code;
    QString description;
    QString csvDescription; // a line's description without "(added)"; nothing on the rows of totals
    QString remark;
    qint64 proformaCents = 0;
    std::optional<qint64> finalCents; // absent: pending, or a row of proforma amounts only
    std::optional<double> percent;
    // Taken from the figures' flag. It prints "* " in the text, adds the "over" class in HTML and
    // writes 1 in the CSV's marked column.
    bool flagged = false;

    // Final minus proforma, or absent when there is no final; proforma 10000 and final 12500 give
    // 2500. Pending rows and the quoted row never get a final, so their difference cell stays
    // empty.
    std::optional<qint64> differenceCents() const
    {
        if (!finalCents)
            return std::nullopt;
        return *finalCents - proformaCents;
    }
};

QString percentText(const std::optional<double>& percent)
{
    return percent ? NumberText::fixed(*percent, 2) : QString();
}

QString centsText(const std::optional<qint64>& cents)
{
    return cents ? Money(*cents).text() : QString();
}

// The figures of a row in the second currency at the locked rate: proforma, final and their difference
// (the difference of the converted amounts, so the row adds up as printed); empty without one.
QStringList secondAmounts(const VarianceReport& report, const Row& row)
{
    if (!report.secondCurrency)
        return {};
    const Rate& rate = report.secondCurrency->rate();
    const std::optional<Money> proforma = Money(row.proformaCents).times(rate);
    // Proforma, final and difference cells in that order. A conversion that yields nothing leaves
    // its cell empty, and without a final only the proforma cell is filled.
    QStringList amounts{proforma ? proforma->text() : QString(), QString(), QString()};
    if (!row.finalCents)
        return amounts;
    if (const std::optional<Money> final = Money(*row.finalCents).times(rate)) {
        amounts[1] = final->text();
        if (proforma)
            amounts[2] = (*final - *proforma).text();
    }
    return amounts;
}

// Copies a set of figures onto a row with no code and no section; callers set the section
// themselves. csvDescription stays empty, so the CSV's description column is blank on total rows.
Row figuresRow(const QString& kind, const QString& htmlClass, const QString& description,
               const VarianceFigures& f)
{
    Row row;
    row.kind = kind;
    row.htmlClass = htmlClass;
    row.description = description;
    row.proformaCents = f.proformaCents;
    row.finalCents = f.finalCents;
    row.percent = f.percent;
    row.flagged = f.flagged;
    return row;
}

// The pending lines of a section (the section named) or of the whole, with their proforma amount.
Row pendingRow(const QString& kind, const QString& section, const VarianceFigures& f)
{
    Row row;
    row.kind = kind;
    row.htmlClass = QStringLiteral("pending");
    row.section = section;
    // Pluralised by count: 1 gives "Pending: 1 line", 3 gives "Pending: 3 lines".
    row.description = QStringLiteral("Pending: %1 line%2")
                          .arg(f.pendingLines)
                          .arg(f.pendingLines == 1 ? QString() : QStringLiteral("s"));
    row.csvDescription = row.description;
    // The amount still awaiting a final sits in the proforma column. finalCents stays absent, so
    // the final, difference and percentage cells print empty.
    row.proformaCents = f.pendingProformaCents;
    return row;
}

std::vector<Row> rowsOf(const VarianceReport& report)
{
    std::vector<Row> rows;
    // Sections come in the report's order, and each section's lines in the order of report.lines.
    // A line therefore lands under its own section even when lines of different sections are
    // interleaved.
    for (const VarianceReport::Section& section : report.sections) {
        for (const VarianceReport::Line& line : report.lines) {
            if (line.line.section != section.section)
                continue;
            Row row;
            // Pending takes precedence over "added", so an added line with no final yet is listed
            // as "pending".
            row.kind = line.pending() ? QStringLiteral("pending")
                                      : (line.line.added ? QStringLiteral("added") : QStringLiteral("line"));
            row.htmlClass = line.pending() ? QStringLiteral("pending") : QString();
            row.section = section.name;
            row.code = line.line.code;
            // The "(added) " prefix is for text and HTML only; the CSV shows the plain description
            // and marks the line as added through its kind.
            row.description =
                line.line.added ? QStringLiteral("(added) ") + line.line.description : line.line.description;
            row.csvDescription = line.line.description;
            row.remark = line.line.remark;
            row.proformaCents = line.figures.proformaCents;
            // A pending line keeps finalCents empty. This blanks its difference and percentage,
            // and finalText prints "pending" instead.
            if (!line.pending())
                row.finalCents = line.figures.finalCents;
            row.percent = line.figures.percent;
            row.flagged = line.figures.flagged;
            rows.push_back(row);
        }
        // The section's figures cover only its entered lines, so when it has pending lines the
        // total's label says "lines entered".
        const bool pending = section.figures.pendingLines > 0;
        const bool entered = std::any_of(report.lines.begin(), report.lines.end(), [&](const auto& l) {
            return l.line.section == section.section && !l.pending();
        });
        Row total = figuresRow(QStringLiteral("section"), QStringLiteral("section"),
                               QStringLiteral("Total ") + section.name +
                                   (pending ? QStringLiteral(", lines entered") : QString()),
                               section.figures);
        total.section = section.name;
        // A section whose lines are all pending gets no total row, only its pending row.
        if (entered)
            rows.push_back(total);
        if (pending)
            rows.push_back(pendingRow(QStringLiteral("section pending"), section.name, section.figures));
    }
    // The total row is always written, even when nothing is entered. With pending lines it is
    // followed by the pending row and the quoted amount.
    const bool pending = report.total.pendingLines > 0;
    rows.push_back(figuresRow(
        QStringLiteral("total"), QStringLiteral("total"),
        pending ? QStringLiteral("Total of the lines entered") : QStringLiteral("Total"), report.total));
    if (pending) {
        rows.push_back(pendingRow(QStringLiteral("total pending"), QString(), report.total));
        Row quoted;
        quoted.kind = QStringLiteral("quoted");
        quoted.htmlClass = QStringLiteral("total");
        quoted.description = QStringLiteral("Quoted on the proforma");
        quoted.csvDescription = quoted.description;
        // quotedCents sums every line's proforma amount, entered and pending, so it equals the
        // entered total's proforma plus the pending amount.
        quoted.proformaCents = report.quotedCents;
        rows.push_back(quoted);
    }
    return rows;
}

QStringList headingLines(const VarianceReport& report)
{
    QStringList out;
    // The first heading line gives the report's id, with the closed marker when the issued
    // proforma's state was Closed.
    out << title + QStringLiteral(" of issued proforma ") + QString::number(report.id) +
               (report.closed ? QStringLiteral(" (final D/A closed)") : QString());
    out << QStringLiteral("Vessel: ") + report.vessel;
    out << QStringLiteral("Call: ") + report.callPeriod;
    QString currency = QStringLiteral("Currency: ") + report.currency;
    if (report.secondCurrency)
        currency += QStringLiteral("; second currency ") + report.secondCurrency->code() +
                    QStringLiteral(" at the rate locked at issue, 1 ") + report.currency +
                    QStringLiteral(" = ") + report.secondCurrency->rateText() + QLatin1Char(' ') +
                    report.secondCurrency->code();
    out << currency;
    out << QStringLiteral("Grand total as issued: ") + Money(report.issuedGrandTotalCents).text();
    // The threshold is printed as a plain number; VarianceFigures::of flags only a difference
    // strictly above it.
    out << QStringLiteral("Marked (*): a difference of more than ") +
               NumberText::general(report.thresholdPercent) + QStringLiteral(" %");
    if (report.pendingLines() > 0)
        out << QStringLiteral("Pending: %1 line%2 without a final amount yet, left out of the differences "
                              "until entered")
                   .arg(report.pendingLines())
                   .arg(report.pendingLines() == 1 ? QString() : QStringLiteral("s"));
    return out;
}

// The totals again in the second currency at the locked rate, when there is one.
QStringList secondCurrencyLines(const VarianceReport& report)
{
    if (!report.secondCurrency)
        return {};
    const proforma::SecondCurrency& second = *report.secondCurrency;
    // Uses the entered lines' totals only. If either conversion yields nothing, the whole line is
    // dropped.
    const std::optional<Money> proforma = Money(report.total.proformaCents).times(second.rate());
    const std::optional<Money> final = Money(report.total.finalCents).times(second.rate());
    if (!proforma || !final)
        return {};
    // The difference of the converted totals, so the row adds up as printed.
    return {QStringLiteral("Total in ") + second.code() + QStringLiteral(" at the locked rate ") +
            second.rateText() + QStringLiteral(": proforma ") + proforma->text() +
            QStringLiteral(", final ") + final->text() + QStringLiteral(", difference ") +
            (*final - *proforma).text()};
}

// The final amount as a row shows it: "pending" on a pending line.
QString finalText(const Row& row)
{
    // Only a line row whose kind is "pending" prints the word. The section and total pending rows
    // have no final, so they print nothing here.
    return row.kind == pendingText ? pendingText : centsText(row.finalCents);
}

// The percentage as a row shows it: "-" for a difference on a proforma amount of 0, nothing without a final.
QString percentCell(const Row& row)
{
    if (!row.finalCents)
        return {};
    return row.percent ? percentText(row.percent) : QStringLiteral("-");
}

QString textRow(const VarianceReport& report, const Row& row)
{
    // The description is 32 characters wide, or 24 with the second currency so its three extra
    // columns fit. Longer descriptions are cut to that width, while a code longer than 10 is not
    // cut and pushes the later columns right.
    const int describe = report.secondCurrency ? 24 : 32;
    QString text = (row.flagged ? QStringLiteral("* ") : QStringLiteral("  ")) + row.code.leftJustified(10) +
                   QLatin1Char(' ') + row.description.leftJustified(describe, QLatin1Char(' '), true) +
                   Money(row.proformaCents).text().rightJustified(15) + finalText(row).rightJustified(15) +
                   centsText(row.differenceCents()).rightJustified(15) + percentCell(row).rightJustified(10);
    for (const QString& amount : secondAmounts(report, row))
        text += amount.rightJustified(15);
    if (!row.remark.isEmpty())
        text += QStringLiteral("  ") + row.remark;
    // Empty trailing cells leave padding behind. Chopping it ends each line at its last filled
    // cell, such as the "pending" of a pending line.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QStringList textLines(const VarianceReport& report)
{
    QStringList out = headingLines(report);
    out << QString();
    // Uses the same widths as textRow so the header sits over its columns.
    const int describe = report.secondCurrency ? 24 : 32;
    QString header = QStringLiteral("  ") + QStringLiteral("Code").leftJustified(10) + QLatin1Char(' ') +
                     QStringLiteral("Description").leftJustified(describe) +
                     QStringLiteral("Proforma").rightJustified(15) +
                     QStringLiteral("Final").rightJustified(15) +
                     QStringLiteral("Difference").rightJustified(15) + QStringLiteral("%").rightJustified(10);
    if (report.secondCurrency) {
        const QString& name = report.secondCurrency->code();
        header += QString(QStringLiteral("Proforma ") + name).rightJustified(15) +
                  QString(QStringLiteral("Final ") + name).rightJustified(15) +
                  QString(QStringLiteral("Diff. ") + name).rightJustified(15);
    }
    out << header;
    QString section;
    for (const Row& row : rowsOf(report)) {
        // A heading is printed whenever the section name changes. Rows with no section (the total,
        // the whole pending row and the quoted row) neither print a heading nor reset the current
        // one.
        if (!row.section.isEmpty() && row.section != section) {
            section = row.section;
            out << QString() << QStringLiteral("  ") + section;
        }
        // A blank line sets the overall total apart from the last section.
        if (row.kind == QLatin1String("total"))
            out << QString();
        out << textRow(report, row);
    }
    out << secondCurrencyLines(report);
    return out;
}

QString cell(const QString& text)
{
    return text.toHtmlEscaped();
}

QString htmlRow(const VarianceReport& report, const Row& row)
{
    QString classes = row.htmlClass;
    // trimmed below drops the leading space when a flagged row has no class of its own, which
    // leaves just "over".
    if (row.flagged)
        classes += QStringLiteral(" over");
    // Code, description and remark are HTML-escaped; the money cells and finalText are inserted as
    // they are.
    QString h = QStringLiteral("<tr class=\"") + classes.trimmed() + QStringLiteral("\"><td>") +
                cell(row.code) + QStringLiteral("</td><td>") + cell(row.description) +
                QStringLiteral("</td><td class=\"n\">") + Money(row.proformaCents).text() +
                QStringLiteral("</td><td class=\"n\">") + finalText(row) +
                QStringLiteral("</td><td class=\"n\">") + centsText(row.differenceCents()) +
                QStringLiteral("</td><td class=\"n\">") + percentCell(row) + QStringLiteral("</td><td>") +
                cell(row.remark) + QStringLiteral("</td>");
    for (const QString& amount : secondAmounts(report, row))
        h += QStringLiteral("<td class=\"n\">") + amount + QStringLiteral("</td>");
    return h + QStringLiteral("</tr>\n");
}

QString csvField(const QString& text)
{
    // A field is quoted only when it holds a comma, a quote or a newline, and quotes inside it are
    // doubled, so a"b becomes "a""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

QString csvRow(const VarianceReport& report, const Row& row)
{
    // Ten fixed columns matching the header written by csv(), then the three second-currency cells
    // when there is a second currency. The percentage is left empty when absent, without the "-"
    // that the text and HTML show.
    QStringList fields{row.kind,
                       row.section,
                       row.code,
                       row.csvDescription,
                       Money(row.proformaCents).text(),
                       centsText(row.finalCents),
                       centsText(row.differenceCents()),
                       percentText(row.percent),
                       row.flagged ? QStringLiteral("1") : QStringLiteral("0"),
                       row.remark};
    fields << secondAmounts(report, row);
    QStringList quoted;
    for (const QString& field : fields)
        quoted << csvField(field);
    // Each record ends with CR LF.
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

bool VarianceExporter::formatFromName(const QString& name, Format* format)
{
    // The name is trimmed and lower-cased first, so " PDF " gives Format::Pdf. `format` is left
    // untouched when nothing matches.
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
    // Lines are joined by newlines, with one more after the last.
    return textLines(report).join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QByteArray VarianceExporter::html(const VarianceReport& report)
{
    QString h =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><title>") + title +
        QStringLiteral(
            "</title>\n<style>table{border-collapse:collapse}td,th{padding:2px 8px}"
            "td.n{text-align:right}tr.over td{color:#c00000;font-weight:bold}"
            "tr.section td{font-weight:bold;background:#eeeeee}tr.total td{font-weight:bold}"
            "tr.pending td{color:#808080;font-style:italic}tr.heading td{font-weight:bold;padding-top:8px}"
            "</style></head><body>\n");
    for (const QString& line : headingLines(report))
        h += QStringLiteral("<p>") + cell(line) + QStringLiteral("</p>\n");
    h += QStringLiteral("<table>\n<tr><th>Code</th><th>Description</th><th>Proforma</th><th>Final</th>"
                        "<th>Difference</th><th>%</th><th>Remark</th>");
    if (report.secondCurrency) {
        const QString name = cell(report.secondCurrency->code());
        h += QStringLiteral("<th>Proforma ") + name + QStringLiteral("</th><th>Final ") + name +
             QStringLiteral("</th><th>Difference ") + name + QStringLiteral("</th>");
    }
    h += QStringLiteral("</tr>\n");
    // Seven columns, or ten with the second currency; the section heading rows span the whole
    // table.
    const int columns = report.secondCurrency ? 10 : 7;
    QString section;
    for (const Row& row : rowsOf(report)) {
        // Each section under its name, as in the text: the two movements of a section look alike otherwise.
        if (!row.section.isEmpty() && row.section != section) {
            section = row.section;
            h += QStringLiteral("<tr class=\"heading\"><td colspan=\"%1\">").arg(columns) + cell(section) +
                 QStringLiteral("</td></tr>\n");
        }
        h += htmlRow(report, row);
    }
    h += QStringLiteral("</table>\n");
    for (const QString& line : secondCurrencyLines(report))
        h += QStringLiteral("<p>") + cell(line) + QStringLiteral("</p>\n");
    h += QStringLiteral("</body></html>\n");
    return h.toUtf8();
}

QByteArray VarianceExporter::csv(const VarianceReport& report)
{
    QString c =
        QStringLiteral("kind,section,code,description,proforma,final,difference,percent,marked,remark");
    if (report.secondCurrency) {
        const QString& name = report.secondCurrency->code();
        c += QStringLiteral(",proforma ") + name + QStringLiteral(",final ") + name +
             QStringLiteral(",difference ") + name;
    }
    c += QStringLiteral("\r\n");
    // The lines first, then the sections' rows, then the total's.
    const std::vector<Row> rows = rowsOf(report);
    // Three passes over the same rows. "pending" here is the kind of a pending line, while
    // "section pending" and "total pending" fall to the later passes through their prefixes.
    for (const Row& row : rows) {
        if (row.kind == QLatin1String("line") || row.kind == QLatin1String("added") ||
            row.kind == pendingText)
            c += csvRow(report, row);
    }
    for (const Row& row : rows) {
        if (row.kind.startsWith(QLatin1String("section")))
            c += csvRow(report, row);
    }
    for (const Row& row : rows) {
        if (row.kind.startsWith(QLatin1String("total")) || row.kind == QLatin1String("quoted"))
            c += csvRow(report, row);
    }
    return c.toUtf8();
}

Result<QByteArray> VarianceExporter::pdf(const VarianceReport& report)
{
    proforma::Proforma sheet;
    sheet.title = title;
    sheet.vesselName = report.vessel;
    // Each text line becomes one item line of a proforma sheet, so the PDF reproduces the text
    // layout column for column.
    for (const QString& line : textLines(report))
        sheet.append(proforma::LineKind::Item, line);
    proforma::ExportOptions options;
    // Fixed columns need a fixed-pitch face.
    options.fontName = QStringLiteral("Courier New");
    // At 7 points a line of the report fits the A4 width; with the second currency's columns at 6.
    options.fontSize = report.secondCurrency ? 6 : 7;
    options.leftMarginPt = 36;
    options.headerText = title;
    options.columnCaption = title;
    options.htmlTitle = title;
    options.subject = title;
    // Any failure of the PDF writer is passed on in the result.
    return proforma::PdfExporter::toPdf(sheet, options);
}

Result<QByteArray> VarianceExporter::bytes(Format format, const VarianceReport& report)
{
    switch (format) {
    case Format::Txt:
        return text(report).toUtf8();
    case Format::Html:
        return html(report);
    case Format::Csv:
        return csv(report);
    case Format::Pdf:
        return pdf(report);
    }
    // Reached only for a value outside the four enumerators, and then returns empty bytes.
    return QByteArray();
}

Result<void> VarianceExporter::writeFile(Format format, const VarianceReport& report, const QString& path)
{
    // A failed build, which only the PDF can produce here, is returned without writing anything;
    // otherwise the bytes go through the atomic writer.
    return writeReportFile(bytes(format, report), path);
}

} // namespace tarvex::history
