#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace tarvex::proforma {

class Proforma;

// The cost breakdown chart as the proforma's outputs draw it: a heading, then a row a section, the largest
// first, with the section's name, a bar as long as its share against the largest share, and its amount and
// share after the bar. Laid out once, in points measured right and down from the figure's top-left corner,
// for a width and a font size; the PDF, the HTML page and the print preview each draw the same boxes and
// texts with their own means.
class BreakdownFigure final
{
public:
    struct Box
    {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        quint32 rgb = 0; // 0xRRGGBB
    };
    struct Text
    {
        double x = 0;
        double baseline = 0;
        QString text;
        bool bold = false;
    };
    // The width in points of a text at the figure's font size.
    using TextWidth = std::function<double(const QString& text, bool bold)>;

    static constexpr quint32 kBarColour = 0x3b6ea5;
    static constexpr quint32 kAxisColour = 0x808080;

    // The chart of `proforma` (empty when it has none) within `width` points.
    static BreakdownFigure layout(const Proforma& proforma, double width, double fontSize,
                                  const TextWidth& textWidth);
    // A generous width for outputs that cannot measure their text: 0.6 of the size a character, bold 0.65.
    static double roughWidth(const QString& text, double fontSize, bool bold);

    bool isEmpty() const { return texts.empty(); }

    double width = 0;
    double height = 0;
    double fontSize = 0;
    std::vector<Box> boxes;
    std::vector<Text> texts;
};

} // namespace tarvex::proforma
