/*
 * Translates between export codes, the export list's items, file extensions and short names. The
 * name lookup reuses the extension table, so names and extensions stay in step.
 */
#include "ExportFormat.h"

namespace tarvex::proforma {

QStringList exportFormatItems()
{
    return {QStringLiteral("TXT,    Plain Text Format"), QStringLiteral("PDF,    Portable Doc.Format"),
            QStringLiteral("HTML, Web Page Format "),    QStringLiteral("DOC,   Microsoft Word"),
            QStringLiteral("RTF,    Rich Text Format"),  QStringLiteral("Clipboard (as text)")};
}

ExportFormat exportFormatFromCode(int code)
{
    // Codes 1..6 are cast straight to the enum, so the enum's values must stay equal to the list
    // positions.
    return code >= 1 && code <= 6 ? ExportFormat(code) : ExportFormat::None;
}

QString exportFormatExtension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Txt:
        return QStringLiteral("txt");
    case ExportFormat::Pdf:
        return QStringLiteral("pdf");
    case ExportFormat::Html:
        return QStringLiteral("html");
    case ExportFormat::Doc:
        return QStringLiteral("doc");
    case ExportFormat::Rtf:
        return QStringLiteral("rtf");
    case ExportFormat::Clipboard:
    case ExportFormat::None:
        break;
    }
    return {};
}

ExportFormat exportFormatFromName(const QString& name)
{
    const QString n = name.trimmed().toLower();
    // The clipboard has no extension, so it is matched by name before the loop. An empty name
    // matches nothing and gives None.
    if (n == QLatin1String("clipboard"))
        return ExportFormat::Clipboard;
    // Only Txt to Rtf (codes 1..5) have extensions. " PDF " becomes "pdf" after trimming and
    // lowering, giving Pdf.
    for (int code = 1; code <= 5; ++code) {
        if (exportFormatExtension(ExportFormat(code)) == n)
            return ExportFormat(code);
    }
    return ExportFormat::None;
}

} // namespace tarvex::proforma
