/*
 * Turns one render call into an EffectRegion whose planes begin at the work rectangle's corner,
 * passes it to renderRegion with a progress adapter, then marks the rectangle's tiles as changed.
 * It relies on the stride, plane pointers and originIndex that processWhole sets just before
 * calling render.
 */
#include "filters/blurs/region_whole_engine.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

// Reports an engine's progress through the filter's progress gate.
class EffectWholeProgress : public EffectProgress {
  public:
    EffectWholeProgress(JQ::Pinsel::Filter& filter, JQ::Pinsel::Engine& engine)
        : filter_(filter), engine_(engine) {}
    void begin(int64_t total) override {
        // The gate is given 32-bit counts, so a larger total is capped at INT32_MAX instead of
        // wrapping.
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

void RegionWholeEngine::render(JQ::Pinsel::Engine& engine, const BoundRect& work) {
    if (!work.valid()) return;
    EffectRegion region;
    region.width = work.right - work.left + 1;
    region.height = work.bottom - work.top + 1;
    if (region.width <= 0 || region.height <= 0) return;
    region.stride = stride;
    region.left = work.left;
    region.top = work.top;
    std::vector<const uint16_t*> source(srcPlanes.size());
    std::vector<uint16_t*> result(dstPlanes.size());
    // processWhole moved each plane back by originIndex; adding it again makes index 0 the
    // region's corner.
    for (size_t c = 0; c < source.size(); ++c) source[c] = srcPlanes[c] + originIndex;
    for (size_t c = 0; c < result.size(); ++c) result[c] = dstPlanes[c] + originIndex;
    // The spans only view these local vectors, so a region must not be kept after renderRegion
    // returns.
    region.source = source;
    region.result = result;
    region.sourceOpacity = srcOpacity + originIndex;
    region.resultOpacity = dstOpacity + originIndex;
    region.mask = maskPlane + originIndex;
    EffectWholeProgress progress(*this, engine);
    renderRegion(region, progress);
    markRect(work, true);
}
