/*
 * Measures how a tariffs change moves the estimates of a set of calls. from pairs, for each call,
 * the matrix cell over the old tariffs (index 0) with the one over the new tariffs, compares
 * totals, section subtotals and per-line fees, and links each moved line to the row or script
 * change that may explain it. summary condenses the calls into counts, means and the largest move;
 * toJson, toText, toCsv and toHtml each write the result, with amounts rounded to cents by
 * `cents`.
 */
#include "TariffsImpact.h"

#include "calc/CalcText.h"
#include "tariffs/TariffSections.h"

#include <QJsonArray>

#include <cmath>
#include <map>

namespace tarvex::wizard {
namespace {

using tariffs::TariffsDifference;

QString captionOf(int section)
{
    return QString(tariffs::kTariffSections.at(static_cast<std::size_t>(section)).caption);
}

// Index of the first row change with this section and code, or -1 when none; reasonText and toJson
// reach the change through it.
int rowChangeOf(const TariffsDifference& d, int section, const QString& code)
{
    for (std::size_t i = 0; i < d.rows.size(); ++i) {
        if (d.rows[i].section == section && d.rows[i].code == code)
            return int(i);
    }
    return -1;
}

// Matched by code alone, so a script change is tied to lines of that code in any section.
int scriptChangeOf(const TariffsDifference& d, const QString& code)
{
    for (std::size_t i = 0; i < d.scripts.size(); ++i) {
        if (d.scripts[i].code == code)
            return int(i);
    }
    return -1;
}

// The fee of every (section, code) of a cell, movements added together.
std::map<std::pair<int, QString>, double> feesOf(const MatrixCell& cell)
{
    std::map<std::pair<int, QString>, double> fees;
    for (const MatrixLine& line : cell.lines)
        fees[{line.section, line.code}] += line.fee;
    return fees;
}

QString amount(double value)
{
    return calc::text::fixed2(cents(value));
}

// E.g. 12.3456 prints "12.35%"; no percent prints "-".
QString percentText(const std::optional<double>& percent)
{
    return percent ? QString::number(cents(*percent), 'f', 2) + QLatin1Char('%') : QStringLiteral("-");
}

QJsonValue percentJson(const std::optional<double>& percent)
{
    return percent ? QJsonValue(cents(*percent)) : QJsonValue(QJsonValue::Null);
}

// Why a line moved, in words: the row's changed fields, or its script's changed lines.
QString reasonText(const TariffsImpact& impact, const TariffsImpact::Line& line)
{
    QStringList parts;
    if (line.rowChange >= 0) {
        const TariffsDifference::RowChange& row =
            impact.difference.rows[static_cast<std::size_t>(line.rowChange)];
        // A row change of any other kind gets no label; only its field changes, each "field old ->
        // new", say what moved.
        if (row.kind == TariffsDifference::RowChange::Kind::Added)
            parts << QStringLiteral("row added");
        else if (row.kind == TariffsDifference::RowChange::Kind::Removed)
            parts << QStringLiteral("row removed");
        for (const TariffsDifference::FieldChange& f : row.fields)
            parts << f.field + QStringLiteral(" ") + f.oldText + QStringLiteral(" -> ") + f.newText;
    }
    // The script is found by code alone, so a line can carry both a row reason and a script
    // reason.
    if (line.scriptChange >= 0)
        parts << QStringLiteral("script: ") +
                     QString::number(impact.difference.scripts[static_cast<std::size_t>(line.scriptChange)]
                                         .lines.size()) +
                     QStringLiteral(" lines changed");
    return parts.isEmpty() ? QStringLiteral("no change of its row (its inputs moved)")
                           : parts.join(QStringLiteral("; "));
}

QString csvField(const QString& text)
{
    // Quotes a field holding a comma, quote or newline and doubles its quotes: Port, "A" becomes
    // "Port, ""A""".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace

double cents(double amount)
{
    // Rounds half away from zero at two decimals: 1.239 gives 1.24 and -1.239 gives -1.24.
    return std::round(amount * 100.0) / 100.0;
}

std::optional<double> TariffsImpact::Call::percent() const
{
    // No percent when the old total is 0. Dividing by the absolute old total keeps the sign of the
    // difference: a difference of 50 over an old total of -200 gives 25%.
    if (oldTotal == 0)
        return std::nullopt;
    return difference() / std::fabs(oldTotal) * 100.0;
}

TariffsImpact TariffsImpact::from(const QList<MatrixCall>& matrixCalls, const std::vector<MatrixCell>& cells,
                                  TariffsDifference changes, double percent)
{
    TariffsImpact impact;
    // The changes go into `impact` before the loop because rowChangeOf and scriptChangeOf read
    // impact.difference; `changes` must not be used after the move.
    impact.difference = std::move(changes);
    impact.threshold = percent;
    std::vector<const MatrixCell*> older(static_cast<std::size_t>(matrixCalls.size()), nullptr);
    std::vector<const MatrixCell*> newer(static_cast<std::size_t>(matrixCalls.size()), nullptr);
    // Cells over tariffs 0 are the old estimates and any other index the new ones; a later cell of
    // a call replaces an earlier one on its side.
    for (const MatrixCell& cell : cells)
        (cell.tariffs == 0 ? older : newer)[static_cast<std::size_t>(cell.call)] = &cell;
    for (qsizetype c = 0; c < matrixCalls.size(); ++c) {
        const auto i = static_cast<std::size_t>(c);
        Call call;
        call.name = matrixCalls.at(c).name;
        // A call missing either cell counts as cancelled. When one side was not estimated its
        // error is shown, the old side's when both failed.
        if (!older[i] || !newer[i]) {
            call.error = QStringLiteral("not estimated (cancelled)");
        } else if (!older[i]->estimated() || !newer[i]->estimated()) {
            call.error = older[i]->estimated() ? newer[i]->error : older[i]->error;
        } else {
            // Problems of both estimates, old first, without repeating a new one already listed.
            call.problems = older[i]->problems;
            for (const QString& p : newer[i]->problems) {
                if (!call.problems.contains(p))
                    call.problems << p;
            }
            call.oldTotal = older[i]->grandTotal;
            call.newTotal = newer[i]->grandTotal;
            call.oldSections = older[i]->sections;
            call.newSections = newer[i]->sections;
            // A code on one side only keeps 0 on the other, so an added or removed line shows as 0
            // -> fee or fee -> 0.
            std::map<std::pair<int, QString>, std::pair<double, double>> both;
            for (const auto& [key, fee] : feesOf(*older[i]))
                both[key].first = fee;
            for (const auto& [key, fee] : feesOf(*newer[i]))
                both[key].second = fee;
            for (const auto& [key, pair] : both) {
                // Only lines that differ in cents are kept: 10.001 and 10.004 both round to 10.00
                // and are dropped. Keys come in section, then code order.
                if (cents(pair.first) == cents(pair.second))
                    continue;
                call.lines.push_back({key.first, key.second, pair.first, pair.second,
                                      rowChangeOf(impact.difference, key.first, key.second),
                                      scriptChangeOf(impact.difference, key.second)});
            }
        }
        impact.calls.push_back(std::move(call));
    }
    return impact;
}

TariffsImpact::Summary TariffsImpact::summary() const
{
    Summary s;
    s.calls = int(calls.size());
    double sum = 0;
    double percentSum = 0;
    int percents = 0;
    // Starting below 0 lets the first estimated call become largest even when it did not move;
    // ties keep the earlier call.
    double largest = -1;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& call = calls[i];
        // Failed calls count only in `failed`.
        if (!call.error.isEmpty()) {
            ++s.failed;
            continue;
        }
        // Rounding to cents first makes a move under half a cent count as unchanged in every
        // figure below.
        const double d = cents(call.difference());
        sum += d;
        if (d != 0)
            ++s.changed;
        if (std::fabs(d) > largest) {
            largest = std::fabs(d);
            s.largest = int(i);
        }
        if (const auto p = call.percent()) {
            percentSum += *p;
            ++percents;
            // Strictly over: with a threshold of 5, a 5% call is not counted and a -7.5% call is.
            if (std::fabs(*p) > threshold)
                ++s.overThreshold;
        }
    }
    // The mean difference is over all estimated calls, unchanged ones included; the mean percent
    // only over those with a nonzero old total.
    const int estimated = s.calls - s.failed;
    s.meanDifference = estimated > 0 ? sum / estimated : 0;
    s.meanPercent = percents > 0 ? percentSum / percents : 0;
    return s;
}

QJsonObject TariffsImpact::toJson() const
{
    QJsonArray items;
    for (const Call& call : calls) {
        QJsonObject item{{QStringLiteral("name"), call.name}};
        // A failed call gives only its name and error.
        if (!call.error.isEmpty()) {
            item.insert(QStringLiteral("error"), call.error);
            items.append(item);
            continue;
        }
        item.insert(QStringLiteral("oldTotal"), cents(call.oldTotal));
        item.insert(QStringLiteral("newTotal"), cents(call.newTotal));
        item.insert(QStringLiteral("difference"), cents(call.difference()));
        item.insert(QStringLiteral("percent"), percentJson(call.percent()));
        QJsonArray sections;
        // Every section is written, changed or not, in section order.
        for (int s = 0; s < calc::SectionCount; ++s) {
            const auto i = static_cast<std::size_t>(s);
            sections.append(QJsonObject{
                {QStringLiteral("section"), captionOf(s)},
                {QStringLiteral("old"), cents(call.oldSections[i])},
                {QStringLiteral("new"), cents(call.newSections[i])},
                {QStringLiteral("difference"), cents(call.newSections[i] - call.oldSections[i])}});
        }
        item.insert(QStringLiteral("sections"), sections);
        QJsonArray lines;
        for (const Line& line : call.lines) {
            QJsonObject l{{QStringLiteral("section"), captionOf(line.section)},
                          {QStringLiteral("code"), line.code},
                          {QStringLiteral("old"), cents(line.oldFee)},
                          {QStringLiteral("new"), cents(line.newFee)},
                          {QStringLiteral("difference"), cents(line.newFee - line.oldFee)},
                          {QStringLiteral("because"), reasonText(*this, line)}};
            // A line tied to a row change also lists each changed field's old and new text.
            if (line.rowChange >= 0) {
                const auto& row = difference.rows[static_cast<std::size_t>(line.rowChange)];
                QJsonObject fields;
                for (const auto& f : row.fields)
                    fields.insert(f.field, QJsonObject{{QStringLiteral("old"), f.oldText},
                                                       {QStringLiteral("new"), f.newText}});
                l.insert(QStringLiteral("fields"), fields);
            }
            lines.append(l);
        }
        item.insert(QStringLiteral("lines"), lines);
        if (!call.problems.isEmpty())
            item.insert(QStringLiteral("problems"), QJsonArray::fromStringList(call.problems));
        items.append(item);
    }
    const Summary s = summary();
    QJsonObject summaryJson{{QStringLiteral("calls"), s.calls},
                            {QStringLiteral("failed"), s.failed},
                            {QStringLiteral("changed"), s.changed},
                            {QStringLiteral("meanDifference"), cents(s.meanDifference)},
                            {QStringLiteral("meanPercent"), cents(s.meanPercent)},
                            {QStringLiteral("overThreshold"), s.overThreshold}};
    // `largest` is written only when summary picked a call.
    if (s.largest >= 0) {
        const Call& call = calls[static_cast<std::size_t>(s.largest)];
        summaryJson.insert(QStringLiteral("largest"),
                           QJsonObject{{QStringLiteral("name"), call.name},
                                       {QStringLiteral("difference"), cents(call.difference())},
                                       {QStringLiteral("percent"), percentJson(call.percent())}});
    }
    return QJsonObject{{QStringLiteral("calls"), items},
                       {QStringLiteral("summary"), summaryJson},
                       {QStringLiteral("threshold"), threshold},
                       {QStringLiteral("difference"), difference.toJson()}};
}

QString TariffsImpact::toText() const
{
    QString out;
    for (const Call& call : calls) {
        if (!call.error.isEmpty()) {
            out += call.name + QStringLiteral(": not estimated: ") + call.error + QLatin1Char('\n');
            continue;
        }
        out += call.name + QStringLiteral(": ") + amount(call.oldTotal) + QStringLiteral(" -> ") +
               amount(call.newTotal) + QStringLiteral(" (") + amount(call.difference()) +
               QStringLiteral(", ") + percentText(call.percent()) + QStringLiteral(")\n");
        for (int s = 0; s < calc::SectionCount; ++s) {
            const auto i = static_cast<std::size_t>(s);
            // Only sections whose cent amounts differ are listed under their call.
            if (cents(call.oldSections[i]) != cents(call.newSections[i]))
                out += QStringLiteral("  ") + captionOf(s) + QStringLiteral(": ") +
                       amount(call.oldSections[i]) + QStringLiteral(" -> ") + amount(call.newSections[i]) +
                       QLatin1Char('\n');
        }
        for (const Line& line : call.lines)
            out += QStringLiteral("    ") + line.code + QStringLiteral(": ") + amount(line.oldFee) +
                   QStringLiteral(" -> ") + amount(line.newFee) + QStringLiteral(" (") +
                   reasonText(*this, line) + QStringLiteral(")\n");
    }
    const Summary s = summary();
    // The summary is the text's last line, which toHtml relies on. meanPercent converts to a
    // filled optional, so it prints 0.00% rather than "-" when no call has a percent.
    out += QStringLiteral("Calls: ") + QString::number(s.calls) + QStringLiteral(", not estimated: ") +
           QString::number(s.failed) + QStringLiteral(", changed: ") + QString::number(s.changed) +
           QStringLiteral(", mean change: ") + amount(s.meanDifference) + QStringLiteral(" (") +
           percentText(s.meanPercent) + QStringLiteral(")");
    if (s.largest >= 0) {
        const Call& call = calls[static_cast<std::size_t>(s.largest)];
        out += QStringLiteral(", largest: ") + call.name + QStringLiteral(" ") + amount(call.difference());
    }
    out += QStringLiteral(", over ") + QString::number(threshold) + QStringLiteral("%: ") +
           QString::number(s.overThreshold) + QLatin1Char('\n');
    return out;
}

QString TariffsImpact::toCsv() const
{
    QString out = QStringLiteral("name,oldTotal,newTotal,difference,percent");
    for (int s = 0; s < calc::SectionCount; ++s)
        out += QLatin1Char(',') + csvField(captionOf(s) + QStringLiteral(" difference"));
    out += QStringLiteral(",error\n");
    for (const Call& call : calls) {
        out += csvField(call.name);
        if (!call.error.isEmpty()) {
            // A failed call leaves oldTotal through the section differences empty: SectionCount +
            // 5 commas after the name put the error in the last column.
            out += QString(calc::SectionCount + 4, QLatin1Char(',')) + QLatin1Char(',') +
                   csvField(call.error) + QLatin1Char('\n');
            continue;
        }
        const auto p = call.percent();
        out += QLatin1Char(',') + amount(call.oldTotal) + QLatin1Char(',') + amount(call.newTotal) +
               QLatin1Char(',') + amount(call.difference()) + QLatin1Char(',') +
               (p ? QString::number(cents(*p), 'f', 2) : QString());
        for (std::size_t i = 0; i < calc::SectionCount; ++i)
            out += QLatin1Char(',') + amount(call.newSections[i] - call.oldSections[i]);
        // The trailing comma leaves the error column empty.
        out += QStringLiteral(",\n");
    }
    return out;
}

QString TariffsImpact::toHtml() const
{
    const auto esc = [](const QString& t) { return t.toHtmlEscaped(); };
    QString out = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Impact of the tariffs "
        "change</title></head><body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n"
        "<tr><th>Call</th><th>Old total</th><th>New total</th><th>Difference</th>"
        "<th>Percent</th><th>Changed lines</th></tr>\n");
    for (const Call& call : calls) {
        out += QStringLiteral("<tr><td>") + esc(call.name) + QStringLiteral("</td>");
        if (!call.error.isEmpty()) {
            // The error spans the five columns after the call's name.
            out += QStringLiteral("<td colspan=\"5\">") + esc(call.error) + QStringLiteral("</td></tr>\n");
            continue;
        }
        QStringList lines;
        // Each line is escaped whole before the lines are joined with <br>, so only the joins are
        // markup.
        for (const Line& line : call.lines)
            lines << esc(line.code + QStringLiteral(": ") + amount(line.oldFee) + QStringLiteral(" -> ") +
                         amount(line.newFee) + QStringLiteral(" (") + reasonText(*this, line) +
                         QLatin1Char(')'));
        out += QStringLiteral("<td align=\"right\">") + amount(call.oldTotal) +
               QStringLiteral("</td><td align=\"right\">") + amount(call.newTotal) +
               QStringLiteral("</td><td align=\"right\">") + amount(call.difference()) +
               QStringLiteral("</td><td align=\"right\">") + percentText(call.percent()) +
               QStringLiteral("</td><td>") + lines.join(QStringLiteral("<br>")) +
               QStringLiteral("</td></tr>\n");
    }
    // toText ends with a newline, so its last section is empty and section -2 is the summary line.
    out += QStringLiteral("</table>\n<p>") + esc(toText().section(QLatin1Char('\n'), -2, -2)) +
           QStringLiteral("</p>\n</body></html>\n");
    return out;
}

} // namespace tarvex::wizard
