#pragma once
// One QApplication for the whole test program (offscreen under ctest).
#include <QApplication>

inline QApplication& testApp() {
    static int argc = 1;
    static char name[] = "test_imgcore_dialogs";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}
