#include "ui/frame/timer_wake.h"

#include <utility>

#include <QCoreApplication>
#include <QEvent>

#include "platform/docview/win_app.h"

TimerWake::TimerWake(const QObject& ticking, std::function<void()> wake)
    : ticking_(ticking), wake_(std::move(wake)) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

TimerWake::~TimerWake() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool TimerWake::bringsWork(const QObject& ticking, const QObject* receiver, const QEvent& event) {
    switch (event.type()) {
        // What the ticks themselves cause: drawing the tiles they made ready.
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
            return false;
        case QEvent::Timer:
            // A text field's own timers (its caret blinking) only repaint the field.
            return receiver != &ticking && !(receiver && receiver->inherits("QInputControl"));
        default:
            return !CWinApp::isIdleWake(event);
    }
}

bool TimerWake::eventFilter(QObject* receiver, QEvent* event) {
    if (event && wake_ && bringsWork(ticking_, receiver, *event)) wake_();
    return false;
}
