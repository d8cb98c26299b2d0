#pragma once

class QChart;

namespace tarvex::proforma {
class CostBreakdown;
}

namespace tarvex::gui {

// The cost breakdown as horizontal bars: one bar a section, the largest on top, its length and its label
// the share of the grand total; the axis names each section with its amount.
class BreakdownChart final
{
public:
    // Replaces what `chart` shows.
    static void show(QChart& chart, const proforma::CostBreakdown& breakdown);
};

} // namespace tarvex::gui
