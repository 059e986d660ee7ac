/*
 * Gives controls a replaceable millisecond clock and repeating timers that run on it.
 * ControlTimer::start asks the current clock whether it drives timers: if so, the timer notes its
 * due time and joins that clock's armed list, otherwise its QTimer runs it.
 * ManualControlClock::advance then calls the due ticks from inside the call. The installed clock
 * is a single shared pointer, so a manual clock has to exist before the timers it should drive are
 * started.
 */
#include "platform/controls/control_clock.h"

#include <algorithm>
#include <chrono>

namespace platform {
namespace {

class SteadyControlClock : public ControlClock {
  public:
    int64_t nowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

ControlClock*& installedControlClock() {
    static ControlClock* clock = nullptr;
    return clock;
}

}  // namespace

ControlClock& controlClock() {
    static SteadyControlClock steady;
    ControlClock* installed = installedControlClock();
    return installed != nullptr ? *installed : steady;
}

void setControlClock(ControlClock* clock) {
    installedControlClock() = clock;
}

ControlTimer::ControlTimer(std::function<void()> onTick) : onTick_(std::move(onTick)) {
    QObject::connect(&qtimer_, &QTimer::timeout, [this] { onTick_(); });
}

ControlTimer::~ControlTimer() {
    stop();
}

void ControlTimer::start(int periodMs) {
    // Leaves the old driver first, as the clock may have been swapped since the last start.
    stop();
    periodMs_ = std::max(0, periodMs);
    ControlClock& clock = controlClock();
    if (clock.drivesTimers()) {
        driver_ = &clock;
        dueMs_ = clock.nowMs() + periodMs_;
        clock.arm(*this);
    } else {
        qtimer_.start(periodMs_);
    }
}

void ControlTimer::stop() {
    if (driver_ != nullptr) {
        ControlClock* driver = driver_;
        driver_ = nullptr;
        driver->disarm(*this);
    }
    qtimer_.stop();
}

bool ControlTimer::isActive() const {
    return driver_ != nullptr || qtimer_.isActive();
}

ManualControlClock::ManualControlClock(int64_t startMs) : nowMs_(startMs) {
    setControlClock(this);
}

ManualControlClock::~ManualControlClock() {
    // Armed timers point back at this clock. Clearing that pointer keeps a later stop() from
    // calling disarm on a destroyed object.
    for (ControlTimer* timer : armed_) timer->driver_ = nullptr;
    armed_.clear();
    // A clock installed after this one stays in use.
    if (&controlClock() == this) setControlClock(nullptr);
}

void ManualControlClock::arm(ControlTimer& timer) {
    if (std::find(armed_.begin(), armed_.end(), &timer) == armed_.end()) armed_.push_back(&timer);
}

void ManualControlClock::disarm(ControlTimer& timer) {
    armed_.erase(std::remove(armed_.begin(), armed_.end(), &timer), armed_.end());
}

void ManualControlClock::advance(int64_t ms) {
    const int64_t target = nowMs_ + std::max<int64_t>(0, ms);
    for (;;) {
        // The earliest due timer; a tick may stop, start or destroy timers, so look again each
        // time.
        ControlTimer* next = nullptr;
        for (ControlTimer* timer : armed_) {
            if (timer->dueMs_ <= target && (next == nullptr || timer->dueMs_ < next->dueMs_))
                next = timer;
        }
        if (next == nullptr) break;
        nowMs_ = std::max(nowMs_, next->dueMs_);
        // A zero period counts as one millisecond so time always moves on.
        next->dueMs_ += std::max(1, next->periodMs_);
        // The due time has already moved on, so a tick that calls start() sets a due time nothing
        // overwrites. A 50 ms timer started at 0 ticks at 50 and 100 during advance(120) and is
        // next due at 150.
        next->onTick_();
    }
    nowMs_ = target;
}

}  // namespace platform
