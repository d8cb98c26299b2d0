#pragma once

#include <QByteArray>

class QChart;

namespace tarvex::history {
struct VarianceReport;
}

namespace tarvex::gui {

// The variance of a final D/A per section: the proforma and the final amounts side by side (lines entered
// only, as the report's figures). A section with a line or a total over the threshold is marked: its final
// bar in red and "*" before its name.
class VarianceChart final
{
public:
    // Replaces what `chart` shows.
    static void show(QChart& chart, const history::VarianceReport& report);
    // "section,proforma,final,difference,percent,marked" then one row a section.
    static QByteArray csv(const history::VarianceReport& report);
    // Whether the section (a slot, or the added lines' "Other") is marked.
    static bool marked(const history::VarianceReport& report, int section);
};

} // namespace tarvex::gui
