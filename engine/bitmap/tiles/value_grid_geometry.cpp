// Geometry of the coverage grids for brush tips: tiling a texture, rotation and scaling with a
// sub-pixel offset. Sub-pixel weights are 14-bit (16384 = a whole sample).

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/tiles/value_grid.h"

namespace JQ {

namespace {

constexpr int32_t kSubUnit = 16384;

int32_t geometryFloorMod(int32_t a, int32_t m) {
    // The % operator truncates towards zero, so a negative remainder is lifted by m: -1 with m = 5
    // gives 4. m must be positive.
    const int32_t r = a % m;
    return r < 0 ? r + m : r;
}

// Truncation plus one when a positive fraction remains.
int32_t geometryCeil(float v) {
    // 2.0 stays 2 and 2.25 becomes 3. A negative value is already rounded up by the truncation:
    // -1.5 gives -1.
    const auto t = static_cast<int32_t>(v);
    return static_cast<float>(t) < v ? t + 1 : t;
}

// Adds to a sample, saturating at 65535.
void geometryAddSaturated(uint16_t& d, int64_t add) {
    d = static_cast<uint16_t>(std::min<int64_t>(int64_t{d} + add, 0xFFFF));
}

// Sizes that can hold samples; anything larger is refused as out of memory.
void geometryCheckSize(int64_t w, int64_t h) {
    // A side of exactly 32768 is still accepted, which bounds the cell count at 2^30.
    constexpr int64_t kMaxSide = 1 << 15;
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide) throwError(errMemory);
}

}  // namespace

void ValueGrid::tile(IntPoint origin, const ValueGrid& pattern) {
    if (!pattern.values) {
        setUniform(pattern.value);
        return;
    }
    // An empty pattern leaves the grid as it is, and the modulo below never sees a zero divisor.
    if (pattern.width <= 0 || pattern.height <= 0) return;
    ensure();
    for (int32_t y = 0; y < height; ++y) {
        // With origin.y = 3 and a pattern 4 rows high, grid row 0 takes pattern row 1, because -3
        // modulo 4 is 1. The row is found once and columns wrap the same way.
        const int32_t py = geometryFloorMod(y - origin.y, pattern.height);
        const uint16_t* row = pattern.values + static_cast<int64_t>(py) * pattern.width;
        uint16_t* d = values + static_cast<int64_t>(y) * width;
        for (int32_t x = 0; x < width; ++x)
            d[x] = row[geometryFloorMod(x - origin.x, pattern.width)];
    }
    filled = 1;
}

// Works forwards: the turned corners give the output size, then each source sample is spread over
// the four output cells around its turned position. out must be a different grid, because it is
// replaced before the samples are read.
FloatPoint ValueGrid::rotated(ValueGrid& out, double angle) const {
    const auto c = static_cast<float>(std::cos(angle));
    const auto s = static_cast<float>(std::sin(angle));
    // Corners are sample positions, hence width - 1: five columns span 4.
    const float fw = static_cast<float>(width - 1);
    const float fh = static_cast<float>(height - 1);
    const float cornersX[] = {0, fw, fw, 0};
    const float cornersY[] = {0, 0, fh, fh};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // corner 0 turns onto the origin
    for (int i = 1; i < 4; ++i) {
        // The same rotation is used for X and Y below; the two must agree or samples would miss
        // the box measured here.
        const float rx = cornersX[i] * c + cornersY[i] * s;
        const float ry = -cornersX[i] * s + cornersY[i] * c;
        x0 = std::min(x0, rx);
        x1 = std::max(x1, rx);
        y0 = std::min(y0, ry);
        y1 = std::max(y1, ry);
    }
    const float spanX = std::fabs(x1 - x0);
    const float spanY = std::fabs(y1 - y0);
    // The margin leaves room for spreading into the next cell. At angle 0 a 5-wide grid has spanX
    // = 4 and gets 7 columns, and its samples land on columns 0 to 4.
    const auto outW = static_cast<int64_t>(spanX + 3.0f);
    const auto outH = static_cast<int64_t>(spanY + 3.0f);
    geometryCheckSize(outW, outH);
    out = ValueGrid(static_cast<int32_t>(outW), static_cast<int32_t>(outH), 0);
    out.ensure();
    const float cx = static_cast<float>(width) * 0.5f;
    const float cy = static_cast<float>(height) * 0.5f;
    const float hx = (spanX + 1.0f) * 0.5f;
    const float hy = (spanY + 1.0f) * 0.5f;
    const auto put = [&out](int64_t x, int64_t y, int64_t add) {
        // Shares that fall outside the output are dropped, as are empty ones.
        if (add <= 0 || x < 0 || y < 0 || x >= out.width || y >= out.height) return;
        geometryAddSaturated(out.values[y * out.width + x], add);
    };
    for (int32_t j = 0; j < height; ++j) {
        for (int32_t i = 0; i < width; ++i) {
            const int64_t m = at(i, j);
            if (m == 0) continue;
            const float di = static_cast<float>(i) - cx;
            const float dj = static_cast<float>(j) - cy;
            const float X = hx + di * c + dj * s;
            const float Y = hy - di * s + dj * c;
            const float flX = std::floor(X);
            const float flY = std::floor(Y);
            const auto fx = static_cast<int64_t>((X - flX) * static_cast<float>(kSubUnit));
            const auto fy = static_cast<int64_t>((Y - flY) * static_cast<float>(kSubUnit));
            // The first cell receives what the other three leave, so the four shares add up to m
            // despite rounding. For m = 16384, fx = 8192 and fy = 4096, both is 2048, down 4096
            // and right 8192, giving 6144, 6144, 2048 and 2048.
            const int64_t both = m * (fx * fy / kSubUnit) / kSubUnit;
            const int64_t down = fy * m / kSubUnit;
            const int64_t right = fx * m / kSubUnit;
            const auto px = static_cast<int64_t>(flX);
            const auto py = static_cast<int64_t>(flY);
            put(px, py, m - down - right + both);
            put(px + 1, py, right - both);
            put(px, py + 1, down - both);
            put(px + 1, py + 1, both);
        }
    }
    out.filled = 1;
    // The point (width / 2, height / 2) of this grid lands here, since di and dj are then zero.
    return {hx, hy};
}

// Lays the source samples end to end along the output axis, each d long, starting at offset. With
// scale 0.5 and offset 0.25, index 0 runs from 4096 to 12288 and stays in cell 0; index 1 runs on
// to 20480 and gives 4096 to cell 0 and 4096 to cell 1.
std::vector<ResampleWeight> resampleWeights(int32_t count, float scale, float offset,
                                            int32_t outCount) {
    std::vector<ResampleWeight> weights(static_cast<size_t>(std::max(count, 0)));
    const auto d = static_cast<int64_t>(scale * static_cast<float>(kSubUnit));
    auto e = static_cast<int64_t>(offset * static_cast<float>(kSubUnit));
    const auto cellOf = [](int64_t v) {
        // Rounds towards minus infinity, so that -1 belongs to cell -1 and not to cell 0.
        return v >= 0 ? v / kSubUnit : -((-v + kSubUnit - 1) / kSubUnit);
    };
    for (ResampleWeight& w : weights) {
        const int64_t f = e;
        e += d;
        // A factor of at most 1 means a sample crosses at most one cell border, so two shares are
        // enough.
        if (cellOf(f) < cellOf(e)) {
            w.second = static_cast<int32_t>(e % kSubUnit);
            w.first = static_cast<int32_t>(d - w.second);
            // spills also tells resample to step to the next cell. A sample ending exactly on a
            // border therefore spills with second = 0, as each one does at scale 1 and offset 0
            // until the output ends.
            w.spills = e / kSubUnit < outCount;
        } else {
            w.first = static_cast<int32_t>(d);
            w.second = 0;
            w.spills = false;
        }
    }
    return weights;
}

void ValueGrid::resample(ValueGrid& out, float sx, float sy, float ox, float oy) const {
    // The offset adds to the extent: 3 columns at 0.5 with offset 0.25 cover 1.75 and need 2
    // output columns.
    const int32_t outW = geometryCeil(static_cast<float>(width) * sx + ox);
    const int32_t outH = geometryCeil(static_cast<float>(height) * sy + oy);
    geometryCheckSize(outW, outH);
    out = ValueGrid(outW, outH, 0);
    // A uniform grid stays uniform, so its border cells are not weakened by partial cover.
    if (!values) {
        out.value = value;
        return;
    }
    if (outW <= 0 || outH <= 0) return;
    const std::vector<ResampleWeight> cols = resampleWeights(width, sx, ox, outW);
    const std::vector<ResampleWeight> rows = resampleWeights(height, sy, oy, outH);
    // Several source samples can meet in one cell, and each product still carries a factor of
    // 16384, so the sums need 64 bits and are reduced only at the end.
    std::vector<int64_t> sums(static_cast<size_t>(outW) * static_cast<size_t>(outH), 0);
    const auto add = [&](int64_t x, int64_t y, int64_t v) {
        if (x >= 0 && y >= 0 && x < outW && y < outH) sums[static_cast<size_t>(y * outW + x)] += v;
    };
    // cx and cy follow the output cell that the current source sample starts in; they move only
    // when its weight spills.
    int64_t cy = 0;
    for (int32_t j = 0; j < height; ++j) {
        const ResampleWeight& ry = rows[static_cast<size_t>(j)];
        int64_t cx = 0;
        for (int32_t i = 0; i < width; ++i) {
            const ResampleWeight& rx = cols[static_cast<size_t>(i)];
            const int64_t v = values[static_cast<int64_t>(j) * width + i];
            if (ry.spills) {
                // One share is divided out here and the other is left in the sum for the final
                // division.
                const int64_t a = v * rx.first / kSubUnit;
                add(cx, cy, a * ry.first);
                add(cx, cy + 1, a * ry.second);
                if (rx.spills) {
                    const int64_t b = v * rx.second / kSubUnit;
                    add(cx + 1, cy, b * ry.first);
                    add(cx + 1, cy + 1, b * ry.second);
                }
            } else {
                const int64_t e = ry.first * v / kSubUnit;
                add(cx, cy, e * rx.first);
                if (rx.spills) add(cx + 1, cy, e * rx.second);
            }
            if (rx.spills) ++cx;
        }
        if (ry.spills) ++cy;
    }
    out.ensure();
    // Shares round down, so a full area can end slightly below full: four samples of 65535 at
    // factors 0.5 give 4 * 32767 * 8192 / 16384 = 65534.
    for (size_t k = 0; k < sums.size(); ++k)
        out.values[k] = static_cast<uint16_t>(std::min<int64_t>(sums[k] / kSubUnit, 0xFFFF));
    out.filled = 1;
}

}  // namespace JQ
