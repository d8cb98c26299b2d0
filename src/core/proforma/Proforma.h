#pragma once

#include "CostBreakdown.h"
#include "SecondCurrency.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tarvex::proforma {

// The part of the proforma a line comes from; the value is the line kind's one-letter code.
enum class LineKind : char {
    Introduction = 'P',
    Item = 'I',
    Section = 'S', // section sub-totals, the grand total and the blank separator lines
    Note = 'N',
    Ending = 'E',
};

// "P", "I", "S", "N" or "E".
QChar lineKindCode(LineKind kind);
// The kind of a one-letter code; false when the code names no kind.
bool lineKindFromCode(QChar code, LineKind* kind);

struct ProformaLine
{
    QString text;
    LineKind kind = LineKind::Introduction;

    bool operator==(const ProformaLine&) const = default;
};

// A composed proforma D/A: its lines in order, each with its kind, and the names its outputs need.
// The composer fills it afresh for each print or export; the outputs only read it.
class Proforma final
{
public:
    Proforma() = default;

    // The document's title (printed above the lines of the PDF, the HTML page title): "Proforma D/A".
    QString title = QStringLiteral("Proforma D/A");
    // The vessel's name, informal.
    QString vesselName;
    // The name under which the vessel profile is saved; exported files are named after it.
    QString profileName;
    // The second currency and its locked rate the amounts were also shown in; unset for most proformas.
    SecondCurrency secondCurrency;
    // The decimal separator the amounts are written with (the estimate's).
    QChar decimalSeparator = RegionalSettings::machine().decimalSeparator;
    // The cost breakdown the outputs draw as bars before line `chartAt` (at the end when it equals the
    // number of lines), under the heading `chartTitle`. Empty unless the proforma content asks for the
    // chart: without one every output is as it always was.
    CostBreakdown chart;
    qsizetype chartAt = 0;
    QString chartTitle;
    bool hasChart() const { return !chart.isEmpty(); }

    const std::vector<ProformaLine>& lines() const { return m_lines; }
    void append(LineKind kind, const QString& text);
    // Appends the separator line: one blank, kind "S".
    void appendSeparator();
    void clear() { m_lines.clear(); }
    bool isEmpty() const { return m_lines.empty(); }
    qsizetype size() const { return qsizetype(m_lines.size()); }

    // The line texts in order (what every export writes).
    QStringList texts() const;

private:
    std::vector<ProformaLine> m_lines;
};

} // namespace tarvex::proforma
