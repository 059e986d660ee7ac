#include "ui/app/first_paint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

namespace {

// A window system that never exposes a window (a window manager that keeps it unmapped) must
// not hold up start-up: after this long the rest goes on and the windows draw when exposed.
constexpr int kExposeWaitMs = 1000;

bool waitingForExposure() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowHandle() && !window->windowHandle()->isExposed())
            return true;
    return false;
}

}  // namespace

void drawShownWindowsNow(QWidget& mainWindow) {
    QElapsedTimer waited;
    waited.start();
    // The frame's own timers wake the wait at least every few tens of milliseconds.
    while (mainWindow.isVisible() && waitingForExposure() && waited.elapsed() < kExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
