#include "imgcore/dialogs/qt_host.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include "imgcore/core/platform_seams.h"
#include "imgcore/dialogs/w32_window.h"

void qtPumpMessages(HWND window, int n) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) return;
    QPointer<QWidget> w = widgetOf(window);
    const bool disabled = w && w->isEnabled();
    // Disabling takes the focus from the window's controls: it goes back where it was.
    QPointer<QWidget> focus = disabled ? w->focusWidget() : nullptr;
    if (disabled) w->setEnabled(false);
    // Each round dispatches what is pending now and never waits for more.
    for (int left = n - 1; left > 0; --left)
        if (!dispatcher->processEvents(QEventLoop::AllEvents)) break;
    if (disabled && w) {
        w->setEnabled(true);
        if (focus && focus->isEnabled() && !w->focusWidget()) focus->setFocus();
    }
}

void qtHostEventRound() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void qtScreenDPI(int& x, int& y) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        x = qRound(s->logicalDotsPerInchX());
        y = qRound(s->logicalDotsPerInchY());
    }
}

namespace {

// Installs the Qt host services once, when the library loads.
struct QtHostInstaller {
    QtHostInstaller() {
        setMessagePump(qtPumpMessages);
        setHostEventRound(qtHostEventRound);
        setScreenDPIProvider(qtScreenDPI);
        setActiveWindowProvider([]() -> HWND { return QApplication::activeWindow(); });
    }
};
const QtHostInstaller qtHostInstaller;

}  // namespace
