/*
 * Computes the expected colour similarity, matte removal and matte addition for one pixel in
 * 64-bit integers, where 65535 stands for one. The fixed-point product and quotient at the top
 * carry the rest, and their rounding is part of the expected result, so they cannot be swapped for
 * exact arithmetic. Similarity feeds both removals, which narrow it by a tolerance band, test it
 * against a threshold and then rewrite the pixel in place.
 */
#pragma once
// A plain restatement of the similarity and matte rules, pixel by pixel on small arrays, written
// from their definitions without the library's helpers: the expected values of the kernel tests.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace JQ::reference {

// Adds 1 to results of 32768 or more, so that 65535 times 65535 stays 65535 and not 65534. Smaller
// values still lose one: mul(1000, 65535) is 999. For inputs in 0 .. 65535 the result does not
// exceed either operand.
inline int64_t mul(int64_t a, int64_t b) {
    const int64_t t = (a * b) / 65536;
    return t + (t >> 15);
}

inline int64_t div(int64_t v, int64_t d) {
    // Saturating here also covers a divisor of 0, since the callers pass no negative v.
    if (v >= d) return 65535;
    if (d >= 0x8000) {
        // The quotient is at least 65536, so the remainder drops its leading one and the v added
        // below restores it. div(20000, 40000) has r = 41836 and gives 20000 + 12767 = 32767.
        const int64_t r = (int64_t{0xFFFF0000} / d) % 65536;
        return v + (v * r) / 65536;
    }
    return v * 65535 / d;
}

// Stretches the top t values to the full range and sends the rest to 0: band(55535, 20000) is
// div(10000, 20000) = 32767.
inline int64_t band(int64_t v, int64_t t) {
    return v <= 65535 - t ? 0 : div(v - (65535 - t), t);
}

inline int64_t clamp(int64_t v) {
    return std::clamp<int64_t>(v, 0, 65535);
}

using Pixel = std::vector<int64_t>;

// Takes the worst channel match, then scales it by how close the maxima and minima are. With a
// match flag set, channels are compared as offsets from their own minimum; with none, they are
// first stretched over their own range, which a grey does not have, so it scores 0. Both pixels
// need at least one channel, and b as many as a.
inline int64_t similarity(const Pixel& a, const Pixel& b, bool compare, bool matchMin,
                          bool matchMax) {
    const int64_t minA = *std::min_element(a.begin(), a.end());
    const int64_t maxA = *std::max_element(a.begin(), a.end());
    const int64_t minB = *std::min_element(b.begin(), b.end());
    const int64_t maxB = *std::max_element(b.begin(), b.end());
    int64_t m = 65535;
    if (compare) {
        for (size_t i = 0; i < a.size(); ++i) {
            int64_t d;
            if (matchMin || matchMax) {
                d = 65535 - std::abs((a[i] - minA) - (b[i] - minB));
            } else if (maxA == minA || maxB == minB) {
                m = 0;
                continue;
            } else {
                d = 65535 - std::abs(div(a[i] - minA, maxA - minA) - div(b[i] - minB, maxB - minB));
            }
            m = std::min(m, d);
        }
    }
    if (matchMax) m = mul(m, 65535 - std::abs(maxA - maxB));
    if (matchMin) return mul(m, 65535 - std::abs(minA - minB));
    return m;
}

struct MattePixel {
    Pixel image;
    int64_t alpha;
    Pixel matte;
    Pixel replacement;  // empty: none
    int64_t selection = 65535;
    int64_t coverage = 65535;
    int64_t coverage2 = 65535;
};

inline int64_t threshold(float x) {
    // The scale is 65536, so x = 1.0 lies above the largest similarity and stops even an exact
    // match.
    return static_cast<int64_t>(std::trunc(double{x} * 65536.0));
}

inline void removeMatte(MattePixel& p, int64_t t, float x) {
    const int64_t s = p.selection, a = p.alpha;
    if (s == 0 || a == 0) return;
    int64_t c = p.image == p.matte ? 65535 : similarity(p.image, p.matte, true, true, true);
    if (t != 65535) {
        if (c <= 65535 - t) return;
        c = band(c, t);
    }
    if (c <= threshold(x)) return;
    const int64_t d = mul(s, c);
    for (size_t i = 0; i < p.image.size(); ++i) {
        const int64_t v = p.image[i], m = p.matte[i];
        if (!p.replacement.empty()) {
            const int64_t r = p.replacement[i];
            p.image[i] = clamp(r >= m ? v + mul(d, r - m) : v - mul(d, m - r));
        } else {
            // Solves v = d * m + (1 - d) * result for the result. With v = 30000, m = 20000 and d
            // = 32768 this is 20000 over 32767, giving 40000. At d = 65535 nothing remains, and
            // the division would saturate to 65535, so the matte is taken.
            p.image[i] = d == 65535 ? m : div(std::abs(v - mul(d, m)), 65535 - d);
        }
    }
    if (p.replacement.empty()) p.alpha = mul(a, 65535 - d);
}

inline void removeMatteCovered(MattePixel& p, int64_t t, float x) {
    const int64_t s = p.selection, a = p.alpha, k = p.coverage;
    if (s == 0) return;
    int64_t c;
    if (a == k && p.image == p.matte) {
        c = 65535;
    } else {
        const int64_t s0 = similarity(p.image, p.matte, true, true, true);
        // Similarity is weighted by alpha relative to coverage. Zero coverage gives 0, which the
        // threshold below then stops; without the test, div would saturate to a full match.
        c = k == 0 ? 0 : div(mul(a, s0), mul(k, 65535));
    }
    if (t != 65535) {
        if (c <= 65535 - t) return;
        c = band(c, t);
    }
    if (c <= threshold(x)) return;
    const int64_t P = mul(c, s), Q = mul(P, k), q = 65535 - Q;
    if (p.replacement.empty()) {
        p.alpha = mul(a, q);
        for (size_t i = 0; i < p.image.size(); ++i)
            p.image[i] =
                Q == 65535 ? p.matte[i] : div(std::abs(p.image[i] - mul(Q, p.matte[i])), q);
        return;
    }
    const int64_t U = mul(P, p.coverage2);
    // Takes a layer of alpha Q off the old alpha and puts one of alpha U over what is left. With Q
    // = 32768, a = 49152 and U = 16384 the rest is about one half, and X becomes 16384 + 24574 =
    // 40958. The case a < Q is split off to keep the operands of mul non-negative.
    int64_t X;
    if (Q == 65535)
        X = U;
    else if (a < Q)
        X = std::max<int64_t>(0, U - div(mul(65535 - U, Q - a), q));
    else
        X = std::min<int64_t>(65535, U + div(mul(a - Q, 65535 - U), q));
    const int64_t u = X == 0 ? 0 : (U >= X ? 65535 : div(U, X));
    const int64_t y = Q < a ? div(Q, a) : 65535;
    // Rescales the colour left after the matte's share y is taken out, so that it fills the part
    // 65535 - u beside the replacement. The cap also avoids dividing by zero at y = 65535.
    const int64_t f = (y == 65535 || y >= u) ? 65535 : div(65535 - u, 65535 - y);
    for (size_t i = 0; i < p.image.size(); ++i) {
        const int64_t v = p.image[i], my = mul(p.matte[i], y), r = p.replacement[i];
        p.image[i] = clamp(v >= my ? mul(r, u) + mul(f, v - my) : mul(r, u) - mul(f, my - v));
    }
    p.alpha = X;
}

inline void addMatte(MattePixel& p, int64_t t) {
    const int64_t s = p.selection;
    int64_t a = p.alpha;
    if (s == 0 || a == 65535) return;
    if (t != 65535) a = band(a, t);
    const int64_t u = mul(s, 65535 - a);
    const int64_t v = mul(p.coverage, u);
    const int64_t w = v + a;
    p.alpha = w;
    const int64_t h = v >= w ? 65535 : div(v, w);
    for (size_t i = 0; i < p.image.size(); ++i) {
        const int64_t m = p.matte[i];
        // The difference can be negative, so floor is needed: -0.5 must become -1, where integer
        // division would give 0. The added h >> 15 turns 65535 into a weight of 65536, which
        // returns the pixel exactly.
        p.image[i] = m + static_cast<int64_t>(std::floor(
                             static_cast<double>((p.image[i] - m) * (h + (h >> 15))) / 65536.0));
    }
}

}  // namespace JQ::reference
