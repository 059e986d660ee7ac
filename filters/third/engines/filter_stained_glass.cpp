/*
 * Builds the picture band by band from one seed list shared by the whole run. getMargins empties
 * the list and restarts the generator, and the first processBand call then places the seeds of the
 * entire area, so that neighbouring bands agree on the pieces. Each pixel finds its nearest seed
 * among the 3 x 3 cells around it, turns its distance to the piece's borders into a weight, and
 * uses that weight to darken or blend the piece's colour.
 */
#include "filters/third/engines/filter_stained_glass.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/storage/ramp/color_hsv.h"
#include "filters/common/filter_seed_source.h"
#include "filters/common/runtime_random.h"
#include "filters/third/base/hsv_to_rgb.h"

// Cell size 30 and ratio 25 give 30 * 0.25 * 0.25 = 1.875. processBand reads the halfWidth field
// as it stands, so that field has to follow any change to cellSize or edgeRatio.
float FilterStainedGlass::halfWidthOf(int32_t cellSize, int32_t edgeRatio) {
    if (edgeRatio <= 0) return 0.5f;
    return std::max(0.6f, float(cellSize) * 0.25f * float(edgeRatio) * 0.01f);
}

float FilterStainedGlass::borderWeight(float t, float distance, int32_t edgeRatio, float halfWidth,
                                       bool& inside) {
    inside = false;
    // Leading thinner than a pixel is never fully black: with halfWidth 0.6 the weight is 0.4 on
    // the border and back at 1 one pixel away.
    if (edgeRatio > 0 && halfWidth < 1.0f) {
        if (distance <= 1.0f) t = std::min(t, distance * halfWidth + (1.0f - halfWidth));
    } else if (edgeRatio > 0) {
        if (distance <= halfWidth) {
            // All but the outermost pixel of wide leading is solid. With halfWidth 1.875 that
            // means distances below 0.875; from there the weight climbs to 1, passing 0.5 at
            // 1.375.
            if (halfWidth - distance > 1.0f) {
                inside = true;
                return -1.0f;
            }
            t = std::min(t, 1.0f - (halfWidth - distance));
        }
    } else if (distance <= 0.5f) {
        // The weight falls to 0.5 on the border itself, so both pieces meet there in an equal mix.
        t = std::min(t, 1.0f - (0.5f - distance));
    }
    return t;
}

void FilterStainedGlass::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                                    int32_t& bandRows, int32_t& writeMode) {
    top = left = right = cellSize;
    bottom = 2 * cellSize;
    bandRows = cellSize;
    writeMode = 1;
    // An empty list is what tells processBand to place new seeds.
    seeds_.clear();
    seedRuntimeRandom(static_cast<uint32_t>(filterTimeSeconds()));
    for (int32_t i = 0; i < 13; ++i) runtimeRandom();
}

namespace {

using GlassColour = std::array<uint16_t, 3>;

int32_t glassGridCount(int32_t length, int32_t cell) {
    // Rounds up for a partial last cell: length 100 with cell 30 gives 3 + 1 = 4.
    const int32_t n = std::max(1, length / cell);
    return n + (cell * n != length ? 1 : 0);
}

// The distance from (x, y) to the perpendicular bisector of b and q.
float glassBisectorDistance(float x, float y, const FilterStainedGlass::Seed& b,
                            const FilterStainedGlass::Seed& q) {
    const float e = float(q.x - b.x), g = float(b.y - q.y);
    const float mx = float(b.x) + e / 2.0f, my = float(q.y) + g / 2.0f;
    if (e == 0.0f) return std::fabs(my - y);
    if (g == 0.0f) return std::fabs(mx - x);
    // s is the slope of the bisector and -ge that of the line through both seeds; (fx, fy) is the
    // foot of the perpendicular from (x, y). For seeds (0, 0) and (4, 4) and the point (0, 0) it
    // is (2, 2), at distance 2.83. The early returns above keep both divisors off 0.
    const float s = e / g;
    const float ge = g / e;
    const float fx = (my - mx * s - (y + ge * x)) / (-ge - s);
    const float fy = s * fx + my - mx * s;
    return std::sqrt((fy - y) * (fy - y) + (fx - x) * (fx - x));
}

}  // namespace

bool FilterStainedGlass::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    const int32_t w = band.width;
    const int32_t h = band.area.bottom - band.area.top + 1;
    const int32_t firstRow = band.originY - band.area.top;
    const auto areaFloat = float(w) * float(h);
    if (seeds_.empty()) {
        cols_ = glassGridCount(w, cellSize);
        rows_ = glassGridCount(h, cellSize);
        seeds_.reserve(size_t(cols_) * size_t(rows_));
        for (int32_t i = 0; i < rows_; ++i)
            for (int32_t j = 0; j < cols_; ++j) {
                const int32_t a = runtimeRandom(), b = runtimeRandom();
                // Offsets stop at cellSize - 2, so with cellSize 30 the cell j = 2 draws x from
                // 60..88. The clamp pulls seeds of a partial last cell back into the area.
                seeds_.push_back({std::min(b % (cellSize - 1) + j * cellSize, w - 1),
                                  std::min(a % (cellSize - 1) + i * cellSize, h - 1)});
            }
    }
    const auto count = static_cast<int32_t>(seeds_.size());
    // Source colour at an area point; a seed above the buffered rows reads the nearest one.
    const auto source = [&](int32_t x, int32_t y, size_t c) -> int32_t {
        const int32_t row = std::max(y - firstRow, -cellSize);
        return band.src[c][row * band.stride + x];
    };
    const auto pieceColour = [&](const Seed& s, int32_t x, int32_t y) {
        GlassColour out{};
        const int32_t left = s.x == 0 ? s.x : s.x - 1, right = s.x == w - 1 ? s.x : s.x + 1;
        const int32_t up = s.y == 0 ? s.y : s.y - 1, down = s.y == h - 1 ? s.y : s.y + 1;
        for (size_t c = 0; c < 3; ++c)
            out[c] = static_cast<uint16_t>((source(s.x, s.y, c) + source(left, s.y, c) +
                                            source(right, s.y, c) + source(s.x, up, c) +
                                            source(s.x, down, c)) /
                                           5);
        if (!colourShift) return out;
        JQ::ColorHSV hsv = JQ::rgbToHsvFloat(out[0], out[1], out[2]);
        hsv.hue += float(s.x - x) * 25.0f / float(cellSize);
        hsv.normalizeHue();
        const float dy = float(s.y - y);
        // A grey piece has no saturation to vary, so its brightness varies instead. Above the seed
        // saturation rises, while brightness falls.
        if (hsv.saturation != 0.0f) {
            hsv.saturation += dy * 25.0f / float(cellSize);
            hsv.clampSaturation();
        } else {
            hsv.value = std::clamp(hsv.value - dy * 12.5f / float(cellSize), 0.0f, 100.0f);
        }
        return hsvToRgb(hsv);
    };

    for (int32_t r = 0; r < cellSize; ++r) {
        const int32_t y = firstRow + r;
        if (y >= h) break;
        for (int32_t x = 0; x < w; ++x) {
            // The cell up and to the left of the pixel's own. With 4 columns and a pixel in row 1,
            // column 2 (cell 6), base is 1 and the candidates are 1..3, 5..7 and 9..11. At the
            // left and right edges an index can run into the adjacent row's far end; that is a
            // real seed, measured like the others.
            const int32_t base = cols_ * (y / cellSize - 1) + x / cellSize - 1;
            std::array<int32_t, 9> cand{};
            size_t nc = 0;
            for (int32_t k = 2; k >= 0; --k)
                for (int32_t m = 2; m >= 0; --m) cand[nc++] = base + k * cols_ + m;
            int32_t best = std::max(base, 0), second = best;
            // No distance within the area reaches width times height, so the first valid candidate
            // replaces this.
            float bestDist = areaFloat, secondDist = areaFloat;
            for (int32_t c : cand) {
                if (c < 0 || c >= count) continue;
                const Seed& s = seeds_[size_t(c)];
                const float d =
                    std::sqrt(float(y - s.y) * float(y - s.y) + float(x - s.x) * float(x - s.x));
                if (d < bestDist) {
                    second = best;
                    secondDist = bestDist;
                    best = c;
                    bestDist = d;
                } else if (d < secondDist) {
                    second = c;
                    secondDist = d;
                }
            }
            float t = 1.0f;
            if (best != second && best < count) {
                // Testing the second-nearest seed alone would not do: the distance to a bisector
                // also depends on how far apart the two seeds are, so another seed's border can be
                // closer. borderWeight keeps the smallest weight.
                for (int32_t c : cand) {
                    if (c == best || c < 0 || c >= count) continue;
                    bool inside = false;
                    t = borderWeight(t,
                                     glassBisectorDistance(float(x), float(y), seeds_[size_t(best)],
                                                           seeds_[size_t(c)]),
                                     edgeRatio, halfWidth, inside);
                    if (inside) break;
                }
            }
            GlassColour out{};
            if (best < count) {
                const GlassColour c1 = pieceColour(seeds_[size_t(best)], x, y);
                if (t == 1.0f) {
                    out = c1;
                } else if (edgeRatio == 0 && second < count) {
                    const GlassColour c2 = pieceColour(seeds_[size_t(second)], x, y);
                    for (size_t c = 0; c < 3; ++c)
                        out[c] =
                            static_cast<uint16_t>((1.0f - t) * float(c2[c]) + t * float(c1[c]));
                } else if (t >= 0.0f) {
                    // A weight of -1 reaches no branch and leaves the pixel at 0, which is black.
                    for (size_t c = 0; c < 3; ++c) out[c] = static_cast<uint16_t>(t * float(c1[c]));
                }
            }
            const int64_t at = r * band.stride + x;
            for (size_t c = 0; c < 3; ++c) band.dst[c][at] = out[c];
            band.dstOpacity[at] = 0xFFFF;
        }
    }
    return true;
}
