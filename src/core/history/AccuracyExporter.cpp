/*
 * Turns one AccuracyReport into text, HTML, CSV, JSON or PDF. headingLines gives the report's
 * heading, and tablesOf gives its tables as keyed rows of figures, whose cells figureCells writes.
 * Text and PDF share textLines, a fixed-width layout, while HTML builds its own tables from the
 * same pieces. CSV writes only the table rows, and JSON writes the report's fields directly. bytes
 * picks the format, and writeFile hands its result to writeReportFile.
 */
#include "AccuracyExporter.h"

#include "ReportFile.h"

#include "common/Money.h"
#include "common/NumberText.h"
#include "proforma/ExportOptions.h"
#include "proforma/PdfExporter.h"

#include <QJsonArray>

#include <cmath>

namespace tarvex::history {
namespace {

const QString title = QStringLiteral("Estimate accuracy");

// One row of the tables, whatever the format.
struct Row
{
    QString kind; // the CSV's kind: "summary", "section", "group"
    QString key;
    AccuracyFigures figures;
};

QJsonValue percentJson(const std::optional<double>& percent)
{
    if (!percent)
        return QJsonValue::Null;
    // Rounds to two decimals, 3.14159 -> 314.159 -> 314 -> 3.14. A missing figure stays null
    // rather than 0, so readers can tell no figure from a zero one.
    return std::round(*percent * 100) / 100;
}

QJsonObject figuresJson(const AccuracyFigures& f)
{
    return QJsonObject{{QStringLiteral("calls"), f.calls},
                       {QStringLiteral("quoted"), Money(f.quotedCents).text()},
                       {QStringLiteral("final"), Money(f.finalCents).text()},
                       {QStringLiteral("missed"), Money(f.missedCents).text()},
                       {QStringLiteral("meanAbsVariancePercent"), percentJson(f.meanAbsVariancePercent)},
                       {QStringLiteral("medianAbsVariancePercent"), percentJson(f.medianAbsVariancePercent)},
                       {QStringLiteral("withinThresholdPercent"), percentJson(f.withinThresholdPercent)}};
}

// The filter as "name: value" pairs, in the options' order.
QList<std::pair<QString, QString>> filterFields(const AccuracyFilter& filter)
{
    // Only the parts of the filter that are set appear, so an unfiltered report gives an empty
    // list; dates are written in ISO form.
    QList<std::pair<QString, QString>> fields;
    if (filter.from)
        fields.append({QStringLiteral("from"), filter.from->toString(Qt::ISODate)});
    if (filter.to)
        fields.append({QStringLiteral("to"), filter.to->toString(Qt::ISODate)});
    if (!filter.vessel.isEmpty())
        fields.append({QStringLiteral("vessel"), filter.vessel});
    if (!filter.vesselType.isEmpty())
        fields.append({QStringLiteral("vesselType"), filter.vesselType});
    if (!filter.operatorName.isEmpty())
        fields.append({QStringLiteral("operator"), filter.operatorName});
    if (!filter.tariffs.isEmpty())
        fields.append({QStringLiteral("tariffs"), filter.tariffs});
    return fields;
}

// None has no title; tablesOf only calls this when a grouping is set.
QString groupTitle(AccuracyReport::Grouping grouping)
{
    switch (grouping) {
    case AccuracyReport::Grouping::Month:
        return QStringLiteral("Month");
    case AccuracyReport::Grouping::VesselType:
        return QStringLiteral("Vessel type");
    case AccuracyReport::Grouping::Operator:
        return QStringLiteral("Operator");
    case AccuracyReport::Grouping::Section:
        return QStringLiteral("Section");
    case AccuracyReport::Grouping::None:
        break;
    }
    return {};
}

// The heading shared by text, HTML and PDF. Notes on left-out calls and lines appear only when
// their counts are positive, and the currency note only when more than one currency is summed. A
// count of 1 drops the plural "s": "Left out: 1 final D/A not closed yet", but "3 final D/As".
QStringList headingLines(const AccuracyReport& report)
{
    QStringList out{title};
    QStringList filters;
    for (const auto& [name, value] : filterFields(report.filter))
        filters << name + QStringLiteral(" ") + value;
    out << QStringLiteral("Calls: closed final D/As") +
               (filters.isEmpty() ? QString() : QStringLiteral(", ") + filters.join(QStringLiteral(", ")));
    out << QStringLiteral("Within the threshold: a difference of at most ") +
               NumberText::general(report.thresholdPercent) +
               QStringLiteral(" % of the grand total as issued");
    if (report.currencies.size() > 1)
        out << QStringLiteral("Note: the totals add amounts of several currencies: ") +
                   report.currencies.join(QStringLiteral(", "));
    if (report.openFinals > 0)
        out << QStringLiteral("Left out: %1 final D/A%2 not closed yet")
                   .arg(report.openFinals)
                   .arg(report.openFinals == 1 ? QString() : QStringLiteral("s"));
    if (report.closedUnentered > 0)
        out << QStringLiteral("Left out: %1 closed without any final amount").arg(report.closedUnentered);
    if (report.linesWithoutFinal > 0)
        out << QStringLiteral("Counted at the proforma amount: %1 line%2 closed without a final amount")
                   .arg(report.linesWithoutFinal)
                   .arg(report.linesWithoutFinal == 1 ? QString() : QStringLiteral("s"));
    return out;
}

// The order here matches the cells from figureCells and the widths in textRow.
const QStringList columnTitles{
    QStringLiteral("Calls"),  QStringLiteral("Quoted"),   QStringLiteral("Final"),   QStringLiteral("Missed"),
    QStringLiteral("Mean %"), QStringLiteral("Median %"), QStringLiteral("Within %")};

QStringList figureCells(const AccuracyFigures& f)
{
    return {QString::number(f.calls),
            Money(f.quotedCents).text(),
            Money(f.finalCents).text(),
            Money(f.missedCents).text(),
            AccuracyExporter::percentText(f.meanAbsVariancePercent),
            AccuracyExporter::percentText(f.medianAbsVariancePercent),
            AccuracyExporter::percentText(f.withinThresholdPercent)};
}

// The tables: a title and its rows.
struct Table
{
    QString title;
    QString keyTitle;
    std::vector<Row> rows;
};

// The summary table always comes first, with the single key "All". The most-missed table follows
// only when it has rows, and the group table only when a grouping is chosen, titled e.g. "By
// vessel type".
std::vector<Table> tablesOf(const AccuracyReport& report)
{
    std::vector<Table> tables;
    tables.push_back({QStringLiteral("Summary"),
                      QString(),
                      {{QStringLiteral("summary"), QStringLiteral("All"), report.summary}}});
    if (!report.mostMissed.empty()) {
        Table missed{QStringLiteral("Sections that miss most"), QStringLiteral("Section"), {}};
        for (const AccuracyReport::SectionMiss& s : report.mostMissed)
            missed.rows.push_back({QStringLiteral("section"), s.name, s.figures});
        tables.push_back(missed);
    }
    if (report.grouping != AccuracyReport::Grouping::None) {
        Table groups{
            QStringLiteral("By ") + groupTitle(report.grouping).toLower(), groupTitle(report.grouping), {}};
        for (const AccuracyReport::Group& g : report.groups)
            groups.rows.push_back({QStringLiteral("group"), g.key, g.figures});
        tables.push_back(groups);
    }
    return tables;
}

QString textRow(const QString& key, const QStringList& cells)
{
    // The key is padded or cut to exactly 24 characters, so the figures start in the same column
    // on every row; the summary's empty key title becomes 24 blanks.
    QString text = key.leftJustified(24, QLatin1Char(' '), true);
    const int widths[] = {7, 15, 15, 15, 10, 10, 10};
    // Each cell is right-aligned to its column's width; a longer cell is not cut, which pushes the
    // cells after it to the right.
    for (int i = 0; i < cells.size(); ++i)
        text += cells[i].rightJustified(widths[i]);
    return text;
}

QStringList textLines(const AccuracyReport& report)
{
    QStringList out = headingLines(report);
    // A report with no calls shows its heading and the reason instead of tables.
    if (report.summary.calls == 0) {
        out << QString() << report.emptyReason();
        return out;
    }
    for (const Table& table : tablesOf(report)) {
        out << QString() << table.title;
        out << textRow(table.keyTitle, columnTitles);
        for (const Row& row : table.rows)
            out << textRow(row.key, figureCells(row.figures));
    }
    return out;
}

QString csvField(const QString& text)
{
    // A field with a comma, quote or line break is quoted, its quotes doubled: a"b becomes "a""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace

QString AccuracyExporter::percentText(const std::optional<double>& percent)
{
    // An absent figure is an empty cell; others get two decimals with "." whatever the locale.
    return percent ? NumberText::fixed(*percent, 2) : QString();
}

bool AccuracyExporter::formatFromName(const QString& name, Format* format)
{
    // Case and surrounding blanks are ignored, so " PDF " matches Pdf; on no match *format is left
    // as it was.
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

QJsonObject AccuracyExporter::json(const AccuracyReport& report)
{
    QJsonObject filter;
    for (const auto& [name, value] : filterFields(report.filter))
        filter.insert(name, value);
    QJsonArray missed;
    for (const AccuracyReport::SectionMiss& s : report.mostMissed) {
        QJsonObject row = figuresJson(s.figures);
        row.insert(QStringLiteral("section"), s.name);
        missed.append(row);
    }
    QJsonArray groups;
    for (const AccuracyReport::Group& g : report.groups) {
        QJsonObject row = figuresJson(g.figures);
        row.insert(QStringLiteral("key"), g.key);
        groups.append(row);
    }
    // "mostMissed" is always present, possibly empty, while "by" and "groups" are added only for a
    // grouping. The closedUnentered count is written under the key "closedWithoutFinal".
    QJsonObject json{{QStringLiteral("thresholdPercent"), report.thresholdPercent},
                     {QStringLiteral("filter"), filter},
                     {QStringLiteral("summary"), figuresJson(report.summary)},
                     {QStringLiteral("openFinals"), report.openFinals},
                     {QStringLiteral("closedWithoutFinal"), report.closedUnentered},
                     {QStringLiteral("linesWithoutFinal"), report.linesWithoutFinal},
                     {QStringLiteral("currencies"), QJsonArray::fromStringList(report.currencies)},
                     {QStringLiteral("mostMissed"), missed}};
    if (report.grouping != AccuracyReport::Grouping::None) {
        json.insert(QStringLiteral("by"), AccuracyReport::groupingName(report.grouping));
        json.insert(QStringLiteral("groups"), groups);
    }
    // Only an empty report carries the note; otherwise the caller sees no reason text.
    if (report.summary.calls == 0)
        json.insert(QStringLiteral("note"), report.emptyReason());
    return json;
}

QString AccuracyExporter::text(const AccuracyReport& report)
{
    QString text;
    for (const QString& line : textLines(report)) {
        QString trimmed = line;
        // textRow pads keys and cells with blanks, so trailing blanks are dropped line by line
        // before each line gets its "\n".
        while (trimmed.endsWith(QLatin1Char(' ')))
            trimmed.chop(1);
        text += trimmed + QLatin1Char('\n');
    }
    return text;
}

QByteArray AccuracyExporter::html(const AccuracyReport& report)
{
    QString h = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><title>") + title +
                QStringLiteral("</title>\n<style>table{border-collapse:collapse;margin-bottom:12px}"
                               "td,th{padding:2px 8px}td.n{text-align:right}</style></head><body>\n");
    // The heading lines and every key are HTML-escaped.
    for (const QString& line : headingLines(report))
        h += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>\n");
    // With no calls the page ends after the reason, with no tables.
    if (report.summary.calls == 0) {
        h += QStringLiteral("<p>") + report.emptyReason().toHtmlEscaped() +
             QStringLiteral("</p>\n</body></html>\n");
        return h.toUtf8();
    }
    for (const Table& table : tablesOf(report)) {
        h += QStringLiteral("<h3>") + table.title.toHtmlEscaped() +
             QStringLiteral("</h3>\n<table>\n<tr><th>") + table.keyTitle.toHtmlEscaped() +
             QStringLiteral("</th>");
        for (const QString& column : columnTitles)
            h += QStringLiteral("<th>") + column.toHtmlEscaped() + QStringLiteral("</th>");
        h += QStringLiteral("</tr>\n");
        for (const Row& row : table.rows) {
            // The figure cells take class "n", which the style right-aligns.
            h += QStringLiteral("<tr><td>") + row.key.toHtmlEscaped() + QStringLiteral("</td>");
            for (const QString& value : figureCells(row.figures))
                h += QStringLiteral("<td class=\"n\">") + value + QStringLiteral("</td>");
            h += QStringLiteral("</tr>\n");
        }
        h += QStringLiteral("</table>\n");
    }
    h += QStringLiteral("</body></html>\n");
    return h.toUtf8();
}

QByteArray AccuracyExporter::csv(const AccuracyReport& report)
{
    // The header row is always written and lines end in CR LF. CSV has no heading or reason lines,
    // and it does not check for an empty report, so a report with no calls still gives the header
    // and the summary row.
    QString c = QStringLiteral("kind,key,calls,quoted,final,missed,meanAbsVariancePercent,"
                               "medianAbsVariancePercent,withinThresholdPercent\r\n");
    for (const Table& table : tablesOf(report)) {
        for (const Row& row : table.rows) {
            QStringList fields{row.kind, row.key};
            fields << figureCells(row.figures);
            // Kind and key are quoted too, since section names or group keys may hold commas.
            for (QString& field : fields)
                field = csvField(field);
            c += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        }
    }
    return c.toUtf8();
}

Result<QByteArray> AccuracyExporter::pdf(const AccuracyReport& report)
{
    proforma::Proforma sheet;
    sheet.title = title;
    // Each line of the text layout becomes one item line of a proforma sheet, so the PDF shows the
    // same columns as the text export.
    for (const QString& line : textLines(report))
        sheet.append(proforma::LineKind::Item, line);
    proforma::ExportOptions options;
    // Fixed columns need a fixed-pitch face; at 7 points a row fits the A4 width.
    options.fontName = QStringLiteral("Courier New");
    options.fontSize = 7;
    options.leftMarginPt = 36;
    // The one title serves as header, caption, HTML title and document subject.
    options.headerText = title;
    options.columnCaption = title;
    options.htmlTitle = title;
    options.subject = title;
    return proforma::PdfExporter::toPdf(sheet, options);
}

Result<QByteArray> AccuracyExporter::bytes(Format format, const AccuracyReport& report)
{
    // Text, HTML and CSV cannot fail and are wrapped as successful results; only PDF passes on a
    // result that may carry an error.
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
    // Reached only for a value outside the four formats, which gives empty bytes.
    return QByteArray();
}

Result<void> AccuracyExporter::writeFile(Format format, const AccuracyReport& report, const QString& path)
{
    // The bytes' result, failed or not, goes to writeReportFile, which gives the Result this
    // returns.
    return writeReportFile(bytes(format, report), path);
}

} // namespace tarvex::history
