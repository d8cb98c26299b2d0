#pragma once

#include "TarvexApplication.h"
#include "TestEnvironment.h"

#include <QTest>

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
