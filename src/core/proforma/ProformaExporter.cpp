#include "ProformaExporter.h"

#include "ExportTempFiles.h"
#include "HtmlExporter.h"
#include "PdfExporter.h"
#include "RtfExporter.h"
#include "TextExporter.h"

#include "common/AtomicFileWriter.h"

#include <QBuffer>
#include <QDir>

namespace tarvex::proforma {

bool ProformaExporter::write(ExportFormat format, const Proforma& proforma, const ExportOptions& options,
                             QIODevice& device, QString* error)
{
    switch (format) {
    case ExportFormat::Txt:
        return TextExporter::write(proforma, options, device, error);
    case ExportFormat::Pdf:
        return PdfExporter::write(proforma, options, device, error);
    case ExportFormat::Html:
        return HtmlExporter::write(proforma, options, HtmlExporter::Flavour::WebPage, device, error);
    case ExportFormat::Doc:
        return HtmlExporter::write(proforma, options, HtmlExporter::Flavour::Word, device, error);
    case ExportFormat::Rtf:
        return RtfExporter::write(proforma, options, device, error);
    case ExportFormat::Clipboard:
    case ExportFormat::None:
        break;
    }
    if (error)
        *error = QStringLiteral("This export format writes no file");
    return false;
}

ExportResult ProformaExporter::writeFile(ExportFormat format, const Proforma& proforma,
                                         const ExportOptions& options, const QString& path)
{
    ExportResult result;
    result.path = path;
    // Refused before the document is composed, as any write to a file the user may not write.
    if (!AtomicFileWriter::checkWritable(path, &result.error))
        return result;
    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!write(format, proforma, options, buffer, &error)) {
        result.error = error;
        return result;
    }
    buffer.close();
    result.ok = AtomicFileWriter::write(path, document, &result.error);
    return result;
}

ExportResult ProformaExporter::writeTemporary(ExportFormat format, const Proforma& proforma,
                                              const ExportOptions& options, ExportTempFiles& files)
{
    const QString extension = exportFormatExtension(format);
    if (extension.isEmpty() || format == ExportFormat::Pdf) {
        ExportResult result;
        result.error = QStringLiteral("This export format writes no temporary file");
        return result;
    }
    return writeFile(format, proforma, options, files.newPath(proforma.profileName, extension));
}

ExportResult ProformaExporter::writePdfInFolder(const Proforma& proforma, const ExportOptions& options,
                                                const QString& folder)
{
    return writeFile(ExportFormat::Pdf, proforma, options,
                     QDir(folder).filePath(PdfExporter::fileNameFor(proforma.profileName)));
}

} // namespace tarvex::proforma
