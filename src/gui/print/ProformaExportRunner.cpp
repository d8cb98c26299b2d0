/*
 * Carries out one proforma export chosen by ExportFormat. The clipboard format only sets text and
 * tells the user. PDF and the file formats are written by ProformaExporter, into the PDF folder or
 * into a temporary file from the shared ExportTempFiles. The written file is then handed to the
 * opener. Errors and a file no application opened are reported through the UserPrompt.
 */
#include "ProformaExportRunner.h"

#include "app/DesktopOpener.h"
#include "common/UserPrompt.h"
#include "proforma/TextExporter.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>

#include <utility>

namespace tarvex::gui {

using namespace proforma;

// The default opener passes the URL's local path to DesktopOpener; setOpener can replace it.
ProformaExportRunner::ProformaExportRunner(ExportTempFiles& files, UserPrompt& prompt, QString pdfFolder)
    : m_files(files), m_prompt(prompt), m_pdfFolder(std::move(pdfFolder)),
      m_open([](const QUrl& url) { return DesktopOpener::open(url.toLocalFile()); })
{}

QString ProformaExportRunner::notOpenedMessage(const QString& path)
{
    // Uses CR LF line breaks and native separators, so the path reads as the platform shows it.
    return QStringLiteral("The proforma was exported to\r\n%1\r\nbut no application opened it: open the file "
                          "from its folder.")
        .arg(QDir::toNativeSeparators(path));
}

// None and Clipboard return a success with an empty path and open nothing. PDF and the file
// formats share the tail: a failure is reported and returned unchanged. If the file is written but
// not opened, the user is warned and the result is still a success carrying the path.
Result<QString> ProformaExportRunner::run(ExportFormat format, const Proforma& proforma,
                                          const ExportOptions& options)
{
    Result<QString> result = QString();
    switch (format) {
    case ExportFormat::None:
        return result;
    case ExportFormat::Clipboard:
        QGuiApplication::clipboard()->setText(TextExporter::clipboardText(proforma));
        m_prompt.inform(MessageKind::Information, QStringLiteral("Proforma D/A is copied to Clipboard"));
        return result;
    case ExportFormat::Pdf:
        result = ProformaExporter::writePdfInFolder(proforma, options, m_pdfFolder);
        break;
    case ExportFormat::Txt:
    case ExportFormat::Html:
    case ExportFormat::Doc:
    case ExportFormat::Rtf:
        result = ProformaExporter::writeTemporary(format, proforma, options, m_files);
        break;
    }
    if (!result.ok()) {
        m_prompt.inform(MessageKind::Error, result.message());
        return result;
    }
    if (!m_open(QUrl::fromLocalFile(*result)))
        m_prompt.inform(MessageKind::Warning, notOpenedMessage(*result));
    return result;
}

} // namespace tarvex::gui
