/*
 * Lays one call's estimates over several ports' tariffs side by side. from folds the matrix cells
 * into one Port per tariffs path, in the paths' order, and gathers each port's fee for every
 * (section, code) to find lines that some estimated ports lack. toText builds a tab-separated
 * table that toCsv and toHtml reshape; toJson writes the same data with amounts rounded to cents.
 */
#include "PortComparison.h"

#include "TariffsImpact.h"

#include "calc/CalcText.h"
#include "tariffs/TariffSections.h"

#include <QFileInfo>
#include <QJsonArray>

#include <cmath>
#include <map>
#include <set>

namespace tarvex::wizard {
namespace {

QString captionOf(int section)
{
    return QString(tariffs::kTariffSections.at(static_cast<std::size_t>(section)).caption);
}

QString amount(double value)
{
    return calc::text::fixed2(cents(value));
}

// The tariffs' file name alone, or "subject (file)" when a subject is known.
QString portName(const PortComparison::Port& port)
{
    const QString file = QFileInfo(port.tariffs).fileName();
    return port.subject.isEmpty() ? file : port.subject + QStringLiteral(" (") + file + QLatin1Char(')');
}

} // namespace

PortComparison PortComparison::from(const MatrixCall& matrixCall, const QStringList& tariffsPaths,
                                    const std::vector<MatrixCell>& cells)
{
    PortComparison comparison;
    comparison.call = matrixCall.name;
    std::vector<std::set<std::pair<int, QString>>> present(static_cast<std::size_t>(tariffsPaths.size()));
    std::map<std::pair<int, QString>, std::vector<double>> fees;
    // Every port starts as cancelled; only a cell for its tariffs index replaces that error, so a
    // port with no cell keeps it.
    for (const QString& path : tariffsPaths) {
        Port port;
        port.tariffs = path;
        port.error = QStringLiteral("not estimated (cancelled)");
        comparison.ports.push_back(port);
    }
    for (const MatrixCell& cell : cells) {
        // Cells naming a tariffs index outside the paths are ignored; a later cell for the same
        // tariffs overwrites an earlier one's error, problems and subject.
        if (cell.tariffs < 0 || cell.tariffs >= int(comparison.ports.size()))
            continue;
        const auto t = static_cast<std::size_t>(cell.tariffs);
        Port& port = comparison.ports[t];
        port.error = cell.error;
        port.problems = cell.problems;
        port.subject = cell.subject;
        if (!cell.estimated())
            continue;
        port.sections = cell.sections;
        port.total = cell.grandTotal;
        port.perGrossTon = cell.grossTonnage > 0 ? cell.grandTotal / cell.grossTonnage : 0;
        // Movements with the same section and code add up in one entry; each row is sized to the
        // port count, so a port without the line keeps 0.
        for (const MatrixLine& line : cell.lines) {
            const std::pair<int, QString> key{line.section, line.code};
            present[t].insert(key);
            auto& row = fees[key];
            row.resize(comparison.ports.size(), 0.0);
            row[t] += line.fee;
        }
    }
    // std::map orders keys by section, then code, which becomes the order of `lines`. A line is
    // listed when fewer ports without an error have it than there are such ports: with three
    // ports, one failed, a line in only one of the other two is listed. Failed ports count on
    // neither side.
    for (const auto& [key, row] : fees) {
        std::size_t having = 0;
        std::size_t estimated = 0;
        for (std::size_t t = 0; t < comparison.ports.size(); ++t) {
            if (!comparison.ports[t].error.isEmpty())
                continue;
            ++estimated;
            having += present[t].count(key);
        }
        if (having < estimated)
            comparison.lines.push_back({key.first, key.second, row});
    }
    return comparison;
}

QJsonObject PortComparison::toJson() const
{
    QJsonArray portItems;
    for (const Port& port : ports) {
        QJsonObject item{{QStringLiteral("tariffs"), port.tariffs},
                         {QStringLiteral("subject"), port.subject}};
        // A failed port carries only tariffs, subject and error.
        if (!port.error.isEmpty()) {
            item.insert(QStringLiteral("error"), port.error);
            portItems.append(item);
            continue;
        }
        QJsonObject sections;
        for (int s = 0; s < calc::SectionCount; ++s)
            sections.insert(captionOf(s), cents(port.sections.at(static_cast<std::size_t>(s))));
        item.insert(QStringLiteral("sections"), sections);
        item.insert(QStringLiteral("total"), cents(port.total));
        // Four decimals: 0.123456 becomes 0.1235.
        item.insert(QStringLiteral("perGT"), std::round(port.perGrossTon * 10000.0) / 10000.0);
        if (!port.problems.isEmpty())
            item.insert(QStringLiteral("problems"), QJsonArray::fromStringList(port.problems));
        portItems.append(item);
    }
    QJsonArray lineItems;
    for (const OnlyIn& line : lines) {
        QJsonArray fees;
        for (const double fee : line.fees)
            fees.append(cents(fee));
        lineItems.append(QJsonObject{{QStringLiteral("section"), captionOf(line.section)},
                                     {QStringLiteral("code"), line.code},
                                     {QStringLiteral("fees"), fees}});
    }
    return QJsonObject{{QStringLiteral("call"), call},
                       {QStringLiteral("ports"), portItems},
                       {QStringLiteral("notInEveryPort"), lineItems}};
}

QString PortComparison::toText() const
{
    QString out = QStringLiteral("Call: ") + call + QLatin1Char('\n');
    QStringList head{QStringLiteral("Section")};
    for (const Port& port : ports)
        head << portName(port);
    out += head.join(QLatin1Char('\t')) + QLatin1Char('\n');
    // One row per section; a failed port shows "-" here and its error text in the Total row.
    for (int s = 0; s < calc::SectionCount; ++s) {
        QStringList row{captionOf(s)};
        for (const Port& port : ports)
            row << (port.error.isEmpty() ? amount(port.sections.at(static_cast<std::size_t>(s)))
                                         : QStringLiteral("-"));
        out += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    QStringList total{QStringLiteral("Total")};
    QStringList perGt{QStringLiteral("Per GT")};
    for (const Port& port : ports) {
        total << (port.error.isEmpty() ? amount(port.total) : port.error);
        perGt << (port.error.isEmpty() ? QString::number(port.perGrossTon, 'f', 4) : QStringLiteral("-"));
    }
    out +=
        total.join(QLatin1Char('\t')) + QLatin1Char('\n') + perGt.join(QLatin1Char('\t')) + QLatin1Char('\n');
    if (!lines.empty()) {
        out += QStringLiteral("Lines not charged in every port:\n");
        for (const OnlyIn& line : lines) {
            QStringList row{captionOf(line.section) + QLatin1Char(' ') + line.code};
            for (const double fee : line.fees)
                row << amount(fee);
            out += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
        }
    }
    return out;
}

QString PortComparison::toCsv() const
{
    QString text = toText();
    // Commas inside names, errors or captions become spaces first, so the commas made from tabs
    // next are the only separators; in the other order the separators would turn into spaces too.
    // No field is quoted.
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    text.replace(QLatin1Char('\t'), QLatin1Char(','));
    return text;
}

QString PortComparison::toHtml() const
{
    QString out =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Compare ports</title>"
                       "</head><body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n");
    // Each non-empty line of the text becomes a row and each tab-separated part a cell, so the
    // Call line and the heading of the lines list are one-cell rows.
    const QStringList rows = toText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& row : rows) {
        out += QStringLiteral("<tr>");
        for (const QString& cell : row.split(QLatin1Char('\t')))
            out += QStringLiteral("<td>") + cell.toHtmlEscaped() + QStringLiteral("</td>");
        out += QStringLiteral("</tr>\n");
    }
    return out + QStringLiteral("</table>\n</body></html>\n");
}

} // namespace tarvex::wizard
