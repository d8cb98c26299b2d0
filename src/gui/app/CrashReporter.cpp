/*
 * Records each unhandled error of the run as a text report and writes it to the standard error.
 * Unless a report box is already open or no prompt is set, it then asks whether to save a report
 * file. The file chooser picks the path and the atomic writer saves the text that `fileText`
 * builds from the newest report, plus the earlier ones when that option is on.
 */
#include "CrashReporter.h"

#include "DialogFileChooser.h"

#include "common/AtomicFileWriter.h"
#include "common/Clock.h"
#include "common/UserPrompt.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>
#include <QtGlobal>

#include <cstdio>

namespace tarvex::gui {

CrashReporter::CrashReporter(UserPrompt* prompt) : m_prompt(prompt) {}

void CrashReporter::report(const QString& error, const QString& where, bool fatal)
{
    const QString text =
        QStringLiteral("Date/time: %1\nProgram: Tarvex %2\nQt: %3\nSystem: %4\nWhere: %5\n"
                       "Error: %6\n")
            .arg(Clock::now().toString(Qt::ISODate), QStringLiteral(TARVEX_VERSION),
                 QString::fromLatin1(qVersion()), QSysInfo::prettyProductName(), where, error);
    // The error is kept and printed before the re-entry check, so an error raised while the box is
    // open is still recorded.
    m_reports.append(text);
    std::fprintf(stderr, "Tarvex: unhandled error: %s (%s)\n", qPrintable(error), qPrintable(where));
    if (m_reporting || !m_prompt)
        return;
    // The box runs a nested event loop in which another error may call `report`; this flag keeps
    // that call from opening a second box.
    m_reporting = true;
    UserMessage message;
    message.kind = MessageKind::Error;
    message.text =
        QStringLiteral("An unexpected error occurred:\n\n%1\n\n%2 Do you want to save a bug report file?")
            .arg(error, fatal ? QStringLiteral("The program cannot go on.")
                              : QStringLiteral("The program goes on."));
    message.buttons = DialogButton::Yes | DialogButton::No;
    message.defaultButton = DialogButton::No;
    if (m_prompt->ask(message) == DialogButton::Yes) {
        // An empty answer saves nothing.
        const QString path = DialogFileChooser::current().chooseOne(
            {FileRequest::Mode::Save, QStringLiteral("Save bug report"),
             QStringLiteral("Text files (*.txt);;All files (*)"), QString(), suggestedPath()});
        QString why;
        // A cancelled chooser saves nothing without a word; a failed write shows the reason the
        // writer gave.
        if (!path.isEmpty() && !writeReport(path, fileText(), &why))
            m_prompt->inform(MessageKind::Error,
                             QStringLiteral("The bug report could not be saved.\n%1").arg(why));
    }
    m_reporting = false;
}

QString CrashReporter::fileText() const
{
    if (m_reports.isEmpty())
        return {};
    // With one report, or with earlier reports turned off, only the newest is written.
    if (!m_includePrevious || m_reports.size() == 1)
        return m_reports.last();
    QString text = m_reports.last();
    text += QStringLiteral("\nEarlier reports of this run:\n");
    // Earlier reports follow oldest first, each after a blank line; e.g. three reports give the
    // third, then the heading, then the first and the second.
    for (qsizetype i = 0; i + 1 < m_reports.size(); ++i)
        text += QStringLiteral("\n") + m_reports.at(i);
    return text;
}

bool CrashReporter::writeReport(const QString& path, const QString& text, QString* error)
{
    return AtomicFileWriter::write(path, text.toUtf8(), error);
}

QString CrashReporter::suggestedPath() const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when there is no documents location; the file name carries the
    // current time as year, month and day, then hours, minutes and seconds.
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder + QStringLiteral("/tarvex-bugreport-") +
           Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".txt");
}

} // namespace tarvex::gui
