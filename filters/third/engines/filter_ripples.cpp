#include "filters/third/engines/filter_ripples.h"

#include <algorithm>

#include "engine/pinsel/engine.h"
#include "filters/common/runtime_random.h"

std::atomic<int32_t> FilterRipples::runCounter_{100};

int32_t FilterRipples::runCounter() {
    return runCounter_.load();
}
void FilterRipples::setRunCounter(int32_t value) {
    runCounter_.store(value);
}

void FilterRipples::render(JQ::Pinsel::Engine& pinsel, const BoundRect& work) {
    const int32_t w = work.right - work.left + 1;
    const int32_t h = work.bottom - work.top + 1;
    const int32_t m = std::max(w, h);
    seedRuntimeRandom(static_cast<uint32_t>(runCounter_.fetch_add(1)));
    ripples_ = placeRipples(waveCount, sizePercent, strengthPercent, w, h);

    JQ::PixVec colour;
    for (int32_t i = 0; i < channelCount; ++i) colour.add(0);
    // Samples reach the area's last row and column.
    sampleWidth = work.right + 1;
    sampleHeight = work.bottom + 1;
    progressBegin(pinsel, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const RippleShift s = rippleShiftAt(ripples_, x, y, m);
            const uint16_t opacity = getPixBilinear(static_cast<float>(work.left + x) - s.x,
                                                    static_cast<float>(work.top + y) - s.y, colour);
            const IntPoint p{work.left + x, work.top + y};
            putPix(p, colour);
            putSingle(p, opacity);
        }
        progressStep(pinsel, 1);
    }
    progressEnd(pinsel);
}
