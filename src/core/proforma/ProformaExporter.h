#pragma once

#include "ExportFormat.h"
#include "ExportOptions.h"
#include "Proforma.h"

#include "common/Result.h"

#include <QString>

class QIODevice;

namespace tarvex::proforma {

class ExportTempFiles;

// Writes the proforma in one of the file formats (text, PDF, HTML, Word, RTF). The clipboard and the
// opening of the result belong to the windows. A file written gives its path; a failure gives the reason.
class ProformaExporter final
{
public:
    // Writes the document to an open device. Refused for the clipboard and None.
    static Result<void> write(ExportFormat format, const Proforma& proforma, const ExportOptions& options,
                              QIODevice& device);
    // Writes the document to `path`, replacing an existing file only once the new one is complete.
    static Result<QString> writeFile(ExportFormat format, const Proforma& proforma,
                                     const ExportOptions& options, const QString& path);
    // The view export of text, HTML, Word and RTF: a new temporary file named after the proforma's
    // profile name.
    static Result<QString> writeTemporary(ExportFormat format, const Proforma& proforma,
                                          const ExportOptions& options, ExportTempFiles& files);
    // The PDF export: "<profile name>.pdf" in `folder`, replacing a file of that name.
    static Result<QString> writePdfInFolder(const Proforma& proforma, const ExportOptions& options,
                                            const QString& folder);
};

} // namespace tarvex::proforma
