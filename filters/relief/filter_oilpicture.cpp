#include "filters/relief/filter_oilpicture.h"

#include <algorithm>
#include <array>

#include "filters/common/runtime_random.h"

namespace {

struct OilOffset {
    int8_t dx, dy;
};

// Per shape: three or five cells in the dab's colour, then as many in its shadow.
struct OilShape {
    int32_t cells;
    std::array<OilOffset, 5> light;
    std::array<OilOffset, 5> shadow;
};

constexpr std::array<OilShape, 4> kOilShapes{{
    {3, {{{0, -1}, {-1, -1}, {-1, 0}}}, {{{0, 1}, {1, 1}, {1, 0}}}},
    {5,
     {{{0, -2}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}}},
     {{{0, 2}, {0, 1}, {1, 1}, {1, 0}, {1, -1}}}},
    {3, {{{-1, 0}, {0, -1}, {1, -1}}}, {{{-1, 1}, {0, 1}, {1, 0}}}},
    {3, {{{-1, -1}, {0, -1}, {1, 0}}}, {{{-1, 0}, {0, 1}, {1, 1}}}},
}};

struct OilColour {
    std::array<uint16_t, 3> channels;
    uint16_t opacity;
};

void oilPut(const EffectRegion& r, int64_t x, int64_t y, const OilColour& c) {
    if (!r.inside(x, y)) return;
    const int64_t at = r.at(static_cast<int32_t>(x), static_cast<int32_t>(y));
    for (int32_t k = 0; k < 3; ++k) r.result[k][at] = c.channels[static_cast<size_t>(k)];
    r.resultOpacity[at] = c.opacity;
}

void oilDab(const EffectRegion& r, int64_t x, int64_t y, const OilColour& light,
            const OilColour& shadow) {
    oilPut(r, x, y, light);
    const OilShape& shape = kOilShapes[static_cast<size_t>(runtimeRandom() % 4)];
    for (int32_t i = 0; i < shape.cells; ++i) {
        const OilOffset l = shape.light[static_cast<size_t>(i)];
        oilPut(r, x + l.dx, y + l.dy, light);
    }
    for (int32_t i = 0; i < shape.cells; ++i) {
        const OilOffset s = shape.shadow[static_cast<size_t>(i)];
        oilPut(r, x + s.dx, y + s.dy, shadow);
    }
}

}  // namespace

void FilterOilpicture::renderRegion(const EffectRegion& region, EffectProgress& progress) {
    if (region.channelCount() != 3) return;
    const int32_t w = region.width, h = region.height;
    const int64_t area = int64_t{w} * h;
    progress.begin(area / 144);
    const int32_t half = spread / 2;
    for (int64_t i = 1; i < area / 9; ++i) {
        const int32_t y = runtimeRandom() % h;
        const int32_t x = runtimeRandom() % w;
        const int64_t at = region.at(x, y);
        const uint16_t opacity = region.sourceOpacity[at];
        if (opacity != 0) {
            OilColour light{}, shadow{};
            light.opacity = shadow.opacity = opacity;
            for (size_t k = 0; k < 3; ++k) {
                light.channels[k] = region.source[k][at];
                shadow.channels[k] =
                    static_cast<uint16_t>(std::max(0, int32_t{light.channels[k]} - kShadow));
            }
            for (int32_t d = 0; d < spread; ++d) {
                const int64_t dy = runtimeRandom() % spread + y - half;
                const int64_t dx = runtimeRandom() % spread + x - half;
                oilDab(region, dx, dy, light, shadow);
            }
        }
        if (i % 16 == 0) progress.step();
    }
    progress.end();
}

FilterOilpictureWithData::FilterOilpictureWithData(int32_t touch, int32_t variant_) {
    spread = std::clamp(touch, 1, 10) + 2;
    variant = variant_;
}
