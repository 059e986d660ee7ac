#include "filters/third/engines/filter_ripples.h"

#include <algorithm>

#include "engine/pinsel/engine.h"
#include "filters/common/runtime_random.h"
#include "filters/third/engines/packed_bilinear_source.h"

std::atomic<int32_t> FilterRipples::runCounter_{100};

int32_t FilterRipples::runCounter() {
    return runCounter_.load();
}
void FilterRipples::setRunCounter(int32_t value) {
    runCounter_.store(value);
}

namespace {

// Samples whose neighbours are requested before the current one is taken.
constexpr int32_t kRipplesPrefetchAhead = 16;

}  // namespace

void FilterRipples::render(JQ::Pinsel::Engine& pinsel, const BoundRect& work) {
    const int32_t w = work.right - work.left + 1;
    const int32_t h = work.bottom - work.top + 1;
    const int32_t m = std::max(w, h);
    seedRuntimeRandom(static_cast<uint32_t>(runCounter_.fetch_add(1)));
    ripples_ = placeRipples(waveCount, sizePercent, strengthPercent, w, h);

    // Samples reach the area's last row and column.
    sampleWidth = work.right + 1;
    sampleHeight = work.bottom + 1;
    const PackedBilinearSource source(*this);
    // A pixel whose four neighbours are all transparent keeps the colour sampled before it.
    std::vector<uint16_t> colour(static_cast<size_t>(std::max(channelCount, 0)), 0);
    std::vector<RippleShift> shifts(static_cast<size_t>(w));
    progressBegin(pinsel, h);
    for (int32_t y = 0; y < h; ++y) {
        rippleShiftRow(ripples_, 0, y, m, shifts);
        const int64_t row = pixIndex({work.left, work.top + y});
        for (int32_t x = 0; x < w; ++x) {
            if (x + kRipplesPrefetchAhead < w) {
                const RippleShift ahead = shifts[static_cast<size_t>(x + kRipplesPrefetchAhead)];
                source.prefetch(static_cast<float>(work.left + x + kRipplesPrefetchAhead) - ahead.x,
                                static_cast<float>(work.top + y) - ahead.y);
            }
            const RippleShift s = shifts[static_cast<size_t>(x)];
            const uint16_t opacity = source.sample(static_cast<float>(work.left + x) - s.x,
                                                   static_cast<float>(work.top + y) - s.y, colour);
            for (size_t c = 0; c < colour.size(); ++c) dstPlanes[c][row + x] = colour[c];
            dstOpacity[row + x] = opacity;
        }
        // Marked row by row, as each pixel was written: a periodic preview in progressStep
        // writes the marked tiles back and clears their marks.
        BoundRect written;
        written.set(work.left, work.top + y, work.right, work.top + y, false);
        markRect(written, true);
        progressStep(pinsel, 1);
    }
    progressEnd(pinsel);
}
