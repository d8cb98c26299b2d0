#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tarvex {
class UserPrompt;
}

namespace tarvex::gui {

// Reports errors that escaped an event handler: shows the error, offers to save a bug report file, and lets
// the program go on.
//
// A report holds the time, the program's version, the system, the error's text and where it arose. With
// `includePreviousReports` on, a saved file also holds the reports made earlier in this run.
class CrashReporter final
{
public:
    // `prompt` is not owned and must outlive the reporter (or be replaced first).
    explicit CrashReporter(UserPrompt* prompt = nullptr);

    void setPrompt(UserPrompt* prompt) { m_prompt = prompt; }

    bool includePreviousReports() const { return m_includePrevious; }
    void setIncludePreviousReports(bool on) { m_includePrevious = on; }

    // Shows the error and offers to save it. An error raised while a report is being shown is only
    // recorded (and written to the standard error), never shown in a second box. `fatal`: the program ends
    // after the report (the box says so).
    void report(const QString& error, const QString& where, bool fatal = false);

    // Every report of this run, oldest first.
    const QStringList& reports() const { return m_reports; }
    // The text a report file would hold for the newest report.
    QString fileText() const;
    // Writes `text` atomically; false, with the reason in `error`, when it could not be written.
    static bool writeReport(const QString& path, const QString& text, QString* error = nullptr);

private:
    QString suggestedPath() const;

    UserPrompt* m_prompt;
    bool m_includePrevious = false;
    bool m_reporting = false;
    QStringList m_reports;
};

} // namespace tarvex::gui
