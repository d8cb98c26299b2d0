#pragma once

#include <QString>
#include <QStringList>

namespace tarvex::proforma {

// The export formats; the value is the export code, the position of the format in the export list
// counted from 1. `None` (0) exports nothing.
enum class ExportFormat { None = 0, Txt = 1, Pdf = 2, Html = 3, Doc = 4, Rtf = 5, Clipboard = 6 };

// The items of the export lists, in code order: "TXT,    Plain Text Format", ...
QStringList exportFormatItems();
// The format of an export code; None for a code outside 1..6.
ExportFormat exportFormatFromCode(int code);
// "txt", "pdf", "html", "doc", "rtf"; empty for the clipboard and None.
QString exportFormatExtension(ExportFormat format);
// The format named by a short name ("txt", "PDF", "html", "doc", "rtf", "clipboard"); None when unknown.
ExportFormat exportFormatFromName(const QString& name);

} // namespace tarvex::proforma
