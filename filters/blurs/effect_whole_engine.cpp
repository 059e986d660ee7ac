/*
 * Connects the buffered filter driver to engines that render a region in one call. processWhole
 * wraps the driver's rows as a region, lets renderRegion fill the result planes while progress
 * goes to the filter's gate, and then marks the tiles as changed.
 */
#include "filters/blurs/effect_whole_engine.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int32_t kEffectTile = 64;

// Reports an engine's progress through the filter's progress gate.
class EffectWholeProgress : public EffectProgress {
  public:
    EffectWholeProgress(JQ::Pinsel::Filter& filter, JQ::Pinsel::Engine& engine)
        : filter_(filter), engine_(engine) {}
    void begin(int64_t total) override {
        // The gate counts in 32 bits; a larger total is capped instead of wrapping.
        filter_.progressBegin(engine_, static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
    }
    void step(int64_t count) override {
        filter_.progressStep(engine_, static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX)));
    }
    void end() override { filter_.progressEnd(engine_); }

  private:
    JQ::Pinsel::Filter& filter_;
    JQ::Pinsel::Engine& engine_;
};

}  // namespace

bool EffectWholeEngine::processWhole(JQ::Pinsel::Engine& engine, const ::BoundRect& work,
                                     const JQ::Pinsel::FilterRows& rows) {
    const int32_t height = work.bottom - work.top + 1;
    // An empty area counts as done.
    if (rows.width <= 0 || height <= 0) return true;
    EffectWholeProgress progress(*this, engine);
    renderRegion(EffectRegion::fromRows(rows, height, work.left, work.top), progress);
    // The buffers hold exactly the tiles that cover the area; marks past them are ignored.
    const auto columns = static_cast<int32_t>(rows.stride / kEffectTile);
    // The area may start inside a tile: 100 rows from row 63 reach row 162 and touch three tile
    // rows, 100 / 64 + 2.
    const int32_t tileRows = height / kEffectTile + 2;
    for (int32_t r = 0; r < tileRows; ++r)
        for (int32_t c = 0; c < columns; ++c) markChangedTile(c, r);
    return true;
}
