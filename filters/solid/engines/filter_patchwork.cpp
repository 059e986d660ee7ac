/*
 * Cuts a band into patches and paints each as a block shifted up and left by its height, with a
 * shadow to the right and below. getMargins stores the limits that put and putOpacity clip to and
 * restarts bandCounter, so it comes first. patchBand then averages the footprints, derives the
 * keys and paints channel by channel. The parity of bandCounter staggers the rows, so the bands
 * have to arrive in order.
 */
#include "filters/solid/engines/filter_patchwork.h"

#include <algorithm>

#include "filters/common/runtime_random.h"
#include "filters/surface/mozaic_engine.h"

void FilterPatchwork::setThreshold(int32_t percent) {
    // The range 1 to 99 keeps threshold16 between 655 and 64879, so the keys 0 and 0xFFFF of the
    // check and random modes fall on opposite sides of it at any setting.
    threshold = std::clamp(percent, 1, 99);
    threshold16 = static_cast<uint16_t>(threshold * 65535 / 100);
}

void FilterPatchwork::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                                 int32_t& bandRows, int32_t&) {
    const int32_t n = patchWidth;
    if (type == kPatchSquares) {
        top = (n + 3) / 4 + 1;
        left = n;
    } else {
        top = n / 2;
        // Triangles can start 2 * n left of the band, and raising one moves it further left, hence
        // the extra n / 2.
        left = n / 2 + 2 * n;
    }
    bottom = 3 * n / 2;
    right = 2 * n;
    bandRows = n;
    topMargin_ = top;
    bottomLimit_ = n + bottom;
    leftMargin_ = left;
    rightMargin_ = right;
    bandCounter = 0;
}

// Reads the planar patchColours, where count is the distance between channels, so patchBand must
// have filled it for the whole band. In random mode each call uses up one number, so calling it
// again for the same patch can give another key.
uint16_t FilterPatchwork::patchKey(size_t k, size_t count) const {
    const uint32_t r = patchColours[k], g = patchColours[count + k],
                   b = patchColours[2 * count + k];
    switch (mode) {
        case kPatchGrey:
            return static_cast<uint16_t>((29 * b + 151 * g + 76 * r) >> 8);
        case kPatchCheck:
            // Adding the band number to the patch number swaps the pattern from row to row, which
            // makes a chessboard.
            return (k + static_cast<size_t>(bandCounter)) % 2 == 1 ? 0xFFFF : 0;
        case kPatchRandom:
            return runtimeRandom() % 2 == 1 ? 0xFFFF : 0;
        default:  // brightness, and modes no dialog writes
            return static_cast<uint16_t>(std::max({r, g, b}));
    }
}

// For squares of width 31, q is 7: with fluctuation a key above the threshold gives 7 plus a
// remainder of division by 2, and a lower key just a remainder of division by 3. A raised patch
// draws a number even without fluctuation (the remainder by 1 is 0), a low one does not, so the
// keys affect the random sequence.
int32_t FilterPatchwork::raiseHeight(uint16_t key) const {
    const int32_t q = type == kPatchSquares ? patchWidth / 4 : patchWidth / 8;
    const bool fluctuates = (flags & kPatchFluctuationFlag) != 0;
    if (key > threshold16) return q + runtimeRandom() % (fluctuates ? std::max(2, q / 4) : 1);
    return fluctuates ? runtimeRandom() % std::max(3, q / 4) : 0;
}

std::vector<std::vector<CellSpan>> FilterPatchwork::footprints(const EffectBand& band,
                                                               std::vector<uint8_t>& upward) const {
    const int32_t n = patchWidth;
    const bool odd = bandCounter % 2 == 1;
    const bool phase = (flags & kPatchPhaseFlag) != 0;
    std::vector<std::vector<CellSpan>> cells;
    upward.clear();
    if (type == kPatchSquares) {
        // With the phase flag, odd rows of squares start half a patch further left, like bricks.
        for (int32_t x = phase && odd ? -(n / 2) : 0; x < band.width; x += n) {
            cells.emplace_back();
            upward.push_back(0);
            // An unselected patch keeps its empty entry, because patchBand computes a patch's
            // position from its index.
            if (band.tileFlags && band.tileFlags[x] == 0) continue;
            for (int32_t r = 0; r < n; ++r) cells.back().push_back({r, x, x + n - 1});
        }
        return cells;
    }
    bool up = true;
    // The first triangle points up in each row, so starting odd rows one patch further left flips
    // the direction at a given column. Here the phase flag turns the stagger off.
    for (int32_t s = !phase && odd ? -2 * n : -n; s < band.width; s += n, up = !up) {
        cells.emplace_back();
        upward.push_back(up ? 1 : 0);
        if (band.tileFlags && band.tileFlags[s] == 0) continue;
        for (int32_t r = 0; r < n; ++r) {
            const auto row = mozaicTriangleRow(0, n, up, r);
            cells.back().push_back({r, s + row[0], s + row[1]});
        }
    }
    return cells;
}

// Clips exactly as put does, so opacity and colour cover the same pixels. A span whose end lies
// before its start writes nothing, which the painters use for shadows of width 0.
void FilterPatchwork::putOpacity(const EffectBand& band, int32_t y, int32_t x0, int32_t x1,
                                 uint16_t opacity) const {
    if (y < -topMargin_ || y >= bottomLimit_) return;
    x0 = std::max(x0, -leftMargin_);
    x1 = std::min(x1, band.width + rightMargin_ - 1);
    for (int32_t x = x0; x <= x1; ++x) band.dstOpacity[solidAt(band, x, y)] = opacity;
}

void FilterPatchwork::put(const EffectBand& band, int32_t channel, int32_t y, int32_t x0,
                          int32_t x1, uint16_t value) const {
    if (y < -topMargin_ || y >= bottomLimit_) return;
    uint16_t* dst = band.dst[static_cast<size_t>(channel)];
    x0 = std::max(x0, -leftMargin_);
    x1 = std::min(x1, band.width + rightMargin_ - 1);
    for (int32_t x = x0; x <= x1; ++x) dst[solidAt(band, x, y)] = value;
}

namespace {

// The shades of one patch colour in one channel, with the light ones capped at 65535: 40000 gives
// h1 56384, h2 48192, shadow 10000 and half 20000.
struct PatchTones {
    uint16_t v, h1, h2, shadow, half;
    explicit PatchTones(uint16_t value)
        : v(value),
          h1(static_cast<uint16_t>(std::min(uint32_t{value} + 16384, 65535u))),
          h2(value > 0xDFFF ? uint16_t{65535} : static_cast<uint16_t>(value + 8192)),
          shadow(static_cast<uint16_t>(value >> 2)),
          half(static_cast<uint16_t>(value >> 1)) {}
};

}  // namespace

void FilterPatchwork::paintSquare(const EffectBand& band, int32_t channel, int32_t x, int32_t d,
                                  uint16_t v, uint16_t opacity) const {
    const int32_t n = patchWidth;
    const PatchTones tone(v);
    // The face moves by d both ways, while the shadow's far corner stays at the patch's own lower
    // right corner, since X + n + d - 1 equals x + n - 1.
    const int32_t X = x - d, Y = -d;
    put(band, channel, Y, X, X, tone.h1);
    put(band, channel, Y, X + 1, X + n - 1, tone.h2);
    put(band, channel, Y, X + n, X + n, tone.shadow);
    for (int32_t r = 1; r < n; ++r) {
        put(band, channel, Y + r, X, X, tone.h2);
        put(band, channel, Y + r, X + 1, X + n - 1, tone.v);
        // The shadow widens by one column per row up to d, which slants its upper end: for d = 3,
        // row 1 gets two columns and the rows from 2 on get three.
        put(band, channel, Y + r, X + n, X + n + std::min(r + 1, d) - 1, tone.shadow);
    }
    for (int32_t j = 0; j < d; ++j)
        put(band, channel, Y + n + j, X + j, X + n + d - 1, tone.shadow);
    // Opacity is shared by the channels, so it is written once, over the same outline as face and
    // shadow.
    if (channel != 0) return;
    for (int32_t r = 0; r < n; ++r)
        putOpacity(band, Y + r, X, X + n + std::min(r + 1, d) - 1, opacity);
    for (int32_t j = 0; j < d; ++j) putOpacity(band, Y + n + j, X + j, X + n + d - 1, opacity);
}

void FilterPatchwork::paintTriangle(const EffectBand& band, int32_t channel, int32_t start,
                                    bool upward, int32_t d, uint16_t v, uint16_t opacity) const {
    const int32_t n = patchWidth;
    const PatchTones tone(v);
    const auto span = [&](int32_t y, int32_t x0, int32_t x1, uint16_t value) {
        put(band, channel, y, x0, x1, value);
        if (channel == 0) putOpacity(band, y, x0, x1, opacity);
    };
    for (int32_t r = 0; r < n; ++r) {
        const auto row = mozaicTriangleRow(0, n, upward, r);
        const int32_t y = r - d, x0 = start + row[0] - d, x1 = start + row[1] - d;
        if (upward) {
            // Lit from the upper left: the apex between the light edge and the half tone, the
            // left edge light, the right edge and the base in the half tone.
            if (r == 0) {
                span(y, x0, x1, static_cast<uint16_t>((uint32_t{tone.half} + tone.h2) >> 1));
            } else {
                span(y, x0, x0, tone.h2);
                span(y, x0 + 1, x1 - 1, r == n - 1 ? tone.half : tone.v);
                span(y, x1, x1, tone.half);
            }
            span(y, x1 + 1, x1 + std::min(r + 1, d), tone.shadow);
        } else {
            span(y, x0, x1, r == 0 ? tone.h2 : tone.v);
            // The shadow beside a downward triangle widens twice as fast as beside an upward one
            // and ends twice as wide: for d = 3 it runs 2, 4, 6, 6 instead of 1, 2, 3, 3.
            span(y, x1 + 1, x1 + std::min(2 * (r + 1), 2 * d), tone.shadow);
        }
    }
    // The D rows of the patch's own place that the raised patch uncovers below its lower edge.
    for (int32_t y = n - d; y < n; ++y) {
        // A very small patch can be given a height above its width, and the first of these rows
        // would then lie above its place.
        if (y < 0) continue;
        const auto row = mozaicTriangleRow(0, n, upward, y);
        span(y, start + row[0], start + row[1], tone.shadow);
    }
}

bool FilterPatchwork::patchBand(const EffectBand& band) {
    if (band.channels != 3) return false;
    patchColours.clear();
    patchOpacities.clear();
    std::vector<uint8_t> upward;
    const std::vector<std::vector<CellSpan>> cells = footprints(band, upward);
    const size_t m = cells.size();
    std::vector<CellAverage> averages(m);
    for (size_t k = 0; k < m; ++k)
        if (!cells[k].empty()) averages[k] = averageCellSpans(band, cells[k]);
    for (size_t c = 0; c < 3; ++c)
        for (size_t k = 0; k < m; ++k) patchColours.push_back(averages[k].colour[c]);
    for (size_t k = 0; k < m; ++k) patchOpacities.push_back(averages[k].opacity);
    std::vector<uint16_t> keys(m);
    // All keys are taken before the first height is drawn, and unselected patches get one too;
    // changing either would alter the random sequence and with it the arrangement.
    for (size_t k = 0; k < m; ++k) keys[k] = patchKey(k, m);
    std::vector<int32_t> heights(m, 0);
    const int32_t n = patchWidth;
    const bool odd = bandCounter % 2 == 1;
    const bool phase = (flags & kPatchPhaseFlag) != 0;
    // Has to match the starting columns in footprints, or patches would be painted away from the
    // pixels they average.
    const int32_t first =
        type == kPatchSquares ? (phase && odd ? -(n / 2) : 0) : (!phase && odd ? -2 * n : -n);
    for (int32_t c = 0; c < 3; ++c)
        for (size_t k = 0; k < m; ++k) {
            if (cells[k].empty()) continue;
            // Heights are drawn in the first channel's pass and reused for the other two; new
            // draws per channel would pull the colour planes apart.
            if (c == 0) heights[k] = raiseHeight(keys[k]);
            const uint16_t v = patchColours[static_cast<size_t>(c) * m + k];
            const int32_t x = first + static_cast<int32_t>(k) * n;
            if (type == kPatchSquares)
                paintSquare(band, c, x, heights[k], v, patchOpacities[k]);
            else
                paintTriangle(band, c, x, upward[k] != 0, heights[k], v, patchOpacities[k]);
        }
    ++bandCounter;
    return true;
}
