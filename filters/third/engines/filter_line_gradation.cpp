/*
 * Draws one band of bandSize rows as strokes that run linearly between source colours. processBand
 * wraps the band in a small view and passes it to the routine for lines, triangles or squares,
 * which samples the end or corner points first and then writes the ramps between them. Colours are
 * read through band.src and written through band.dst, and where strokes overlap the later one
 * wins. Figures are placed from band row 0, so the band height has to equal bandSize.
 */
#include "filters/third/engines/filter_line_gradation.h"

#include <algorithm>

namespace {

using GradSample = FilterLineGradation::Sample;

// Reads and writes of one band: samples clamped to the area, writes only inside its width.
struct GradBand {
    const EffectBand& band;
    // h is the height of the whole area, not of the band; firstRow is the band's first row counted
    // from the area's top.
    int32_t w, h, firstRow;

    GradSample sample(int32_t x, int32_t y) const {
        x = std::clamp(x, 0, w - 1);
        int32_t row = y;
        // Rows past the area's end repeat its last row: with h 100 and firstRow 96, row 32 becomes
        // row 3.
        if (y + firstRow >= h) row = h - 1 - firstRow;
        if (y + firstRow < 0) row = 0;
        const int64_t at = row * band.stride + x;
        return {band.src[0][at], band.src[1][at], band.src[2][at], band.srcOpacity[at]};
    }
    // Strokes may overhang the left and right edges, but y is not checked: callers must keep it
    // within 0 to bandSize - 1.
    void put(int32_t x, int32_t y, const GradSample& c) const {
        if (x < 0 || x >= w) return;
        const int64_t at = y * band.stride + x;
        for (size_t k = 0; k < 3; ++k) band.dst[k][at] = c[k];
        band.dstOpacity[at] = c[3];
    }
};

GradSample gradLerp(const GradSample& a, const GradSample& b, float t) {
    GradSample out{};
    for (size_t k = 0; k < 4; ++k)
        out[k] = static_cast<uint16_t>((1.0f - t) * float(a[k]) + t * float(b[k]));
    return out;
}

// Called with k from 1 to n, so a ramp starts one step away from its first colour and ends exactly
// on its second: n = 4 gives 0.25, 0.5, 0.75, 1.
float gradStep(int32_t k, int32_t n) {
    return float(k) / float(n);
}

void gradLines(const GradBand& g, int32_t size, int32_t type) {
    if (type == 0) {
        for (int32_t x = 0; x < g.w; ++x) {
            // Row size is the next band's row 0, so this ramp ends on the colour the next one
            // starts from.
            const GradSample a = g.sample(x, 0), b = g.sample(x, size);
            for (int32_t k = 1; k <= size; ++k) g.put(x, k - 1, gradLerp(a, b, gradStep(k, size)));
        }
    } else if (type == 2) {
        // Starting left of the area fills the lower left corner, which only diagonals entering
        // through the left edge reach.
        for (int32_t i = -size; i < g.w; ++i) {
            const GradSample a = g.sample(i, 0), b = g.sample(i + size, size);
            for (int32_t k = 1; k <= size; ++k)
                g.put(i + k - 1, k - 1, gradLerp(a, b, gradStep(k, size)));
        }
    } else {
        // The mirrored slope needs its extra starts beyond the right edge instead.
        for (int32_t i = 0; i < g.w + size; ++i) {
            const GradSample a = g.sample(i, 0), b = g.sample(i - size, size);
            for (int32_t k = 1; k <= size; ++k)
                g.put(i - k + 1, k - 1, gradLerp(a, b, gradStep(k, size)));
        }
    }
}

// Fills the band with alternating downward and upward triangles, each made of nested outlines that
// move in by two columns and one row per step.
void gradTriangles(const GradBand& g, int32_t size) {
    const int32_t d = size / 2;
    if (d < 1) return;
    for (int32_t a = -size; a < g.w; a += 2 * size) {
        for (int32_t n = 0; n < d; ++n) {  // downward
            // For size 32 and n = 0 the sides take 32 steps and the top edge 63: from (a, 0) down
            // to (a + 31, 31) and up to (a + 62, 0).
            const int32_t r = 2 * (d - n), len = 4 * (d - n) - 1;
            const int32_t tlx = a + 2 * n, tly = n, vx = a + 2 * n + r - 1, vy = n + r - 1;
            const int32_t trx = a + 2 * n + len - 1, try_ = n;
            const GradSample ctl = g.sample(tlx, tly), cv = g.sample(vx, vy),
                             ctr = g.sample(trx, try_);
            for (int32_t k = 1; k <= r; ++k) {
                const float t = gradStep(k, r);
                g.put(tlx + k - 1, tly + k - 1, gradLerp(ctl, cv, t));
                g.put(vx + k - 1, vy - (k - 1), gradLerp(cv, ctr, t));
            }
            for (int32_t k = 1; k <= len; ++k)
                g.put(trx - (k - 1), try_, gradLerp(ctr, ctl, gradStep(k, len)));
        }
        if (a + size >= g.w) continue;
        const int32_t u = a + size;
        for (int32_t n = 0; n < d; ++n) {  // upward
            const int32_t b = size - 1 - n, s = 2 * (d - n), len = 2 * s - 1;
            const int32_t blx = u + 2 * n, vx = u + 2 * n + s - 1, vy = b - s + 1;
            const int32_t brx = u + 2 * n + len - 1;
            const GradSample cbl = g.sample(blx, b), cv = g.sample(vx, vy), cbr = g.sample(brx, b);
            for (int32_t k = 1; k <= s; ++k) {
                const float t = gradStep(k, s);
                g.put(blx + k - 1, b - (k - 1), gradLerp(cbl, cv, t));
                g.put(vx + k - 1, vy + k - 1, gradLerp(cv, cbr, t));
            }
            for (int32_t k = 1; k <= len; ++k)
                g.put(brx - (k - 1), b, gradLerp(cbr, cbl, gradStep(k, len)));
        }
    }
}

void gradSquares(const GradBand& g, int32_t size) {
    for (int32_t x0 = 0; x0 < g.w; x0 += size) {
        // Rings shrink by 2 until one of side 1 or 2 is drawn.
        for (int32_t j = 0; size - 2 * j >= 1; ++j) {
            const int32_t s = size - 2 * j;
            const int32_t l = x0 + j, r = x0 + j + s - 1, t = j, b = j + s - 1;
            const GradSample ctl = g.sample(l, t), ctr = g.sample(r, t), cbr = g.sample(r, b),
                             cbl = g.sample(l, b);
            // The sides run clockwise and each overwrites the corner where it ends, so every
            // corner finishes with its own sampled colour; a ring of side 1 keeps its pixel's
            // colour.
            for (int32_t k = 0; k < s; ++k) {
                const float f = gradStep(k + 1, s);
                g.put(l + k, t, gradLerp(ctl, ctr, f));
                g.put(r, t + k, gradLerp(ctr, cbr, f));
                g.put(r - k, b, gradLerp(cbr, cbl, f));
                g.put(l, b - k, gradLerp(cbl, ctl, f));
            }
        }
    }
}

}  // namespace

void FilterLineGradation::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                                     int32_t& bandRows, int32_t& writeMode) {
    top = 0;
    bottom = bandSize;
    left = 0;
    right = bandSize;
    bandRows = bandSize;
    writeMode = 1;
}

bool FilterLineGradation::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    const GradBand g{band, band.width, band.area.bottom - band.area.top + 1,
                     band.originY - band.area.top};
    switch (lineType) {
        case 0:
        case 1:  // transposed by the driver
            gradLines(g, bandSize, 0);
            break;
        case 2:
        case 3:
            gradLines(g, bandSize, lineType);
            break;
        case 4:
            gradTriangles(g, bandSize);
            break;
        case 5:
            gradSquares(g, bandSize);
            break;
        default:  // types the dialog never gives leave the band as it is
            break;
    }
    return true;
}
