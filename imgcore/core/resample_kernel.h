#pragma once
// The arithmetic of a resize: one target row from source rows, in integer weights of 1/512
// pixel. A vertical pass reduces the source rows to one intermediate row of source width, a
// horizontal pass reduces that to the target width. Area averaging where the image shrinks
// by two or more, linear interpolation where it grows by two or more, the mean of two
// interpolations in between (the maps carry the factor). In alpha-aware mode fully
// transparent samples never lend their colour to a result.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "imgcore/core/pixel_types.h"
#include "imgcore/core/resample_map.h"

// Describes one pixel layout to the kernel; specialised per layout. Members:
//   Sample, kColours, kHasAlpha, kMax, colour(p, c), alpha(p), set(p, c, v), setAlpha(p, v),
//   transparentFill().
template <class Pixel>
struct ResampleTraits;

// One sample per pixel, no alpha: grey bytes or words (also raw indices and packed bits,
// averaged as plain values).
template <class S>
struct PlainTraits {
    using Sample = S;
    static constexpr int kColours = 1;
    static constexpr bool kHasAlpha = false;
    static constexpr uint32_t kMax = sizeof(S) == 1 ? 255 : 0xFFFF;
    static uint32_t colour(const S& p, int) { return p; }
    static uint32_t alpha(const S&) { return kMax; }
    static void set(S& p, int, uint32_t v) { p = static_cast<S>(v); }
    static void setAlpha(S&, uint32_t) {}
    static S transparentFill() { return 0; }
};
template <>
struct ResampleTraits<unsigned char> : PlainTraits<unsigned char> {};
template <>
struct ResampleTraits<unsigned short> : PlainTraits<unsigned short> {};

// The colour layouts: colour samples in memory order, then alpha.
template <class S, class Pixel>
struct RgbTraits {
    static constexpr int kColours = 3;
    static constexpr bool kHasAlpha = true;
    static constexpr uint32_t kMax = sizeof(S) == 1 ? 255 : 0xFFFF;
    static uint32_t colour(const Pixel& p, int c) { return c == 0 ? p.b : (c == 1 ? p.g : p.r); }
    static uint32_t alpha(const Pixel& p) { return p.a; }
    static void set(Pixel& p, int c, uint32_t v) {
        (c == 0 ? p.b : (c == 1 ? p.g : p.r)) = static_cast<S>(v);
    }
    static void setAlpha(Pixel& p, uint32_t v) { p.a = static_cast<S>(v); }
    static Pixel transparentFill() {
        const S m = static_cast<S>(kMax);
        return Pixel{m, m, m, 0};
    }
};
template <>
struct ResampleTraits<RGB32_t> : RgbTraits<uint8_t, RGB32_t> {};
template <>
struct ResampleTraits<RGB64_t> : RgbTraits<uint16_t, RGB64_t> {};

template <class Ink, class Pixel>
struct InkTraits {
    static constexpr int kColours = 4;
    static constexpr bool kHasAlpha = true;
    static constexpr uint32_t kMax = sizeof(Ink) == 1 ? 255 : 0xFFFF;
    static Ink& ink(Pixel& p, int c) {
        return c == 0 ? p.k : (c == 1 ? p.y : (c == 2 ? p.m : p.c));
    }
    static uint32_t colour(const Pixel& p, int c) {
        return c == 0 ? p.k : (c == 1 ? p.y : (c == 2 ? p.m : p.c));
    }
    static uint32_t alpha(const Pixel& p) { return p.a; }
    static void set(Pixel& p, int c, uint32_t v) { ink(p, c) = static_cast<Ink>(v); }
    static void setAlpha(Pixel& p, uint32_t v) { p.a = static_cast<Ink>(v); }
    static Pixel transparentFill() {
        const Ink m = static_cast<Ink>(kMax);
        return Pixel{m, m, m, m, 0};
    }
};
template <>
struct ResampleTraits<CMY40_t> : InkTraits<uint8_t, CMY40_t> {};
template <>
struct ResampleTraits<CMY80_t> : InkTraits<uint16_t, CMY80_t> {};

// Sums of one pixel's samples. 64-bit: a 16-bit sample x 512 x a span of more than 128
// samples (or an 8-bit one over more than 32896) would not fit 32 bits.
template <int N>
struct SampleSums {
    uint64_t c[N];
    uint64_t a;
};

// Everything a resize needs besides the pixels: sizes, factors and maps of both axes.
struct ResampleGeometry {
    int srcW = 0, srcH = 0;  // W, H
    int dstW = 0, dstH = 0;  // w, h
    int fx = 1, fy = 1;
    const ResampleMap* hmap = nullptr;
    const ResampleMap* vmap = nullptr;
};

// Row flags a resampled row reports.
inline constexpr int RESAMPLE_ROW_OPAQUE = 1;
inline constexpr int RESAMPLE_ROW_TRANSPARENT = 2;

// The working rows of one layout: the intermediate row, its sums and counts, all W wide.
template <class Pixel>
class ResampleRows {
  public:
    using T = ResampleTraits<Pixel>;
    using Sums = SampleSums<T::kColours>;

    explicit ResampleRows(int srcW)
        : row_(static_cast<size_t>(srcW)),
          sums_(static_cast<size_t>(srcW)),
          counts_(static_cast<size_t>(srcW)) {}

    // Computes target row y into out (count pixels cleared, min(count, w) written) and answers
    // the row flags. fetch(r) answers a pointer to W pixels of source row r, clamped into the
    // image; it may throw.
    template <class Fetch>
    int run(const ResampleGeometry& g, bool alphaAware, int y, int count, Pixel* out,
            Fetch&& fetch) {
        if (alphaAware && T::kHasAlpha) return runMode<true>(g, y, count, out, fetch);
        return runMode<false>(g, y, count, out, fetch);
    }

  private:
    template <bool Aware>
    struct Ops;

    template <bool Aware, class Fetch>
    int runMode(const ResampleGeometry& g, int y, int count, Pixel* out, Fetch& fetch);

    std::vector<Pixel> row_;
    std::vector<Sums> sums_;
    std::vector<uint32_t> counts_;
};

// Per-sample rules of the two modes. Pair (a, b) at frac f weighs a by 512 - f, b by f.
template <class Pixel>
template <bool Aware>
struct ResampleRows<Pixel>::Ops {
    static constexpr int C = T::kColours;

    static void clear(Sums& s, uint32_t& n) {
        std::memset(&s, 0, sizeof s);
        n = 0;
    }

    static void addPair(Sums& s, uint32_t& n, const Pixel& a, const Pixel& b, uint32_t f) {
        const uint32_t wa = 512 - f;
        if constexpr (Aware) {
            // A transparent sample takes its partner's colour; alpha uses the samples as read.
            const Pixel& a1 = T::alpha(a) ? a : b;
            const Pixel& b1 = T::alpha(b) ? b : a1;
            if (T::alpha(a1)) {
                for (int c = 0; c < C; ++c)
                    s.c[c] += uint64_t{T::colour(a1, c) * wa} + T::colour(b1, c) * f;
                ++n;
            }
            s.a += uint64_t{T::alpha(a) * wa} + T::alpha(b) * f;
        } else {
            for (int c = 0; c < C; ++c)
                s.c[c] += uint64_t{T::colour(a, c) * wa} + T::colour(b, c) * f;
        }
    }

    static void addSingle(Sums& s, uint32_t& n, const Pixel& a) {
        if constexpr (Aware) {
            if (T::alpha(a)) {
                for (int c = 0; c < C; ++c) s.c[c] += uint64_t{T::colour(a, c)} * 512;
                ++n;
            }
            s.a += uint64_t{T::alpha(a)} * 512;
        } else {
            for (int c = 0; c < C; ++c) s.c[c] += uint64_t{T::colour(a, c)} * 512;
        }
    }

    // s / d, by a shift when d is a power of two (the common case: 2, 4, 8 ...).
    static uint64_t divide(uint64_t s, uint32_t d) {
        return (d & (d - 1)) == 0 ? s >> std::countr_zero(d) : s / d;
    }

    // `empty` is what a result without any visible sample becomes.
    static Pixel resolve(const Sums& s, uint32_t n, uint32_t d, const Pixel& empty) {
        Pixel p{};
        if constexpr (Aware) {
            if (n == 0) return empty;
            for (int c = 0; c < C; ++c) T::set(p, c, static_cast<uint32_t>(divide(s.c[c], n) >> 9));
            T::setAlpha(p, static_cast<uint32_t>(divide(s.a, d) >> 9));
        } else {
            for (int c = 0; c < C; ++c) T::set(p, c, static_cast<uint32_t>(divide(s.c[c], d) >> 9));
            T::setAlpha(p, T::kMax);
        }
        return p;
    }

    static Pixel interpolate(const Pixel& a, const Pixel& b, uint32_t f, const Pixel& empty) {
        const uint32_t wa = 512 - f;
        Pixel p{};
        if constexpr (Aware) {
            const Pixel& a1 = T::alpha(a) ? a : b;
            const Pixel& b1 = T::alpha(b) ? b : a1;
            if (!T::alpha(a1)) return empty;
            for (int c = 0; c < C; ++c)
                T::set(p, c, (T::colour(a1, c) * wa + T::colour(b1, c) * f) / 512);
            T::setAlpha(p, (T::alpha(a) * wa + T::alpha(b) * f) / 512);
        } else {
            for (int c = 0; c < C; ++c)
                T::set(p, c, (T::colour(a, c) * wa + T::colour(b, c) * f) / 512);
            T::setAlpha(p, T::kMax);
        }
        return p;
    }
};

template <class Pixel>
template <bool Aware, class Fetch>
int ResampleRows<Pixel>::runMode(const ResampleGeometry& g, int y, int count, Pixel* out,
                                 Fetch& fetch) {
    using O = Ops<Aware>;
    const int W = g.srcW;
    const ResampleMap& vmap = *g.vmap;
    const ResampleMap& hmap = *g.hmap;
    Pixel* row = row_.data();
    Sums* sums = sums_.data();
    uint32_t* counts = counts_.data();
    const Pixel zero{};

    // Vertical pass into the intermediate row.
    std::memset(static_cast<void*>(row), 0, sizeof(Pixel) * static_cast<size_t>(W));
    auto clearSums = [&] {
        std::memset(static_cast<void*>(sums), 0, sizeof(Sums) * static_cast<size_t>(W));
        std::memset(counts, 0, sizeof(uint32_t) * static_cast<size_t>(W));
    };
    if (g.fy == 2) {
        // Both pairs at once; the four rows sit in four different cache slots unless clamped
        // onto the same row, which holds the same pixels.
        const MapEntry e0 = vmap[2 * y], e1 = vmap[2 * y + 1];
        const Pixel* a0 = fetch(e0.index);
        const Pixel* b0 = fetch(e0.index + 1);
        const Pixel* a1 = fetch(e1.index);
        const Pixel* b1 = fetch(e1.index + 1);
        const uint32_t f0 = static_cast<uint32_t>(e0.frac), f1 = static_cast<uint32_t>(e1.frac);
        for (int x = 0; x < W; ++x) {
            Sums s;
            uint32_t n;
            O::clear(s, n);
            O::addPair(s, n, a0[x], b0[x], f0);
            O::addPair(s, n, a1[x], b1[x], f1);
            row[x] = O::resolve(s, n, 2, zero);
        }
    } else if (g.dstH <= g.srcH) {
        const MapEntry e = vmap[y];
        const int n = vmap[y + 1].index - e.index;
        if (n == 1 && e.frac == 0) {
            std::memcpy(static_cast<void*>(row), fetch(e.index),
                        sizeof(Pixel) * static_cast<size_t>(W));
        } else {
            clearSums();
            for (int k = 0; k < n; ++k) {
                if (e.frac != 0) {
                    const Pixel* a = fetch(e.index + k);
                    const Pixel* b = fetch(e.index + k + 1);
                    for (int x = 0; x < W; ++x)
                        O::addPair(sums[x], counts[x], a[x], b[x], static_cast<uint32_t>(e.frac));
                } else {
                    const Pixel* a = fetch(e.index + k);
                    for (int x = 0; x < W; ++x) O::addSingle(sums[x], counts[x], a[x]);
                }
            }
            const uint32_t d = static_cast<uint32_t>(n > 0 ? n : 1);
            for (int x = 0; x < W; ++x) row[x] = O::resolve(sums[x], counts[x], d, zero);
        }
    } else {
        const MapEntry e = vmap[y];
        const Pixel* a = fetch(e.index);
        const Pixel* b = fetch(e.index + 1);
        for (int x = 0; x < W; ++x)
            row[x] = O::interpolate(a[x], b[x], static_cast<uint32_t>(e.frac), zero);
    }

    // Horizontal pass into the caller's buffer.
    std::memset(static_cast<void*>(out), 0, sizeof(Pixel) * static_cast<size_t>(count));
    const int w = count < g.dstW ? count : g.dstW;
    const Pixel fill = T::transparentFill();
    auto col = [&](int i) -> const Pixel& { return row[i < W ? i : W - 1]; };
    if (g.fx == 2) {
        for (int j = 0; j < w; ++j) {
            Sums s;
            uint32_t n;
            O::clear(s, n);
            for (int k = 0; k < 2; ++k) {
                const MapEntry e = hmap[2 * j + k];
                O::addPair(s, n, col(e.index), col(e.index + 1), static_cast<uint32_t>(e.frac));
            }
            out[j] = O::resolve(s, n, 2, fill);
        }
    } else if (g.dstW < W) {
        for (int j = 0; j < w; ++j) {
            const MapEntry e = hmap[j];
            const int n = hmap[j + 1].index - e.index;
            Sums s;
            uint32_t cnt;
            O::clear(s, cnt);
            if (e.frac != 0) {
                for (int k = 0; k < n; ++k)
                    O::addPair(s, cnt, col(e.index + k), col(e.index + k + 1),
                               static_cast<uint32_t>(e.frac));
            } else {
                for (int k = 0; k < n; ++k) O::addSingle(s, cnt, col(e.index + k));
            }
            out[j] = O::resolve(s, cnt, static_cast<uint32_t>(n > 0 ? n : 1), fill);
        }
    } else {
        for (int j = 0; j < w; ++j) {
            const MapEntry e = hmap[j];
            out[j] =
                O::interpolate(col(e.index), col(e.index + 1), static_cast<uint32_t>(e.frac), fill);
        }
    }

    if constexpr (!Aware) {
        return RESAMPLE_ROW_OPAQUE;
    } else {
        int opaque = 0, clear = 0;
        for (int j = 0; j < w; ++j) {
            const uint32_t a = T::alpha(out[j]);
            opaque += a == T::kMax;
            clear += a == 0;
        }
        if (opaque == w) return RESAMPLE_ROW_OPAQUE;
        if (clear == w) return RESAMPLE_ROW_TRANSPARENT;
        return 0;
    }
}
