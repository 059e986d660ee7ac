#pragma once
// The clock the controls read their tick count from, and timers that run on it. By default the
// clock is steady_clock and a timer is a QTimer; a test installs a ManualControlClock, whose
// advance() moves time forward and fires the due timers in order, so a press-and-hold runs
// without waiting. Controls and their clock live on the user-interface thread only.

#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class ControlTimer;

class ControlClock {
  public:
    virtual ~ControlClock() = default;
    // Milliseconds on a clock that never goes back.
    virtual int64_t nowMs() const = 0;
    // Whether this clock fires its timers itself (through arm/disarm) instead of the event loop.
    virtual bool drivesTimers() const { return false; }
    virtual void arm(ControlTimer&) {}
    virtual void disarm(ControlTimer&) {}
};

// The clock in use: the one installed, else the steady clock.
ControlClock& controlClock();
// Installs a clock (not owned); null goes back to the steady clock. Timers already running keep
// the clock they were started on.
void setControlClock(ControlClock* clock);

// A repeating timer on the control clock. Restarting an active timer starts its period anew.
class ControlTimer {
  public:
    explicit ControlTimer(std::function<void()> onTick);
    ~ControlTimer();
    ControlTimer(const ControlTimer&) = delete;
    ControlTimer& operator=(const ControlTimer&) = delete;

    void start(int periodMs);
    void stop();
    bool isActive() const;
    int periodMs() const { return periodMs_; }

  private:
    friend class ManualControlClock;

    std::function<void()> onTick_;
    int periodMs_ = 0;
    QTimer qtimer_;
    ControlClock* driver_ = nullptr;  // the clock that fires this timer while armed on it
    int64_t dueMs_ = 0;               // next firing on the driving clock
};

// A clock that stands still until told to move. Installs itself while it lives.
class ManualControlClock : public ControlClock {
  public:
    explicit ManualControlClock(int64_t startMs = 0);
    ~ManualControlClock() override;
    ManualControlClock(const ManualControlClock&) = delete;
    ManualControlClock& operator=(const ManualControlClock&) = delete;

    int64_t nowMs() const override { return nowMs_; }
    bool drivesTimers() const override { return true; }
    void arm(ControlTimer& timer) override;
    void disarm(ControlTimer& timer) override;

    // Moves the clock forward by ms, firing every due timer at its own time, earliest first.
    void advance(int64_t ms);

  private:
    int64_t nowMs_;
    std::vector<ControlTimer*> armed_;
};

}  // namespace platform
