#pragma once

#include "proforma/ExportFormat.h"
#include "proforma/ExportOptions.h"
#include "proforma/Proforma.h"
#include "proforma/ProformaExporter.h"

#include <QUrl>

#include <functional>

namespace tarvex {
class UserPrompt;
}
namespace tarvex::proforma {
class ExportTempFiles;
}

namespace tarvex::gui {

// Runs an export of the proforma the way the wizard's "Export and View as" does: text, HTML, Word and
// RTF go to a new temporary file, the PDF to "<profile name>.pdf" in the PDF folder (replacing a file of
// that name); the file is then opened with the application the desktop associates with its type. The
// clipboard gets the lines as text and the message "Proforma D/A is copied to Clipboard". Failures are
// told through the prompt, and so is a file no application opened, with the place it was written to.
class ProformaExportRunner final
{
public:
    using Opener = std::function<bool(const QUrl&)>;

    // `files` and `prompt` must outlive the runner. `pdfFolder` is the data folder unless the user picked
    // another place.
    ProformaExportRunner(proforma::ExportTempFiles& files, UserPrompt& prompt, QString pdfFolder);

    // What the user is told when no application opened the file written at `path`.
    static QString notOpenedMessage(const QString& path);

    // Replaces the desktop's opening (DesktopOpener; tests).
    void setOpener(Opener opener) { m_open = std::move(opener); }

    // Exports; None does nothing and reports success without a path.
    Result<QString> run(proforma::ExportFormat format, const proforma::Proforma& proforma,
                        const proforma::ExportOptions& options);

private:
    proforma::ExportTempFiles& m_files;
    UserPrompt& m_prompt;
    QString m_pdfFolder;
    Opener m_open;
};

} // namespace tarvex::gui
