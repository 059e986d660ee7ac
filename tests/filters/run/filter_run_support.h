#pragma once
// Test doubles of the filter run: a negative that then reports progress in many small steps (so
// a run can be caught while it runs), and a view that handles the worker's messages on the worker
// thread, logs them and acknowledges progress.

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/filter/point/point_filters.h"
#include "engine/pinsel/engine_support.h"
#include "filters/run/cfilter_base.h"
#include "filters/run/filter_run_events.h"
#include "filters/run/filter_run_view.h"

namespace filterruntest {

using namespace pinseltest;

struct RunLog {
    std::mutex mutex;
    std::vector<std::string> lines;
    void add(std::string line) {
        std::lock_guard lock(mutex);
        lines.push_back(std::move(line));
    }
    std::vector<std::string> take() {
        std::lock_guard lock(mutex);
        return std::move(lines);
    }
};

class SteppedNegative : public FilterNega {
  public:
    SteppedNegative(RunLog& log, std::string name, int32_t steps, bool slow = false)
        : log_(log), name_(std::move(name)), steps_(steps), slow_(slow) {}
    ~SteppedNegative() override { log_.add("delete " + name_); }
    void apply(Engine& engine, std::span<FBitmap* const> masks, const BoundRect* area) override {
        log_.add("run " + name_);
        FilterNega::apply(engine, masks, area);
        engine.begin(steps_, "");
        for (int32_t i = 0; i < steps_; ++i) {
            if (slow_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine.step(1);  // throws when the worker was asked to stop
        }
        engine.end();
        log_.add("done " + name_);
    }

  private:
    RunLog& log_;
    std::string name_;
    int32_t steps_;
    bool slow_;
};

class DirectView : public FilterRunView {
  public:
    RunLog& log;
    std::atomic<int> progressSeen{0};
    std::atomic<int> busy{0};
    int waits = 0;
    std::function<void()> whileWaiting;

    explicit DirectView(RunLog& l) : log(l) {}
    void sendFilterMessage(int32_t message, int32_t total, int32_t done) override {
        if (message == filterMessageProgress) {
            if (progressSeen++ == 0) log.add("1124");
            (void)total;
            (void)done;
            filterRunEvents().acknowledge.set();
            return;
        }
        log.add(std::to_string(message));
        if (message == filterMessageEnd) busy = 0;
    }
    void handleMessagesUntilIdle(const std::atomic<int>&) override {
        ++waits;
        if (whileWaiting) whileWaiting();
    }
    void setBusy(int flag) override { busy = flag; }
};

inline void waitFor(const std::atomic<int>& flag) {
    while (flag.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace filterruntest
