/*
 * Runs the tile kernels that remove a matte colour from an image or add it back, and compares the
 * samples they write with a per-pixel reference. A seeded scene supplies the planes; the reference
 * results are collected first, because the kernels overwrite image and alpha in place. The same
 * optional planes must be given to both sides, since an absent one stands for full selection or
 * coverage, or for no replacement. Smaller tests with uniform tiles pin single outcomes and the
 * byte count that limits the work.
 */
#include "engine/color/similarity/matte_tiles.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "engine/bitmap/support/tile_test_util.h"
#include "similarity_reference.h"

namespace JQ {
namespace {

namespace ref = reference;

constexpr int kChannels = 3;
using Planes = std::array<PixBlk16, kChannels>;

// The returned pointers refer into p, so p must outlive the kernel call that uses them.
std::array<PixBlk16*, kChannels> writable(Planes& p) {
    return {&p[0], &p[1], &p[2]};
}
std::array<const PixBlk16*, kChannels> readable(const Planes& p) {
    return {&p[0], &p[1], &p[2]};
}

// The optional planes a kernel is given.
struct Seen {
    bool selection = false, replacement = false, coverage = false, coverage2 = false;
};

// A scene for the matte kernels: a matte that varies per pixel, an image often close to it
// (every fourth pixel exactly the matte), alphas, selections and coverages with zeros and
// full values among them.
struct Scene {
    Planes image, matte, replacement;
    PixBlk16 alpha, selection, coverage, coverage2;

    explicit Scene(uint32_t seed) {
        testutil::SampleSource s(seed);
        std::array<std::array<uint16_t, kTileSamples>, kChannels> m{}, v{};
        // Values are drawn from one seeded sequence, so adding, removing or reordering a draw
        // changes the planes that follow for the same seed.
        for (int i = 0; i < kTileSamples; ++i) {
            for (int c = 0; c < kChannels; ++c) {
                m[c][i] = static_cast<uint16_t>(s.next() >> 16);
                // The noise runs from -1000 to 1000 and the sum is clamped, so a matte near 0 or
                // 65535 cannot wrap to the far end of the range.
                const int noise = static_cast<int>(s.next() % 2001) - 1000;
                v[c][i] =
                    (i % 4 == 0) ? m[c][i] : static_cast<uint16_t>(ref::clamp(m[c][i] + noise));
                // Every seventh pixel gets an unrelated sample to cover low similarities. This
                // comes last, so it also replaces pixels 0, 28, 56 and so on, which had just been
                // set to the matte.
                if (i % 7 == 0) v[c][i] = s.sample();
            }
        }
        for (int c = 0; c < kChannels; ++c) {
            matte[c] = testutil::tile16([&](int x, int y) { return m[c][y * kTileSide + x]; });
            image[c] = testutil::tile16([&](int x, int y) { return v[c][y * kTileSide + x]; });
            replacement[c] = s.tile();
        }
        alpha = s.tile();
        selection = s.tile();
        coverage = s.tile();
        coverage2 = s.tile();
    }

    // Pixel i as the kernel sees it, with the optional planes it is given.
    ref::MattePixel pixel(int i, Seen seen = {}) const {
        const int x = i % kTileSide, y = i / kTileSide;
        // Planes not asked for keep the defaults of MattePixel: selection and coverages at 65535,
        // replacement empty. Alpha has no default and must be set here.
        ref::MattePixel p;
        for (int c = 0; c < kChannels; ++c) {
            p.image.push_back(image[c].getPix(x, y));
            p.matte.push_back(matte[c].getPix(x, y));
            if (seen.replacement) p.replacement.push_back(replacement[c].getPix(x, y));
        }
        p.alpha = alpha.getPix(x, y);
        if (seen.selection) p.selection = selection.getPix(x, y);
        if (seen.coverage) p.coverage = coverage.getPix(x, y);
        if (seen.coverage2) p.coverage2 = coverage2.getPix(x, y);
        return p;
    }
};

struct MatteCase {
    bool withSelection, withReplacement;
    uint16_t tolerance;
    float threshold;
};
constexpr MatteCase kCases[] = {
    {false, false, 65535, 0.0005f}, {true, false, 65535, 0.0005f}, {true, false, 20000, 0.0005f},
    {true, true, 65535, 0.0005f},   {false, true, 30000, 0.25f},   {true, false, 65535, 0.9f},
};

// A fatal assertion leaves this helper and not the calling test, so the caller's loop goes on and
// a bad pixel reports its first mismatch alone.
void expectPixel(const Scene& s, int i, const ref::MattePixel& want, const char* what) {
    const int x = i % kTileSide, y = i / kTileSide;
    ASSERT_EQ(s.alpha.getPix(x, y), want.alpha) << what << " alpha at " << i;
    for (int c = 0; c < kChannels; ++c)
        ASSERT_EQ(s.image[c].getPix(x, y), want.image[c])
            << what << " channel " << c << " at " << i;
}

TEST(RemoveMatteTile, EveryPixelFollowsTheRule) {
    for (const MatteCase& k : kCases) {
        // The scene is rebuilt for each case because the kernel writes its results into the image
        // and alpha.
        Scene s(3);
        std::vector<ref::MattePixel> want;
        for (int i = 0; i < kTileSamples; ++i) {
            ref::MattePixel p =
                s.pixel(i, {.selection = k.withSelection, .replacement = k.withReplacement});
            ref::removeMatte(p, k.tolerance, k.threshold);
            want.push_back(p);
        }
        // The span passed below views this array without copying it, so the array has to live
        // until the kernel returns.
        const auto replacement = readable(s.replacement);
        removeMatteTile(8192, writable(s.image), s.alpha, readable(s.matte),
                        k.withReplacement ? std::span<const PixBlk16* const>(replacement)
                                          : std::span<const PixBlk16* const>(),
                        k.withSelection ? &s.selection : nullptr, k.tolerance, k.threshold);
        for (int i = 0; i < kTileSamples; ++i) expectPixel(s, i, want[i], "remove");
    }
}

// An exact match with no selection gives a removal share of 65535. Alpha is multiplied by the
// remaining 0, and the colour is set to the matte, as there is no remainder to divide by.
TEST(RemoveMatteTile, MatteColouredPixelBecomesTransparentMatte) {
    Planes image = {PixBlk16(1000), PixBlk16(2000), PixBlk16(3000)};
    const Planes matte = {PixBlk16(1000), PixBlk16(2000), PixBlk16(3000)};
    PixBlk16 alpha(40000);
    removeMatteTile(8192, writable(image), alpha, readable(matte), {}, nullptr, 65535, 0.0005f);
    EXPECT_EQ(alpha.getPix(5, 5), 0);
    EXPECT_EQ(image[0].getPix(5, 5), 1000);
    EXPECT_EQ(image[2].getPix(63, 63), 3000);
}

TEST(RemoveMatteTile, ToleranceLeavesSimilaritiesBelowTheBand) {
    // Similarity of (0, 0, 10000) to (0, 0, 0) with every match: 65535 - 10000 after both
    // scalings, about 55535; a band of 10000 starts at 55535 and leaves it alone.
    Planes image = {PixBlk16(0), PixBlk16(0), PixBlk16(10000)};
    const Planes matte = {PixBlk16(0), PixBlk16(0), PixBlk16(0)};
    // The reference value is 47061: the blue offset lowers the match to 55535, the maxima scale
    // that by 55535 again, and the equal minima leave it as it is.
    const int64_t c = ref::similarity({0, 0, 10000}, {0, 0, 0}, true, true, true);
    ASSERT_LE(c, 65535 - 10000);
    PixBlk16 alpha(0xFFFF);
    removeMatteTile(8192, writable(image), alpha, readable(matte), {}, nullptr, 10000, 0.0f);
    EXPECT_EQ(alpha.getPix(0, 0), 0xFFFF);
    EXPECT_EQ(image[2].getPix(0, 0), 10000);
    // A band wide enough to hold it changes the pixel.
    removeMatteTile(8192, writable(image), alpha, readable(matte), {}, nullptr, 20000, 0.0f);
    // The first call left the pixel untouched, so this one starts from the same input. The band of
    // 20000 begins at 45535, so 47061 lies 1526 inside it and stretches to 5000; about that share
    // is removed and alpha falls to 60536.
    EXPECT_LT(alpha.getPix(0, 0), 0xFFFF);
}

TEST(RemoveMatteWithCoverage, EveryPixelFollowsTheRule) {
    for (const MatteCase& k : kCases) {
        // In the reference the second coverage enters the result through the replacement branch
        // alone, so cases without a replacement must give the same pixels with and without it.
        for (bool second : {false, true}) {
            Scene s(5);
            std::vector<ref::MattePixel> want;
            for (int i = 0; i < kTileSamples; ++i) {
                ref::MattePixel p = s.pixel(i, {.selection = k.withSelection,
                                                .replacement = k.withReplacement,
                                                .coverage = true,
                                                .coverage2 = second});
                ref::removeMatteCovered(p, k.tolerance, k.threshold);
                want.push_back(p);
            }
            const auto replacement = readable(s.replacement);
            removeMatteWithCoverage(
                8192, writable(s.image), s.alpha, readable(s.matte), s.coverage,
                k.withReplacement ? std::span<const PixBlk16* const>(replacement)
                                  : std::span<const PixBlk16* const>(),
                second ? &s.coverage2 : nullptr, k.withSelection ? &s.selection : nullptr,
                k.tolerance, k.threshold);
            for (int i = 0; i < kTileSamples; ++i) expectPixel(s, i, want[i], "covered");
        }
    }
}

TEST(RemoveMatteWithCoverage, FullCoverageIsThePlainRemoval) {
    Scene s(9);
    std::vector<ref::MattePixel> want;
    for (int i = 0; i < kTileSamples; ++i) {
        ref::MattePixel p = s.pixel(i);
        // The expected values come from the plain rule, not from removeMatteCovered with coverage
        // 65535. The two differ at partial alpha: a matte-coloured pixel of alpha 32768 ends at
        // alpha 0 here, while the covered rule would scale its similarity to 32767 and leave alpha
        // 16384.
        ref::removeMatte(p, 65535, 0.0005f);
        want.push_back(p);
    }
    const PixBlk16 full(0xFFFF);
    removeMatteWithCoverage(8192, writable(s.image), s.alpha, readable(s.matte), full, {}, &full,
                            nullptr, 65535, 0.0005f);
    for (int i = 0; i < kTileSamples; ++i) expectPixel(s, i, want[i], "full coverage");
}

TEST(AddMatteTile, EveryPixelFollowsTheRule) {
    for (const MatteCase& k : kCases) {
        for (bool withCoverage : {false, true}) {
            Scene s(13);
            std::vector<ref::MattePixel> want;
            for (int i = 0; i < kTileSamples; ++i) {
                // Adding a matte uses neither the replacement flag nor the threshold of the case,
                // so neither is passed on.
                ref::MattePixel p =
                    s.pixel(i, {.selection = k.withSelection, .coverage = withCoverage});
                ref::addMatte(p, k.tolerance);
                want.push_back(p);
            }
            addMatteTile(8192, writable(s.image), s.alpha, readable(s.matte),
                         withCoverage ? &s.coverage : nullptr,
                         k.withSelection ? &s.selection : nullptr, k.tolerance);
            for (int i = 0; i < kTileSamples; ++i) expectPixel(s, i, want[i], "add");
        }
    }
}

TEST(AddMatteTile, OpaqueStaysAndTransparentBecomesOpaque) {
    Planes image = {testutil::tile16([](int x, int) { return static_cast<uint16_t>(x * 1000); }),
                    PixBlk16(500), PixBlk16(60000)};
    const Planes matte = {PixBlk16(7000), PixBlk16(8000), PixBlk16(9000)};
    PixBlk16 alpha = testutil::tile16([](int x, int) { return uint16_t(x < 32 ? 0xFFFF : 0); });
    addMatteTile(8192, writable(image), alpha, readable(matte), nullptr, nullptr, 65535);
    // Columns below 32 are opaque and have no alpha to gain, so both alpha and colour must come
    // through unchanged.
    EXPECT_EQ(alpha.getPix(10, 3), 0xFFFF);
    EXPECT_EQ(image[0].getPix(10, 3), 10000);
    EXPECT_EQ(image[1].getPix(10, 3), 500);
    // The whole alpha is the added share (h = 65535, weight 65536): the colour stays.
    EXPECT_EQ(alpha.getPix(40, 3), 0xFFFF);
    EXPECT_EQ(image[0].getPix(40, 3), 40000);
    EXPECT_EQ(image[2].getPix(40, 3), 60000);
    // Half coverage adds half of the missing alpha; with nothing there before, the added share
    // is still the whole new alpha and the colour stays.
    PixBlk16 cover(0x8000);
    Planes again = {PixBlk16(40000), PixBlk16(40000), PixBlk16(40000)};
    PixBlk16 clear(0);
    addMatteTile(8192, writable(again), clear, readable(matte), &cover, nullptr, 65535);
    // This is 32767 and not 0x8000, because the product 32767.5 is truncated and the correction in
    // mul starts at 32768.
    const int64_t v = ref::mul(0x8000, ref::mul(65535, 65535));
    EXPECT_EQ(clear.getPix(0, 0), v);
    EXPECT_EQ(again[0].getPix(0, 0), 40000);
}

TEST(MatteTiles, ByteCountBoundsTheWork) {
    Planes image = {PixBlk16(1000), PixBlk16(2000), PixBlk16(3000)};
    const Planes matte = image;
    PixBlk16 alpha(0xFFFF);
    // The count is in bytes: 64 bytes are 32 samples, so columns 0 to 31 of the first row are
    // processed and column 32 keeps its alpha. Alpha starts uniform, so the kernel must also give
    // the tile separate samples.
    removeMatteTile(64, writable(image), alpha, readable(matte), {}, nullptr, 65535, 0.0005f);
    EXPECT_EQ(alpha.getPix(31, 0), 0);
    EXPECT_EQ(alpha.getPix(32, 0), 0xFFFF);
}

}  // namespace
}  // namespace JQ
