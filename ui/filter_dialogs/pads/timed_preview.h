#pragma once
// The preview that waits: a change starts a one-shot wait of 250 ms on the control clock and
// the preview runs when it ends, so typing several digits or finishing a drag previews once,
// with the values current at that moment.

#include <functional>

#include "platform/controls/control_clock.h"

class TimedPreview {
  public:
    static constexpr int kTimerId = 1000;
    static constexpr int kDelayMs = 250;

    // `fire` previews the current record (the dialog's compare-and-apply).
    explicit TimedPreview(std::function<void()> fire);

    // Starts the wait unless one is pending or `quiet` (dragging, preview off, or the record
    // equals the last previewed one).
    void schedule(bool quiet);
    bool pending() const { return timer_.isActive(); }
    // Drops a pending wait without previewing (the preview switched off, Cancel).
    void stop() { timer_.stop(); }
    // A pending wait previews now (OK applies the newest values).
    void flush();

  private:
    void onTick();

    std::function<void()> fire_;
    platform::ControlTimer timer_;
};
