/*
 * Sets the program's names, icon and desktop file name when constructed, and records itself for
 * instance(). It also wraps every event delivery so that an exception is handed to the crash
 * reporter instead of leaving the event loop.
 */
#include "TarvexApplication.h"

#include "Pictures.h"
#include "common/ProgramNames.h"

#include <QEvent>

#include <exception>

namespace tarvex::gui {
namespace {

// Set by the constructor and cleared by the destructor, so instance() is null outside that span.
TarvexApplication* g_instance = nullptr;

QString describe(const QObject* receiver, const QEvent* event)
{
    // Gives text such as "QPushButton okButton, event 2" to locate the failure.
    QString where = receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QStringLiteral("?");
    if (receiver && !receiver->objectName().isEmpty())
        where += QLatin1Char(' ') + receiver->objectName();
    if (event)
        where += QStringLiteral(", event %1").arg(int(event->type()));
    return where;
}

} // namespace

TarvexApplication::TarvexApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setProgramNames();
    setWindowIcon(Pictures::program());
    setDesktopFileName(QStringLiteral("tarvex"));
    g_instance = this;
}

TarvexApplication::~TarvexApplication()
{
    g_instance = nullptr;
}

TarvexApplication* TarvexApplication::instance()
{
    return g_instance;
}

void TarvexApplication::setProgramNames()
{
    ProgramNames::apply();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tarvex"));
}

bool TarvexApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        // what() is read as local 8-bit text.
        m_reporter.report(QString::fromLocal8Bit(e.what()), describe(receiver, event));
    } catch (...) {
        m_reporter.report(QStringLiteral("Unknown error"), describe(receiver, event));
    }
    // After a caught exception, the event is reported as not handled.
    return false;
}

} // namespace tarvex::gui
