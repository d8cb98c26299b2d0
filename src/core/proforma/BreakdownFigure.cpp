/*
 * Lays out the proforma's cost breakdown chart as boxes and texts in points, all sized from the
 * font size. The caller supplies the text measure, and `fitted` uses it to shorten names and the
 * title with "...". `roughWidth` can serve as that measure when nothing better is at hand.
 */
#include "BreakdownFigure.h"

#include "Proforma.h"
#include "ProformaSource.h"

#include <algorithm>

namespace tarvex::proforma {
namespace {

// `text` cut at its end, with "...", until it is at most `room` wide.
QString fitted(const QString& text, double room, bool bold, const BreakdownFigure::TextWidth& textWidth)
{
    // A text that already fits is returned as it is, without "...".
    if (textWidth(text, bold) <= room)
        return text;
    QString cut = text;
    // One character at a time is removed until the text plus "..." fits; if even "..." alone is
    // too wide, the result is just "...".
    while (!cut.isEmpty() && textWidth(cut + QStringLiteral("..."), bold) > room)
        cut.chop(1);
    return cut + QStringLiteral("...");
}

} // namespace

double BreakdownFigure::roughWidth(const QString& text, double fontSize, bool bold)
{
    // 10 characters at 10 points measure 60 points, or 65 when bold.
    return double(text.size()) * fontSize * (bold ? 0.65 : 0.6);
}

BreakdownFigure BreakdownFigure::layout(const Proforma& proforma, double width, double fontSize,
                                        const TextWidth& textWidth)
{
    BreakdownFigure figure;
    // A chart is laid out only when the proforma has one and the width and font size are positive;
    // otherwise the figure stays empty.
    if (!proforma.hasChart() || width <= 0 || fontSize <= 0)
        return figure;
    const double f = fontSize;
    // Everything scales with the font size: at 10 points the heading takes 20, each row 18, a bar
    // is 11 high, and the gaps are 6.
    const double headingHeight = 2.0 * f;
    const double pitch = 1.8 * f;
    const double barHeight = 1.1 * f;
    const double gap = 0.6 * f;
    const auto& parts = proforma.chart.parts();

    QStringList values;
    double nameWidth = 0;
    double valueWidth = 0;
    for (const CostBreakdown::Part& part : parts) {
        values << ProformaSource::totalText(part.amount, proforma.decimalSeparator) + QStringLiteral("  (") +
                      CostBreakdown::shareText(part.sharePercent) + QLatin1Char(')');
        nameWidth = std::max(nameWidth, textWidth(part.name, false));
        valueWidth = std::max(valueWidth, textWidth(values.back(), false));
    }
    // The names take what they need, at most two fifths of the width; the bars get the rest but for the
    // longest amount after the longest bar.
    const double nameRoom = std::min(nameWidth, 0.4 * width);
    const double barLeft = nameRoom + gap;
    // For example, with a width of 400, names 120 wide, values 100 wide and a font of 10, the bars
    // start at 126 and get 400 - 126 - 6 - 100 = 168. They never get less than 4 font sizes, even
    // if the value text then runs past the width.
    const double barRoom = std::max(width - barLeft - gap - valueWidth, 4.0 * f);
    // The first part is taken as the largest share, as the parts come largest first, so its bar
    // gets all of barRoom.
    const double largest = parts.front().sharePercent;

    figure.width = width;
    figure.fontSize = f;
    figure.texts.push_back({0, 1.1 * f, fitted(proforma.chartTitle, width, true, textWidth), true});
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const double top = headingHeight + pitch * double(i);
        // The bar is centred in its row, and the baseline sits 0.35 font sizes below the row's
        // middle. At 10 points the first row starts at 20, its bar at 23.5, and its baseline at
        // 32.5.
        const double baseline = top + pitch / 2 + 0.35 * f;
        // A share half the largest gets half the room (84 of 168). Every bar is at least 0.5
        // points long so that a tiny share still shows.
        const double length = std::max(0.5, barRoom * parts[i].sharePercent / largest);
        figure.texts.push_back({0, baseline, fitted(parts[i].name, nameRoom, false, textWidth), false});
        figure.boxes.push_back({barLeft, top + (pitch - barHeight) / 2, length, barHeight, kBarColour});
        figure.texts.push_back({barLeft + length + gap, baseline, values.at(qsizetype(i)), false});
    }
    const double rowsHeight = pitch * double(parts.size());
    // A thin axis, 0.75 points wide, runs just left of the bars, from below the heading down over
    // all rows.
    figure.boxes.push_back({barLeft - 0.75, headingHeight, 0.75, rowsHeight, kAxisColour});
    // One font size of space is left below the last row.
    figure.height = headingHeight + rowsHeight + f;
    return figure;
}

} // namespace tarvex::proforma
