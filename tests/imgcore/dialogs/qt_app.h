#pragma once
// The test program's QApplication (made by test_main.cpp, offscreen under ctest).
#include <QApplication>
#include <QDir>
#include <QWidget>

inline QApplication& testApp() {
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

// Keeps a picture of a widget beside the test program for review (never compared).
inline void saveGrab(QWidget* w, const char* name) {
    QDir dir = QDir::current();
    dir.mkpath(QStringLiteral("grabs"));
    w->grab().save(dir.filePath(QStringLiteral("grabs/%1.png").arg(QString::fromUtf8(name))));
}
