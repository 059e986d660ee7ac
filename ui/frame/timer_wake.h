#pragma once
// Wakes the main frame's periodic timers when something happens in the program. The timers stop
// themselves when a tick finds no work, so an idle program does not wake at all; any event that
// may bring new work (input, a posted message, a queued call, another object's timer, a window
// shown or closed) starts them again. The frame's own ticks, paints, the idle loop's own turns and
// a text field's caret blinking bring none.

#include <functional>

#include <QObject>

class TimerWake : public QObject {
  public:
    // Watches every event of the application while it lives; wake runs before the event is
    // handled. ticking: the object whose timer events are the ticks themselves.
    TimerWake(const QObject& ticking, std::function<void()> wake);
    ~TimerWake() override;
    TimerWake(const TimerWake&) = delete;
    TimerWake& operator=(const TimerWake&) = delete;

    bool eventFilter(QObject* receiver, QEvent* event) override;
    // Whether the event may bring work for the timers.
    static bool bringsWork(const QObject& ticking, const QObject* receiver, const QEvent& event);

  private:
    const QObject& ticking_;
    std::function<void()> wake_;
};
