/*
 * Fills export options from print options and reads the export font and size list items, falling
 * back when an item cannot be read.
 */
#include "ExportOptions.h"

#include "PrintOptions.h"

namespace tarvex::proforma {

void ExportOptions::applyPrintOptions(const PrintOptions& print)
{
    headerText = print.headerText;
    footerText = print.footerText;
    leftMarginPt = print.toWholePoints(print.leftMargin);
    topMarginPt = print.toWholePoints(print.topMargin);
    bottomMarginPt = print.toWholePoints(print.bottomMargin);
    rightMarginPt = print.toWholePoints(print.rightMargin);
}

QString ExportOptions::fontNameFromItem(const QString& item)
{
    // Without a "(" the whole trimmed item is the name, so "Arial" stays "Arial".
    const qsizetype paren = item.indexOf(QLatin1Char('('));
    return (paren < 0 ? item : item.left(paren)).trimmed();
}

int ExportOptions::fontSizeFromItem(const QString& item)
{
    bool ok = false;
    const int size = item.trimmed().toInt(&ok);
    // "12" gives 12, while "0", "-3" or "large" give 10.
    return ok && size > 0 ? size : 10;
}

int ExportOptions::htmlFontSize(int pointSize)
{
    if (pointSize < 10)
        return 1;
    return pointSize <= 12 ? 2 : 3;
}

} // namespace tarvex::proforma
