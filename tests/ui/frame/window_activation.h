#pragma once
// Focus tests need their window to be the active one, as it is on a desktop.

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

namespace frame_test {

// Activates the window and waits (two seconds at most) until it is the active one.
inline bool activateForTest(QWidget& window) {
    window.activateWindow();
    QElapsedTimer clock;
    clock.start();
    while (QApplication::activeWindow() != &window && clock.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return QApplication::activeWindow() == &window;
}

}  // namespace frame_test
