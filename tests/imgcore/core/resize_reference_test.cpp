// The resize stage against a direct, pixel-by-pixel reading of the resampling rules, on
// random images and sizes (both axes, all factor cases, transparent and opaque pixels).
#include <gtest/gtest.h>

#include <random>

#include "imgcore/core/resize_filter.h"
#include "resample_test_source.h"

namespace {

// One pixel with its channels in blue, green, red order, widened to 64 bits so that the weighted
// products below need no casts.
struct Px {
    int64_t c[3] = {0, 0, 0};
    int64_t a = 0;
};
// Running sums for one output pixel, weighted in 1/512. n counts the contributions that had a
// visible colour, which can be fewer than the samples taken.
struct Acc {
    uint64_t c[3] = {0, 0, 0};
    uint64_t a = 0;
    uint64_t n = 0;
};

// Positions of one axis in 1/512 pixel, written out from the rules.
std::vector<std::pair<int, int>> axisMap(int n, int s, int& f) {
    // The integer quotients make the factor 2 for ratios below 2, in either direction. A size of 1
    // on the smaller side always gives factor 1.
    f = ((n < s && n > 1 && s / n < 2) || (n > s && s > 1 && n / s < 2)) ? 2 : 1;
    const int64_t m = int64_t{n} * f;
    std::vector<std::pair<int, int>> e;
    for (int64_t i = 0; i < m; ++i) {
        // An enlargement measures from the centre of the line, 256 x (s - 1). Division truncates
        // towards zero, so both halves round alike: for s = 3 and m = 7, entries 1 and 5 lie at
        // 512 - 341 = 171 and 512 + 341 = 853. Here m is at least 2, so m - 1 is never zero.
        int64_t p;
        if (m == s)
            p = 512 * i;
        else if (m > s)
            p = 256 * (s - 1) + (512 * i - 256 * (m - 1)) * (s - 1) / (m - 1);
        else
            p = 512 * i * s / m;
        e.push_back({static_cast<int>(p / 512), static_cast<int>(p % 512)});
    }
    // The end mark lets the last target pixel find its span by subtracting its own index from the
    // next entry's.
    e.push_back({s, 0});
    return e;
}

struct Reference {
    bool aware;
    // The vertical pass marks an empty pixel as black and the horizontal pass as white. The first
    // is an intermediate value whose colour is not used while its alpha is 0; the second is what
    // the caller sees.
    Px emptyV{}, emptyH{{255, 255, 255}, 0};

    void pair(Acc& s, Px a, Px b, int f) const {
        if (aware) {
            // A transparent sample borrows the colour of its partner. If both are transparent, a1
            // has alpha 0 and the pair adds neither colour nor count.
            const Px a1 = a.a ? a : b;
            const Px b1 = b.a ? b : a1;
            if (a1.a) {
                for (int c = 0; c < 3; ++c) s.c[c] += a1.c[c] * (512 - f) + b1.c[c] * f;
                ++s.n;
            }
            // Alpha is summed from the original samples, outside the colour test, so transparent
            // pairs still thin the result.
            s.a += a.a * (512 - f) + b.a * f;
        } else {
            for (int c = 0; c < 3; ++c) s.c[c] += a.c[c] * (512 - f) + b.c[c] * f;
        }
    }
    void single(Acc& s, Px a) const {
        // A transparent sample adds no colour and does not raise n. It still lowers the final
        // alpha, because resolve divides alpha by the full span.
        if (aware && !a.a) {
            s.a += 0;
            return;
        }
        for (int c = 0; c < 3; ++c) s.c[c] += a.c[c] * 512;
        s.a += a.a * 512;
        ++s.n;
    }
    Px resolve(const Acc& s, uint64_t d, Px empty) const {
        Px p;
        if (aware) {
            // Colour is divided by the visible contributions and alpha by all d of them. One
            // sample of colour 200 with alpha 255 beside one with alpha 0 gives colour 200 and
            // alpha 127. Returning early when n is 0 also avoids a division by zero.
            if (!s.n) return empty;
            for (int c = 0; c < 3; ++c) p.c[c] = static_cast<int64_t>((s.c[c] / s.n) >> 9);
            p.a = static_cast<int64_t>((s.a / d) >> 9);
        } else {
            for (int c = 0; c < 3; ++c) p.c[c] = static_cast<int64_t>((s.c[c] / d) >> 9);
            p.a = 255;
        }
        return p;
    }
    Px interp(Px a, Px b, int f, Px empty) const {
        Px p;
        if (aware) {
            const Px a1 = a.a ? a : b;
            const Px b1 = b.a ? b : a1;
            // Needs both samples transparent. If only the first is, and f is 0, the result has
            // alpha 0 but the colour of the second.
            if (!a1.a) return empty;
            for (int c = 0; c < 3; ++c) p.c[c] = (a1.c[c] * (512 - f) + b1.c[c] * f) / 512;
            p.a = (a.a * (512 - f) + b.a * f) / 512;
        } else {
            for (int c = 0; c < 3; ++c) p.c[c] = (a.c[c] * (512 - f) + b.c[c] * f) / 512;
            p.a = 255;
        }
        return p;
    }

    // One axis: sample(i) reads source position i (clamped by the caller).
    template <class Sample>
    Px axis(const std::vector<std::pair<int, int>>& map, int f, bool grows, int t, Sample sample,
            Px empty) const {
        // Factor 2 means the map has two positions per target pixel. Both are interpolated and
        // their mean is the result, whether the axis grows or shrinks.
        if (f == 2) {
            Acc s;
            for (int k = 0; k < 2; ++k) {
                auto [i, fr] = map[static_cast<size_t>(2 * t + k)];
                pair(s, sample(i), sample(i + 1), fr);
            }
            return resolve(s, 2, empty);
        }
        auto [i, fr] = map[static_cast<size_t>(t)];
        if (grows) return interp(sample(i), sample(i + 1), fr, empty);
        const int n = map[static_cast<size_t>(t + 1)].first - i;
        // A span of one whole pixel is a plain copy, colour and alpha included, even where alpha
        // is 0. The vertical pass relies on this when the heights are equal.
        if (n == 1 && fr == 0) return sample(i);
        Acc s;
        for (int k = 0; k < n; ++k) {
            // With a fraction, the span reads one sample beyond its last whole pixel, so sample
            // must accept an index equal to the source size.
            if (fr)
                pair(s, sample(i + k), sample(i + k + 1), fr);
            else
                single(s, sample(i + k));
        }
        return resolve(s, static_cast<uint64_t>(n), empty);
    }
};

Px toPx(RGB32_t p) {
    return Px{{p.b, p.g, p.r}, p.a};
}
RGB32_t toRGB(Px p) {
    return RGB32_t{static_cast<uint8_t>(p.c[0]), static_cast<uint8_t>(p.c[1]),
                   static_cast<uint8_t>(p.c[2]), static_cast<uint8_t>(p.a)};
}

TEST(ResizeReference, RandomImagesAndSizes) {
    // The fixed seed makes a failure repeatable with the same build. The distributions are not
    // specified bit for bit, so another standard library may produce other images.
    std::mt19937 rng(20261213);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 300; ++round) {
        const int W = pick(1, 24), H = pick(1, 24), w = pick(1, 50), h = pick(1, 50);
        const bool aware = round % 2;
        std::vector<RGB32_t> px(static_cast<size_t>(W * H));
        for (RGB32_t& p : px) {
            // About a quarter of the pixels are forced to alpha 0 and another quarter to 255,
            // because purely random alpha would seldom reach the borrowing and empty-pixel rules.
            const int k = pick(0, 3);
            p = bgra(pick(0, 255), pick(0, 255), pick(0, 255),
                     k == 0 ? 0 : (k == 1 ? 255 : pick(0, 255)));
        }
        MemSource<RGB32_t> src(W, H, px, aware);
        PixCaps_t caps;
        Progress_t progress;
        JQiFltResize rs(caps, sizedInfo(w, h), src.link(), progress);

        int fx, fy;
        const auto hm = axisMap(w, W, fx), vm = axisMap(h, H, fy);
        const Reference ref{aware};
        std::vector<RGB32_t> out(static_cast<size_t>(w));
        for (int y = 0; y < h; ++y) {
            if (w == W && h == H) break;  // forwarded unchanged: covered elsewhere
            int flags = -1;
            ASSERT_EQ(rs.getPix(0, y, w, out.data(), &flags), w);
            // The vertical pass comes first, over the full source width, and the horizontal pass
            // reads its truncated results. Swapping the two would round differently and break the
            // exact comparison.
            std::vector<Px> inter(static_cast<size_t>(W));
            for (int x = 0; x < W; ++x) {
                auto col = [&](int r) {
                    r = std::clamp(r, 0, H - 1);
                    return toPx(px[static_cast<size_t>(r * W + x)]);
                };
                inter[static_cast<size_t>(x)] = ref.axis(vm, fy, h > H, y, col, ref.emptyV);
            }
            int opaque = 0, clear = 0;
            for (int j = 0; j < w; ++j) {
                auto row = [&](int i) {
                    return inter[static_cast<size_t>(std::clamp(i, 0, W - 1))];
                };
                // Unlike the vertical call, equal widths count as growing here. Interpolating with
                // fraction 0 then turns empty pixels white and sets alpha to 255 in plain mode,
                // which a plain copy would not do.
                const RGB32_t want = toRGB(ref.axis(hm, fx, w >= W, j, row, ref.emptyH));
                ASSERT_EQ(out[static_cast<size_t>(j)], want)
                    << W << "x" << H << " -> " << w << "x" << h << " aware " << aware << " at " << j
                    << "," << y;
                opaque += want.a == 255;
                clear += want.a == 0;
            }
            // Without alpha handling the row is opaque by definition. Otherwise the flag follows
            // from the finished pixels, and a mixed row must report exactly 0.
            const int wantFlags = !aware        ? ROW_OPAQUE
                                  : opaque == w ? ROW_OPAQUE
                                  : clear == w  ? ROW_TRANSPARENT
                                                : 0;
            ASSERT_EQ(flags, wantFlags);
        }
    }
}

}  // namespace
