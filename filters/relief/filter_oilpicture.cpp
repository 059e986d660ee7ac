#include "filters/relief/filter_oilpicture.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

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

// The dabs land in random order all over the region, so stamping them as drawn misses the cache
// on nearly every write. The samples are drawn first, each kept with the random state its dabs
// start from in every band of rows it reaches; each band is then stamped alone, clipped to its
// rows, redrawing the dabs of the samples that reach it in drawing order. Every pixel so keeps
// the last dab that covers it, as when stamped in drawing order, and the random numbers are
// the same ones in the same order.
constexpr int32_t kOilBandRows = 32;
// Rows a dab's cells lie from its centre at most.
constexpr int32_t kOilShapeRows = 2;

struct OilSample {
    int32_t x, y;
    uint32_t state;  // the random state before the sample's first dab
};

// The rows first .. last (inclusive) of the result, its three colour planes and its opacity.
struct OilRows {
    std::array<uint16_t*, 4> planes;
    int64_t stride;
    int32_t width, first, last;

    OilRows(const EffectRegion& r, int32_t first_, int32_t last_)
        : planes{r.result[0], r.result[1], r.result[2], r.resultOpacity},
          stride(r.stride),
          width(r.width),
          first(first_),
          last(last_) {}
    // Whether every cell of a dab centred at x, y lies on these rows.
    bool holdsDab(int32_t x, int32_t y) const {
        return x >= 1 && x < width - 1 && y - kOilShapeRows >= first && y + kOilShapeRows <= last;
    }
    void putInside(int32_t x, int32_t y, const OilColour& c) const {
        const int64_t at = y * stride + x;
        for (size_t k = 0; k < 3; ++k) planes[k][at] = c.channels[k];
        planes[3][at] = c.opacity;
    }
    void put(int32_t x, int32_t y, const OilColour& c) const {
        if (x >= 0 && x < width && y >= first && y <= last) putInside(x, y, c);
    }
};

// One dab: the centre and the shape's light cells in the light colour, its shadow cells in the
// shadow colour.
template <void (OilRows::*Put)(int32_t, int32_t, const OilColour&) const>
void oilStampDab(const OilRows& rows, int32_t x, int32_t y, const OilShape& shape,
                 const OilColour& light, const OilColour& shadow) {
    (rows.*Put)(x, y, light);
    for (int32_t i = 0; i < shape.cells; ++i) {
        const OilOffset l = shape.light[static_cast<size_t>(i)];
        (rows.*Put)(x + l.dx, y + l.dy, light);
    }
    for (int32_t i = 0; i < shape.cells; ++i) {
        const OilOffset s = shape.shadow[static_cast<size_t>(i)];
        (rows.*Put)(x + s.dx, y + s.dy, shadow);
    }
}

// n % spread for every random number n (none when no dabs are drawn).
std::vector<uint16_t> oilSpreadTable(int32_t spread) {
    std::vector<uint16_t> table(spread > 0 ? 32768 : 0);
    for (size_t n = 0; n < table.size(); ++n)
        table[n] = static_cast<uint16_t>(static_cast<int32_t>(n) % spread);
    return table;
}

// Whether each pixel of the region is not transparent, one bit a pixel: the samples test it in
// random order, and the bits stay in the cache where the opacity plane does not.
std::vector<uint64_t> oilOpaqueBits(const EffectRegion& r) {
    const int64_t w = r.width;
    std::vector<uint64_t> bits(static_cast<size_t>((w * r.height + 63) / 64));
    for (int32_t y = 0; y < r.height; ++y) {
        const uint16_t* opacity = r.sourceOpacity + r.at(0, y);
        const int64_t base = w * y;
        for (int64_t x = 0; x < w; ++x)
            if (opacity[x] != 0)
                bits[static_cast<size_t>((base + x) >> 6)] |= uint64_t{1} << ((base + x) & 63);
    }
    return bits;
}

void oilStampBand(const EffectRegion& r, const OilRows& rows, std::span<const OilSample> samples,
                  int32_t spread, std::span<const uint16_t> spreadOf) {
    const int32_t half = spread / 2;
    // The samples' colours lie scattered over the band's rows: ask for them a few samples ahead.
    constexpr size_t kAhead = 8;
    for (size_t s = 0; s < samples.size(); ++s) {
        if (s + kAhead < samples.size()) {
            const int64_t next = r.at(samples[s + kAhead].x, samples[s + kAhead].y);
            __builtin_prefetch(r.sourceOpacity + next);
            for (size_t k = 0; k < 3; ++k) __builtin_prefetch(r.source[k] + next);
        }
        const OilSample& sample = samples[s];
        const int64_t at = r.at(sample.x, sample.y);
        OilColour light{}, shadow{};
        light.opacity = shadow.opacity = r.sourceOpacity[at];
        for (size_t k = 0; k < 3; ++k) {
            light.channels[k] = r.source[k][at];
            shadow.channels[k] = static_cast<uint16_t>(
                std::max(0, int32_t{light.channels[k]} - FilterOilpicture::kShadow));
        }
        seedRuntimeRandom(sample.state);
        for (int32_t d = 0; d < spread; ++d) {
            const int32_t cy = spreadOf[static_cast<size_t>(runtimeRandom())] + sample.y - half;
            const int32_t cx = spreadOf[static_cast<size_t>(runtimeRandom())] + sample.x - half;
            const OilShape& shape = kOilShapes[static_cast<size_t>(runtimeRandom() % 4)];
            if (rows.holdsDab(cx, cy))
                oilStampDab<&OilRows::putInside>(rows, cx, cy, shape, light, shadow);
            else
                oilStampDab<&OilRows::put>(rows, cx, cy, shape, light, shadow);
        }
    }
}

}  // namespace

void FilterOilpicture::renderRegion(const EffectRegion& region, EffectProgress& progress) {
    if (region.channelCount() != 3) return;
    const int32_t w = region.width, h = region.height;
    const int64_t area = int64_t{w} * h;
    progress.begin(area / 144);
    // A sample's dabs reach from half above it to spread - 1 - half below (a random number is
    // below 32768), their cells two rows more.
    const int32_t half = spread / 2;
    const int32_t reachUp = half + kOilShapeRows;
    const int32_t reachDown = std::min(spread, 32768) - 1 - half + kOilShapeRows;
    const int32_t bandCount = (h + kOilBandRows - 1) / kOilBandRows;
    std::vector<std::vector<OilSample>> bands(static_cast<size_t>(bandCount));
    // Room for what a band receives when every pixel is opaque, give or take, so the lists
    // seldom move while they grow.
    const int64_t reach = std::min<int64_t>(h, int64_t{kOilBandRows} + reachUp + reachDown);
    const int64_t expected = area / 9 / h * reach * 9 / 8 + 64;
    for (auto& band : bands) band.reserve(static_cast<size_t>(expected));
    const std::vector<uint64_t> opaque = oilOpaqueBits(region);
    for (int64_t i = 1; i < area / 9; ++i) {
        const int32_t y = runtimeRandom() % h;
        const int32_t x = runtimeRandom() % w;
        const int64_t bit = int64_t{w} * y + x;
        if (opaque[static_cast<size_t>(bit >> 6)] >> (bit & 63) & 1) {
            const OilSample sample{x, y, runtimeRandomState()};
            const int32_t firstBand = std::max(0, y - reachUp) / kOilBandRows;
            const int32_t lastBand =
                static_cast<int32_t>(std::min<int64_t>(h - 1, int64_t{y} + reachDown)) /
                kOilBandRows;
            for (int32_t b = firstBand; b <= lastBand; ++b)
                bands[static_cast<size_t>(b)].push_back(sample);
            // The dabs' numbers: two offsets and a shape each.
            for (int32_t d = 0; d < spread * 3; ++d) runtimeRandom();
        }
        if (i % 16 == 0) progress.step();
    }
    const uint32_t finalState = runtimeRandomState();
    const std::vector<uint16_t> spreadOf = oilSpreadTable(spread);
    for (int32_t b = 0; b < bandCount; ++b) {
        const int32_t first = b * kOilBandRows;
        const OilRows rows(region, first, std::min(h, first + kOilBandRows) - 1);
        oilStampBand(region, rows, bands[static_cast<size_t>(b)], spread, spreadOf);
        bands[static_cast<size_t>(b)] = {};
    }
    seedRuntimeRandom(finalState);
    progress.end();
}

FilterOilpictureWithData::FilterOilpictureWithData(int32_t touch, int32_t variant_) {
    spread = std::clamp(touch, 1, 10) + 2;
    variant = variant_;
}
