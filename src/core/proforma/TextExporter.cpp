/*
 * Writes the proforma as UTF-8 text, or joins its texts for the clipboard. Line ends are those of
 * the platform the program was built for. toText builds the whole text before write() sends it in
 * one call.
 */
#include "TextExporter.h"

#include <QIODevice>

namespace tarvex::proforma {
namespace {

QLatin1String lineEnd()
{
#ifdef Q_OS_WIN
    return QLatin1String("\r\n");
#else
    return QLatin1String("\n");
#endif
}

} // namespace

QByteArray TextExporter::toText(const Proforma& proforma, const ExportOptions& options)
{
    QString text;
    if (!options.headerText.isEmpty())
        text += options.headerText + lineEnd() + lineEnd();
    for (const ProformaLine& line : proforma.lines())
        text += line.text + lineEnd();
    if (!options.footerText.isEmpty())
        text += lineEnd() + options.footerText + lineEnd();
    return text.toUtf8();
}

QString TextExporter::clipboardText(const Proforma& proforma)
{
    // The line end goes only between texts, never after the last one.
    return proforma.texts().join(lineEnd());
}

Result<void> TextExporter::write(const Proforma& proforma, const ExportOptions& options, QIODevice& device)
{
    const QByteArray bytes = toText(proforma, options);
    if (device.write(bytes) != bytes.size())
        return Result<void>::failure(device.errorString());
    return {};
}

} // namespace tarvex::proforma
