/*
 * Renders a Proforma into one of the file formats and takes care of where the bytes go. write
 * picks the exporter by format, sending HTML and Word both through the HTML exporter with
 * different flavours. writeFile first checks that the path can be written, renders into memory,
 * then hands the complete bytes to AtomicFileWriter. writeTemporary and writePdfInFolder only
 * choose the path and then call writeFile.
 */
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

Result<void> ProformaExporter::write(ExportFormat format, const Proforma& proforma,
                                     const ExportOptions& options, QIODevice& device)
{
    switch (format) {
    case ExportFormat::Txt:
        return TextExporter::write(proforma, options, device);
    case ExportFormat::Pdf:
        return PdfExporter::write(proforma, options, device);
    case ExportFormat::Html:
        return HtmlExporter::write(proforma, options, HtmlExporter::Flavour::WebPage, device);
    case ExportFormat::Doc:
        return HtmlExporter::write(proforma, options, HtmlExporter::Flavour::Word, device);
    case ExportFormat::Rtf:
        return RtfExporter::write(proforma, options, device);
    case ExportFormat::Clipboard:
    case ExportFormat::None:
        break;
    }
    // Reached for Clipboard and None. The Refused kind lets callers tell this apart from a failed
    // write.
    return Result<void>::failure(QStringLiteral("This export format writes no file"), FailureKind::Refused);
}

Result<QString> ProformaExporter::writeFile(ExportFormat format, const Proforma& proforma,
                                            const ExportOptions& options, const QString& path)
{
    QString error;
    // Refused before the document is composed, as any write to a file the user may not write.
    if (!AtomicFileWriter::checkWritable(path, &error))
        return Result<QString>::failure(error);
    // The document is rendered into memory, so a failing exporter never touches the target file.
    // The file is written only once all the bytes exist.
    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    // The exporter's failure is passed on as it is, and the in-memory buffer is dropped.
    if (const Result<void> written = write(format, proforma, options, buffer); !written)
        return written.error();
    buffer.close();
    if (!AtomicFileWriter::write(path, document, &error))
        return Result<QString>::failure(error);
    return path;
}

Result<QString> ProformaExporter::writeTemporary(ExportFormat format, const Proforma& proforma,
                                                 const ExportOptions& options, ExportTempFiles& files)
{
    const QString extension = exportFormatExtension(format);
    // A format with no extension is refused, and so is PDF, even though it has one, because PDF
    // goes through writePdfInFolder.
    if (extension.isEmpty() || format == ExportFormat::Pdf)
        return Result<QString>::failure(QStringLiteral("This export format writes no temporary file"),
                                        FailureKind::Refused);
    return writeFile(format, proforma, options, files.newPath(proforma.profileName, extension));
}

Result<QString> ProformaExporter::writePdfInFolder(const Proforma& proforma, const ExportOptions& options,
                                                   const QString& folder)
{
    // The file name comes from PdfExporter for the profile name. An existing file of that name is
    // replaced by writeFile's atomic write.
    return writeFile(ExportFormat::Pdf, proforma, options,
                     QDir(folder).filePath(PdfExporter::fileNameFor(proforma.profileName)));
}

} // namespace tarvex::proforma
