/*
 * Computes the expected output of both convolutions slowly and plainly, so that the kernels can be
 * compared with it bit for bit. A test builds two equal TestBuffers, runs the kernel on one and a
 * reference on the other, and compares the result planes. The references sum over the source
 * planes and write only the result planes, so no pixel sees another's new value. Sums are kept in
 * 128 bits, and which cells took part decides between the truncated reciprocal and an exact
 * quotient.
 */
#pragma once
// Direct per-pixel references of the convolutions, written from their formulas: FilterMatrix's
// convolution and FilterMatrix2's sums with its finishes (grid step 1), over flat test buffers.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "convolution_test_buffers.h"

namespace JQ::Pinsel::ConvolutionTest {

// The extents count cells on each side of the centre, and the weights run row by row, (top +
// bottom + 1) x (left + right + 1) of them.
struct KernelCase {
    const char* name;
    int32_t top, bottom, left, right;
    std::vector<int16_t> weights;
    // Divisor mode 1 divides by the weight sum, 2 by the divisor field, anything else by 1. Commit
    // mode 2 writes colours only, 3 opacity only, and other values write both.
    int32_t divisorMode, divisor, commitMode;
    bool invert;
};

// Division by D, written from the formula: halving for 2, else the 32-bit reciprocal.
inline int64_t referenceDivide(__int128 s, int64_t d) {
    // The sign is put back after the rounding, which matters because the shift rounds down while
    // halving rounds towards zero: s = -1 with D = 3 gives -1, and with D = -3 gives 1. A
    // magnitude of 0 or 1 leaves s as it is.
    const int64_t m = d < 0 ? -d : d;
    __int128 q = s;
    if (m == 2)
        q = s / 2;
    else if (m > 2)
        q = (s * static_cast<__int128>((uint64_t{1} << 32) / static_cast<uint64_t>(m))) >> 32;
    return static_cast<int64_t>(d < 0 ? -q : q);
}

// Clamping first keeps v >> 15 at 0 or 1, so it can stand in for the lowest bit.
inline uint16_t referenceFinish(int64_t r) {
    const int64_t v = std::clamp<int64_t>(r, 0, 0xFFFF);
    return static_cast<uint16_t>((v & 0xFFFE) | (v >> 15));
}

// Applies the case to every row directly, cell by cell.
inline void referenceConvolve(const KernelCase& k, TestBuffers& b) {
    const int32_t kw = k.left + k.right + 1;
    int64_t sum = 0;
    for (int16_t w : k.weights) sum += w;
    const int64_t d = k.divisorMode == 1 ? sum : (k.divisorMode == 2 ? k.divisor : 1);
    for (int32_t y = 0; y < b.height; ++y) {
        for (int32_t x = 0; x < b.width; ++x) {
            const size_t p = b.index(x, y);
            if (b.coverage[p] == 0) continue;
            // Channel -1 stands for the opacity plane and shares the loop with the colours.
            for (int32_t c = -1; c < b.channels; ++c) {
                if (c >= 0 && k.commitMode == 3) continue;
                if (c < 0 && k.commitMode == 2) continue;
                __int128 s = 0;
                int64_t u = 0;
                bool anyOpaque = false;
                for (int32_t dy = -k.top; dy <= k.bottom; ++dy) {
                    for (int32_t dx = -k.left; dx <= k.right; ++dx) {
                        const size_t q = b.index(x + dx, y + dy);
                        const int16_t w =
                            k.weights[static_cast<size_t>((dy + k.top) * kw + dx + k.left)];
                        const bool covered = b.coverage[q] != 0;
                        const bool opaque = covered && b.sourceOpacity[q] != 0;
                        // Noted before cells of weight 0 are skipped, so an opaque cell counts
                        // here even when it adds nothing to the sum.
                        anyOpaque |= opaque;
                        if (w == 0 || !(c < 0 ? covered : opaque)) continue;
                        s += static_cast<__int128>(w) *
                             (c < 0 ? b.sourceOpacity[q] : b.source[static_cast<size_t>(c)][q]);
                        u += w;
                    }
                }
                // Outside mode 1, a transparent pixel with no opaque cell in its window keeps its
                // colour. In mode 1 the same pixel goes on with s = 0 and is written as 0, or
                // 0xFFFF when inverted.
                if (c >= 0 && k.divisorMode != 1 && b.sourceOpacity[p] == 0 && !anyOpaque) continue;
                int64_t r = 0;
                // In mode 1 a window with missing cells is divided by the weights that took part.
                // For a 3 x 3 box with 6 usable cells of 600 this gives 3600 / 6 = 600 instead of
                // 3600 / 9 = 400.
                if (k.divisorMode != 1 || u == d)
                    r = referenceDivide(s, d);
                else
                    r = u == 0 ? 0 : static_cast<int64_t>(s / u);
                uint16_t v = referenceFinish(r);
                if (c < 0) {
                    b.resultOpacity[p] = v;
                } else {
                    // The inversion follows the lowest-bit rule and applies to colours only;
                    // opacity is never inverted.
                    b.result[static_cast<size_t>(c)][p] =
                        k.invert ? static_cast<uint16_t>(0xFFFF - v) : v;
                }
            }
        }
    }
}

inline int64_t clamp16(int64_t v) {
    return std::clamp<int64_t>(v, 0, 0xFFFF);
}

// Every pixel on the grid of step 1: sums over the window, then the finish chosen by the rules.
inline void referenceMatrix2(TestBuffers& b, int32_t h, const std::vector<int16_t>& w,
                             bool unsharp) {
    int64_t d = 0;
    for (int16_t v : w) d += v;
    const bool wide = d > 32000;
    const int32_t side = 2 * h + 1;
    // Unsharp needs the pixel's value from before this pass, as result is overwritten on the way.
    const auto before = b.result;
    for (int32_t y = 0; y < b.height; ++y)
        for (int32_t x = 0; x < b.width; ++x) {
            std::vector<__int128> s(static_cast<size_t>(b.channels), 0);
            __int128 so = 0;
            int64_t wc = 0, wo = 0;
            for (int32_t dy = -h; dy <= h; ++dy)
                for (int32_t dx = -h; dx <= h; ++dx) {
                    const size_t q = b.index(x + dx, y + dy);
                    const int16_t weight = w[static_cast<size_t>((dy + h) * side + dx + h)];
                    if (!weight || !b.coverage[q]) continue;
                    // Opacity sums take every covered cell, colour sums only those that are also
                    // opaque, so the two need separate weight totals.
                    so += weight * int64_t{b.sourceOpacity[q]};
                    wo += weight;
                    if (!b.sourceOpacity[q]) continue;
                    wc += weight;
                    for (size_t c = 0; c < s.size(); ++c) s[c] += weight * int64_t{b.source[c][q]};
                }
            const size_t p = b.index(x, y);
            // The reciprocal finish is allowed only for a narrow kernel without unsharp whose
            // weights were all used in both sums.
            if (wide || unsharp || wc != d || wo != d) {
                // Without an opaque cell both colour and opacity stay as they were. For
                // non-negative weights wo is at least wc, so this test also keeps so / wo from
                // dividing by zero.
                if (wc == 0) continue;
                for (size_t c = 0; c < s.size(); ++c) {
                    const int64_t v = clamp16(static_cast<int64_t>(s[c] / wc));
                    const int64_t t = before[c][p];
                    // The pixel moves away from its blur by their difference: 300 with a blur of
                    // 500 becomes 2 x 300 - 500 = 100, and 200 would reach -100 and clamp to 0.
                    // Opacity is left alone in this case.
                    b.result[c][p] =
                        static_cast<uint16_t>(!unsharp ? v : (v != t ? clamp16(2 * t - v) : t));
                }
                if (!unsharp)
                    b.resultOpacity[p] =
                        static_cast<uint16_t>(clamp16(static_cast<int64_t>(so / wo)));
            } else {
                const uint64_t r = (uint64_t{1} << 32) / static_cast<uint64_t>(d);
                for (size_t c = 0; c < s.size(); ++c)
                    b.result[c][p] =
                        static_cast<uint16_t>(clamp16(static_cast<int64_t>((s[c] * r) >> 32)));
                b.resultOpacity[p] =
                    static_cast<uint16_t>(clamp16(static_cast<int64_t>((so * r) >> 32)));
            }
        }
}

}  // namespace JQ::Pinsel::ConvolutionTest
