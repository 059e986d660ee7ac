#include "filters/strokes/scratch.h"

#include <algorithm>
#include <vector>

#include "filters/common/runtime_random.h"

namespace {

// One band on row y from start: 2h pixels when wholly inside, else the clipped 2h + 1.
void scratchBand(const EffectRegion& p, int64_t start, int64_t y, int32_t half,
                 const std::vector<uint16_t>& colour) {
    if (y < 0 || y >= p.height) return;
    int64_t from = start, to = start + 2 * half - 1;
    if (!(start >= 0 && start + 2 * half < p.width)) {
        from = std::max<int64_t>(start, 0);
        to = std::min<int64_t>(start + 2 * half, p.width - 1);
    }
    if (from > to) return;
    const int64_t at = p.at(from, y);
    const auto n = static_cast<size_t>(to - from + 1);
    for (size_t c = 0; c < p.result.size(); ++c) std::fill_n(p.result[c] + at, n, colour[c]);
}

}  // namespace

void renderScratches(const ScratchParams& params, const EffectRegion& p,
                     const std::function<void()>& step) {
    const int32_t w = p.width, h = p.height;
    const int32_t k = params.base, half = params.half;
    std::vector<uint16_t> colour(p.result.size());
    for (int32_t round = 0; round < h / 20; ++round) {
        for (int32_t s = 0; s < w; ++s) {
            const int32_t x0 = runtimeRandom() % w;
            const int32_t y0 = runtimeRandom() % h;
            const int64_t at = p.at(x0, y0);
            // Every plane takes its own source value (the fourth of a four-plane layer too).
            for (size_t c = 0; c < colour.size(); ++c) colour[c] = p.source[c][at];
            const int32_t n = k + runtimeRandom() % (k + 1);
            for (int32_t i = 0; i <= n; ++i) {
                const bool reversed = runtimeRandom() % 3 == 0;
                const int64_t a = int64_t{x0} + i - half, b = int64_t{x0} - i - half;
                scratchBand(p, reversed ? b : a, int64_t{y0} - i, half, colour);
                scratchBand(p, reversed ? a : b, int64_t{y0} + i, half, colour);
            }
        }
        step();
    }
}

bool FilterScratchWithData::processRows(JQ::Pinsel::Engine& engine, const ::BoundRect& work,
                                        const JQ::Pinsel::FilterRows& rows) {
    const EffectRegion planes = effectRegionOf(work, rows);
    progressBegin(engine, planes.height / 20);
    renderScratches(params_, planes, [&] { progressStep(engine, 1); });
    markRegionRows(*this, work, rows, 0, planes.height - 1);
    progressEnd(engine);
    return true;
}
