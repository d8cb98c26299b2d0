#pragma once

#include "TestEnvironment.h"
#include "app/TarvexApplication.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace tarvex::test {

// A window ready to be pictured: exposed on its screen, with the layout and paint requests it has posted
// handled. False when it never got exposed.
inline bool settled(QWidget& window)
{
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return true;
}

} // namespace tarvex::test

// main() for a window test: isolated settings and folders, the program's own application object (so errors
// escaping event handlers reach the crash reporter), offscreen.
#define TARVEX_GUI_TEST_MAIN(TestClass)                                                                      \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        tarvex::test::isolateProcess();                                                                      \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                             \
        tarvex::gui::TarvexApplication app(argc, argv);                                                      \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
