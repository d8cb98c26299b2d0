/*
 * Fills placeholders into mail text and sends proformas through an external program. send writes
 * each document as a PDF into a new temporary folder. It then runs `program` with --subject,
 * --body and one --attach per file, waiting for it to start and to finish. Failures are reported
 * through m_prompt. The folder stays on disk, and its path is kept in m_folder.
 */
#include "ProformaMailer.h"

#include "common/UserPrompt.h"
#include "proforma/Placeholders.h"
#include "proforma/ProformaExporter.h"
#include "proforma/ProformaSource.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace tarvex::gui {

QString ProformaMailer::fill(const QString& text, const proforma::ProformaSource& source)
{
    // Placeholders are replaced one line at a time, so a placeholder cannot span a line break, and
    // the breaks themselves are kept.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = proforma::Placeholders::general(line, source);
    return lines.join(QLatin1Char('\n'));
}

QString ProformaMailer::fileNameOf(const QString& name)
{
    QString out;
    // Keeps letters, digits, spaces, hyphens and underscores; simplified() then collapses and
    // trims spaces. For example, "A/B: Port" becomes "AB Port", and a name with nothing left
    // becomes "Proforma".
    for (const QChar c : name) {
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_'))
            out.append(c);
    }
    out = out.simplified();
    return out.isEmpty() ? QStringLiteral("Proforma") : out;
}

bool ProformaMailer::send(const QString& subject, const QString& body, const QList<Document>& documents,
                          const proforma::ExportOptions& options)
{
    // A folder of its own (mode 0700), kept: the mail program attaches the files after this returns.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tarvex-mail-XXXXXX"));
    if (!folder.isValid()) {
        m_prompt.inform(MessageKind::Error,
                        QStringLiteral("No folder for the e-mail's files: ") + folder.errorString());
        return false;
    }
    // Kept even when a later step fails, so the files written so far stay on disk.
    folder.setAutoRemove(false);
    m_folder = folder.path();
    QStringList arguments{QStringLiteral("--subject"), subject, QStringLiteral("--body"), body};
    for (const Document& document : documents) {
        const Result<QString> written = proforma::ProformaExporter::writeFile(
            proforma::ExportFormat::Pdf, document.sheet, options, folder.filePath(document.fileName));
        if (!written.ok()) {
            m_prompt.inform(MessageKind::Error, written.message());
            return false;
        }
        // Attaches the path the exporter reports having written.
        arguments << QStringLiteral("--attach") << *written;
    }
    QProcess mail;
    mail.start(program, arguments);
    QString why;
    // Blocks up to 10 s for the start and 60 s for the finish. A crash or nonzero exit is reported
    // as no mail program found.
    if (!mail.waitForStarted(10000))
        why = program + QStringLiteral(" could not be started (") + mail.errorString() + QLatin1Char(')');
    else if (!mail.waitForFinished(60000))
        why = program + QStringLiteral(" did not answer");
    else if (mail.exitStatus() != QProcess::NormalExit || mail.exitCode() != 0)
        why = program + QStringLiteral(" found no mail program (exit code %1)").arg(mail.exitCode());
    if (why.isEmpty())
        return true;
    // The message tells the user where the files are, so they can attach them by hand.
    m_prompt.inform(MessageKind::Warning, QStringLiteral("No mail program answered: ") + why +
                                              QStringLiteral(".\r\nThe files are in ") + m_folder +
                                              QStringLiteral("; attach them to a message yourself."));
    return false;
}

} // namespace tarvex::gui
