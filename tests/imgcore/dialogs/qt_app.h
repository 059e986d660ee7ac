#pragma once
// One QApplication for the whole test program (offscreen under ctest).
#include <QApplication>
#include <QDir>
#include <QWidget>

inline QApplication& testApp() {
    static int argc = 1;
    static char name[] = "test_imgcore_dialogs";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Keeps a picture of a widget beside the test program for review (never compared).
inline void saveGrab(QWidget* w, const char* name) {
    QDir dir = QDir::current();
    dir.mkpath(QStringLiteral("grabs"));
    w->grab().save(dir.filePath(QStringLiteral("grabs/%1.png").arg(QString::fromUtf8(name))));
}
