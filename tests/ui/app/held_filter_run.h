#pragma once
// A filter for program tests whose run goes on until the test lets it end: it negates the layer
// at once (the user sees changed pixels while it runs), then reports progress step by step until
// the gate opens; a stop request ends it at its next step, as it ends a real filter's long run.
// Counts of what is alive tell whether a run ended and let go of its command.

#include <atomic>
#include <chrono>
#include <memory>
#include <span>
#include <thread>

#include "engine/filter/point/point_filters.h"
#include "filters/run/cfilter_base.h"

namespace heldrun {

struct Gate {
    static inline std::atomic<bool> open{false};
    static inline std::atomic<int> started{0};
    static inline std::atomic<int> finished{0};
    static inline std::atomic<int> commands{0};
    static void reset() {
        open = false;
        started = 0;
        finished = 0;
    }
};

class Negative : public JQ::Pinsel::FilterNega {
  public:
    void apply(JQ::Pinsel::Engine& engine, std::span<JQ::FBitmap* const> masks,
               const BoundRect* area) override {
        FilterNega::apply(engine, masks, area);
        ++Gate::started;
        engine.begin(1'000'000, "");
        for (int32_t i = 0; i < 1'000'000 && !Gate::open.load(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine.step(1);
        }
        engine.end();
        ++Gate::finished;
    }
};

// The held filter as its menu item runs it (its dialog confirmed at once while the run has only
// begun) and as a recorded step without its dialog runs it.
class Command : public CFilterBase {
  public:
    Command() { ++Gate::commands; }
    ~Command() override { --Gate::commands; }
    bool runsFromMenu() const override { return true; }
    int runModal() override {
        startPreview(std::make_unique<Negative>());
        return 1;
    }
    void applyLast() override { startPreview(std::make_unique<Negative>()); }
};

inline std::unique_ptr<CFilterBase> makeCommand() {
    return std::make_unique<Command>();
}

}  // namespace heldrun
