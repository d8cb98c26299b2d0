#pragma once

#include "ExportFormat.h"
#include "ExportOptions.h"
#include "Proforma.h"

#include <QString>

class QIODevice;

namespace tarvex::proforma {

class ExportTempFiles;

// The outcome of writing a document.
struct ExportResult
{
    bool ok = false;
    QString path;  // the file written
    QString error; // why it failed
};

// Writes the proforma in one of the file formats (text, PDF, HTML, Word, RTF). The clipboard and the
// opening of the result belong to the windows.
class ProformaExporter final
{
public:
    // Writes the document to an open device. False, with `error` set, for the clipboard and None.
    static bool write(ExportFormat format, const Proforma& proforma, const ExportOptions& options,
                      QIODevice& device, QString* error);
    // Writes the document to `path`, replacing an existing file only once the new one is complete.
    static ExportResult writeFile(ExportFormat format, const Proforma& proforma, const ExportOptions& options,
                                  const QString& path);
    // The view export of text, HTML, Word and RTF: a new temporary file named after the proforma's
    // profile name.
    static ExportResult writeTemporary(ExportFormat format, const Proforma& proforma,
                                       const ExportOptions& options, ExportTempFiles& files);
    // The PDF export: "<profile name>.pdf" in `folder`, replacing a file of that name.
    static ExportResult writePdfInFolder(const Proforma& proforma, const ExportOptions& options,
                                         const QString& folder);
};

} // namespace tarvex::proforma
