#pragma once

#include "proforma/ExportOptions.h"
#include "proforma/Proforma.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvex {
class UserPrompt;
}
namespace tarvex::proforma {
struct ProformaSource;
}

namespace tarvex::gui {

// "Send by e-mail": writes the documents as PDF files into a new folder of the user's own (readable by the
// user only) and opens the user's mail program on a new message with them attached, through `xdg-email`
// (an argument list, never a shell line). When no mail program answers, the operator is told so and where the
// files are; the folder is left for the user either way, since the mail program reads the files later.
class ProformaMailer final
{
public:
    explicit ProformaMailer(UserPrompt& prompt) : m_prompt(prompt) {}

    struct Document
    {
        QString fileName; // without folder, ".pdf" included
        proforma::Proforma sheet;
    };
    // True when the mail program took the message.
    bool send(const QString& subject, const QString& body, const QList<Document>& documents,
              const proforma::ExportOptions& options);

    // A template of the settings with the proforma texts' placeholders replaced, line by line.
    static QString fill(const QString& text, const proforma::ProformaSource& source);
    // A file name made of `name`'s letters, digits, blanks, "-" and "_" ("Proforma" when none is left).
    static QString fileNameOf(const QString& name);

    // The folder of the last message's files.
    const QString& lastFolder() const { return m_folder; }
    // The program run; "xdg-email" (found on PATH) unless replaced.
    QString program = QStringLiteral("xdg-email");

private:
    UserPrompt& m_prompt;
    QString m_folder;
};

} // namespace tarvex::gui
