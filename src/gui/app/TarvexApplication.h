#pragma once

#include "CrashReporter.h"

#include <QApplication>

namespace tarvex::gui {

// The program's application object: sets the names the settings are kept under and catches every error
// that escapes an event handler, handing it to the crash reporter instead of ending the program.
class TarvexApplication final : public QApplication
{
    Q_OBJECT
public:
    TarvexApplication(int& argc, char** argv);
    ~TarvexApplication() override;
    Q_DISABLE_COPY_MOVE(TarvexApplication)

    // The running application object; null when the program runs under another application class.
    static TarvexApplication* instance();

    CrashReporter& crashReporter() { return m_reporter; }

    bool notify(QObject* receiver, QEvent* event) override;

    // Organisation "Brantok", application "TVX", shown as "Tarvex".
    static void setProgramNames();

private:
    CrashReporter m_reporter;
};

} // namespace tarvex::gui
