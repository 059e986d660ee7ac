// Scratch-noise removal on real layers with selections against a reference on plain 2-D arrays:
// ramps over the selected runs of every row (every column when vertical), opacity rules at the
// run ends, and the 5 x 5 correction two rows behind.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "effect_layer_scene.h"
#include "filters/engines/filter_scratchnoise.h"

using layereffecttest::EffectScene;

namespace {

// Holds a plain-array reference for the scratch filter and compares the real filter with it. A
// scene is copied into a row-major image, transposed for the vertical direction so that one
// row-wise ramp serves both. Ramps read the untouched source and write the destination, which the
// correction then averages in place. Row order therefore matters: a row is corrected after the two
// rows below it have been ramped. The remaining tests cover full-width runs, one-pixel runs and a
// fully transparent window.
struct ScratchImage {
    int32_t w, h;
    std::vector<std::array<int64_t, 4>> px;  // R, G, B, opacity
    std::vector<bool> sel;
    std::array<int64_t, 4>& at(int32_t x, int32_t y) { return px[size_t(y) * w + x]; }
    // Positions off the image count as unselected, so run scans and 5 x 5 windows may probe past
    // the edges. at() has no such check and must follow a successful test.
    bool selected(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < w && y < h && sel[size_t(y) * w + x];
    }
};

ScratchImage scratchImageOf(const EffectScene& s, bool transposed) {
    ScratchImage im{transposed ? s.height : s.width, transposed ? s.width : s.height, {}, {}};
    for (int32_t y = 0; y < im.h; ++y)
        for (int32_t x = 0; x < im.w; ++x) {
            // In the transposed image x walks down a scene column, hence the swapped arguments.
            // The pushes must stay row by row to match the index y * w + x.
            const size_t i = transposed ? s.at(y, x) : s.at(x, y);
            im.px.push_back({s.colour[i][0], s.colour[i][1], s.colour[i][2], s.opacity[i]});
            im.sel.push_back(s.selection[i] != 0);
        }
    return im;
}

void scratchReferenceRamp(const ScratchImage& src, ScratchImage& dst, int32_t y) {
    int32_t x = 0;
    while (x < src.w) {
        if (!src.selected(x, y)) {
            ++x;
            continue;
        }
        const int32_t a = x;
        while (src.selected(x + 1, y)) ++x;
        // b is the last selected pixel, and the increment leaves x just past the run, so the outer
        // loop always advances.
        const int32_t b = x++;
        const auto& pa = src.px[size_t(y) * src.w + a];
        const auto& pb = src.px[size_t(y) * src.w + b];
        const int64_t n = b - a;
        // Both end pixels keep their values. Runs of one or two pixels skip this loop, so the
        // divisions by n never see zero.
        for (int64_t j = 1; j < n; ++j) {
            auto& p = dst.at(a + int32_t(j), y);
            // Colour blends when both ends have opacity. With one transparent end, the other end's
            // colour is used unblended, and with two the channels become 0.
            for (int c = 0; c < 3; ++c)
                p[c] = pa[3] && pb[3] ? ((n - j) * pa[c] + j * pb[c]) / n
                                      : (pa[3] ? pa[c] : (pb[3] ? pb[c] : 0));
            // Opacity still fades towards a transparent end: with n = 4 and ends 60000 and 0, the
            // inner pixels get 45000, 30000 and 15000.
            p[3] = pa[3] && pb[3] ? ((n - j) * pa[3] + j * pb[3]) / n
                                  : (pa[3] ? (n - j) * pa[3] / n : (pb[3] ? j * pb[3] / n : 0));
        }
    }
}

void scratchReferenceCorrect(ScratchImage& dst, int32_t y) {
    if (y < 0) return;
    // The averaging is in place, so windows take in already corrected pixels from the rows above
    // and from the left. Averaging from a separate copy would give other numbers.
    for (int32_t x = 0; x < dst.w; ++x) {
        if (!dst.selected(x, y)) continue;
        std::array<int64_t, 3> sum{};
        int64_t n = 0, opacity = 0, masked = 0;
        for (int32_t v = y - 2; v <= y + 2; ++v)
            for (int32_t u = x - 2; u <= x + 2; ++u) {
                if (!dst.selected(u, v)) continue;
                const auto& q = dst.at(u, v);
                ++masked;
                opacity += q[3];
                // Transparent pixels lower the mean opacity but add no colour. Opacities 60000,
                // 30000 and 0 average to 30000, while the colour sum is divided by 2.
                if (q[3] == 0) continue;
                ++n;
                for (int c = 0; c < 3; ++c) sum[c] += q[c];
            }
        auto& p = dst.at(x, y);
        if (n)
            for (int c = 0; c < 3; ++c) p[c] = sum[c] / n;
        p[3] = masked ? opacity / masked : 0;
    }
}

std::vector<uint16_t> scratchReference(const EffectScene& s, bool vertical, bool correct) {
    const ScratchImage src = scratchImageOf(s, vertical);
    ScratchImage dst = src;
    for (int32_t y = 0; y < src.h; ++y) {
        scratchReferenceRamp(src, dst, y);
        if (!correct) continue;
        // The window reaches two rows down, so row y - 2 is the latest one whose neighbours are
        // all ramped. For the first two rows the index is negative and the call returns at once.
        scratchReferenceCorrect(dst, y - 2);
        // No later row will trigger the last two corrections, so they run here, in ascending order
        // as before.
        if (y == src.h - 1) {
            scratchReferenceCorrect(dst, y - 1);
            scratchReferenceCorrect(dst, y);
        }
    }
    std::vector<uint16_t> out;
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x)
            for (int64_t v : vertical ? dst.at(y, x) : dst.at(x, y))
                out.push_back(static_cast<uint16_t>(v));
    return out;
}

}  // namespace

TEST(FilterScratchnoise, EqualsReferenceInBothDirectionsWithAndWithoutCorrection) {
    // 150 x 90: tiles end inside the runs and the correction crosses tile rows.
    const EffectScene scene(150, 90, 13);
    for (int32_t direction : {0, 1})
        for (int32_t correct : {0, 1}) {
            FilterScratchnoiseWithData f(direction, correct);
            EXPECT_EQ(
                layereffecttest::visible(scene.run(f)),
                layereffecttest::visible(scratchReference(scene, direction == 1, correct != 0)))
                << "direction " << direction << " correct " << correct;
        }
}

TEST(FilterScratchnoise, WholeSelectionRampsEveryRowAndSinglePixelRunsStay) {
    EffectScene whole(9, 3, 2, true, true);
    FilterScratchnoiseWithData f(0, 0);
    const std::vector<uint16_t> got = whole.run(f);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 9; ++x)
            for (size_t c = 0; c < 3; ++c) {
                const int64_t a = whole.colour[whole.at(0, y)][c];
                const int64_t b = whole.colour[whole.at(8, y)][c];
                // The run spans columns 0 to 8, so n is 8 and the formula also returns both ends
                // exactly. Ends 100 and 900 give (6 * 100 + 2 * 900) / 8 = 300 at x = 2.
                EXPECT_EQ(got[whole.at(x, y) * 4 + c], ((8 - x) * a + x * b) / 8) << x << "," << y;
            }

    // Every other pixel selected: runs of one pixel, nothing between their ends.
    EffectScene sparse(9, 4, 3, true, true);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 9; ++x)
            sparse.selection[sparse.at(x, y)] = (x % 2 == 0) ? 0xFFFF : 0;
    FilterScratchnoiseWithData g(0, 0);
    EXPECT_EQ(sparse.run(g), sparse.samplesAsIs());
}

TEST(FilterScratchnoise, CorrectionWithNoOpaqueNeighbourKeepsTheChannels) {
    // Flat rows: a 5 x 5 window of selected, fully transparent pixels.
    constexpr int32_t kSide = 9;
    std::vector<uint16_t> cover(kSide * kSide, 0xFFFF), opacity(kSide * kSide, 0);
    std::vector<uint16_t> plane(kSide * kSide, 1234);
    // Source and result share one plane, and the pointers start at column 2 of row 4. Correcting
    // five pixels two rows up then reads rows 0 to 4 and columns 0 to 8, all inside the 9 x 9
    // buffers.
    std::array<const uint16_t*, 1> source{plane.data() + 4 * kSide + 2};
    std::array<uint16_t*, 1> result{plane.data() + 4 * kSide + 2};
    JQ::Pinsel::FilterRows rows;
    rows.stride = kSide;
    rows.width = 5;
    rows.coverage = cover.data() + 4 * kSide + 2;
    rows.source = source;
    rows.sourceOpacity = opacity.data() + 4 * kSide + 2;
    rows.result = result;
    rows.resultOpacity = opacity.data() + 4 * kSide + 2;
    FilterScratchnoise::correctRow(rows, -2);
    for (uint16_t v : plane) EXPECT_EQ(v, 1234);
    for (uint16_t v : opacity) EXPECT_EQ(v, 0);
}
