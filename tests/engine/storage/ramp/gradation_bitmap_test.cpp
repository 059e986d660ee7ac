/*
 * Tests how a one-row colour ramp is built from a start and an end colour. Most tests go through
 * makeRamp and read single channels back with rampChannel; the others call the helpers that
 * compute the segment widths and the parameters inside a segment. Together they fix the kind of
 * bitmap chosen, the rise of the values, mirroring, the midpoint, repeated segments and the inputs
 * for which no ramp is made. A refusal shows as an empty width list or a null bitmap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/ramp/gradation_bitmap.h"
#include "engine/storage/ramp/ramp_test_support.h"

using namespace JQ;
using namespace gradtest;

namespace {

// Takes the start colour first, while createGradationBitmap takes the end colour first. The fixed
// arguments are a width ratio of 1, width kind 0 and a base width of 512, so each segment has 512
// columns. The result is null when the ramp is refused.
std::unique_ptr<FBitmap> makeRamp(const PixVec& start, const PixVec& end, bool reflect = false,
                                  float mid = 0.5f, int32_t repeats = 1, int32_t space = 0) {
    return std::unique_ptr<FBitmap>(
        createGradationBitmap(end, start, reflect, mid, 1.0f, repeats, 0, space, 512));
}

}  // namespace

TEST(GradationBitmap, RefusesMismatchedOrMissingChannels) {
    PixVec two;
    two.add(1);
    two.add(2);
    EXPECT_EQ(makeRamp(rgb(0, 0, 0), two), nullptr);
    EXPECT_EQ(makeRamp(PixVec(), PixVec()), nullptr);
}

TEST(GradationBitmap, KindFollowsTheChannelCount) {
    struct Case {
        int32_t channels, kind, planes;
    };
    // A plane count of 0 marks the single-channel case, for which planeCount is not checked.
    for (const Case c :
         {Case{1, kind16Bit, 0}, Case{3, kindRGB, 3}, Case{2, kindMLT, 2}, Case{5, kindMLT, 5}}) {
        SCOPED_TRACE(c.channels);
        PixVec start, end;
        start.append(c.channels, 0);
        end.append(c.channels, 0xFFFF);
        auto made = makeRamp(start, end);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->kind(), c.kind);
        EXPECT_EQ(made->width, 512);
        EXPECT_EQ(made->height, 1);
        if (c.planes) {
            EXPECT_EQ(made->planeCount(), c.planes);
        }
        EXPECT_EQ(made->getChannelColors().size(), c.channels);
    }
}

// mid 0.5: column c holds a parameter in [c / 511, (c + 1) / 511) (the last of the four
// samples that fell into it), so its value lies in [c x 65535 / 511, (c + 1) x 65535 / 511):
// an even rise from the start to the end colour.
TEST(GradationBitmap, EvenRampRisesColumnByColumn) {
    auto made = makeRamp(rgb(0, 0, 0), rgb(65535, 32768, 0));
    ASSERT_NE(made, nullptr);
    const std::vector<uint16_t> red = rampChannel(*made, 0);
    const std::vector<uint16_t> green = rampChannel(*made, 1);
    const std::vector<uint16_t> blue = rampChannel(*made, 2);
    EXPECT_EQ(red.back(), 65535);
    for (int c = 0; c < 512; ++c) {
        SCOPED_TRACE(c);
        // One column spans 65535 / 511 = 128.25 values, so red at column 100 must lie between
        // 12823 and 12953.1. The extra 1 in the lower bound leaves room for truncation.
        const double step = 65535.0 / 511.0;
        EXPECT_GE(red[c], std::floor(c * step) - 1);
        EXPECT_LE(red[c], (c + 1) * step);
        // The green end value 32768 is about half of 65535, so green follows red at half height
        // within one unit.
        EXPECT_NEAR(green[c], red[c] / 2.0, 1.0);
        EXPECT_EQ(blue[c], 0);
    }
}

TEST(GradationBitmap, ReflectMirrorsTheSecondSegment) {
    // Reflecting adds a second segment of 512 columns that runs back to the start colour, so the
    // two middle columns, 511 and 512, both hold the end colour.
    auto made = makeRamp(rgb(0, 0, 0), rgb(65535, 65535, 65535), true);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->width, 1024);
    const std::vector<uint16_t> red = rampChannel(*made, 0);
    for (int c = 0; c < 512; ++c) EXPECT_EQ(red[1023 - c], red[c]) << c;
    EXPECT_EQ(red[511], 65535);
    EXPECT_EQ(red[512], 65535);
}

// mid moves the column where t = 0.5 to (w - 1)(0.125 + 0.75 mid).
TEST(GradationBitmap, MidMovesTheHalfwayColumn) {
    for (float mid : {0.0f, 0.25f, 0.75f, 1.0f}) {
        SCOPED_TRACE(mid);
        auto made = makeRamp(rgb(0, 0, 0), rgb(65535, 0, 0), false, mid);
        const std::vector<uint16_t> red = rampChannel(*made, 0);
        // Finds the first column at or above half of the full value; for mid 0.25 it should be
        // near 511 x 0.3125 = 159.7. The bound of 512 ends the search before it reads past the
        // row.
        int halfway = 0;
        while (halfway < 512 && red[halfway] < 32768) ++halfway;
        EXPECT_NEAR(halfway, 511 * (0.125 + 0.75 * mid), 2.0);
    }
}

// Mend: a mid outside 0..1 sent columns outside the segment; it is clamped, so the segment's
// columns are exactly those of the nearest allowed mid.
TEST(GradationBitmap, MidOutsideTheRangeStaysInsideTheSegment) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float mid, sameAs;
    };
    // A mid that is not a number counts as 0, the same as one below the range.
    for (const Case c : {Case{-3.0f, 0.0f}, Case{4.0f, 1.0f}, Case{nan, 0.0f},
                         Case{-std::numeric_limits<float>::infinity(), 0.0f}}) {
        SCOPED_TRACE(c.mid);
        // Narrow segments are included, down to a single column, where there is no distance
        // between a first and a last column to divide by.
        for (int32_t w : {1, 2, 7, 64}) {
            for (bool mirrored : {false, true}) {
                const std::vector<float> got = gradationSegmentParams(c.mid, w, mirrored);
                EXPECT_EQ(got, gradationSegmentParams(c.sameAs, w, mirrored));
                ASSERT_EQ(got.size(), static_cast<size_t>(w));
            }
        }
    }
    auto made = makeRamp(rgb(0, 0, 0), rgb(65535, 0, 0), false, 25.0f);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->width, 512);
}

TEST(GradationBitmap, SegmentWidthsByKind) {
    struct Case {
        int32_t kind;
        double ratio;
        int32_t repeats;
        bool reflect;
        std::vector<int32_t> want;
    };
    // Kind 1 grows to the base width, kind 2 starts from it, kind 3 is narrowest in the middle,
    // kind 4 is widest there and kind 0 keeps all segments equal. Reflecting doubles the number of
    // segments, so 2 repeats give four widths. Each width is the base times a power of the ratio:
    // 512 x 0.09 = 46.08 gives 46, whereas scaling the truncated 153 again would give 45.
    const std::vector<Case> cases = {
        {1, 0.5, 4, false, {64, 128, 256, 512}},
        {2, 0.5, 4, false, {512, 256, 128, 64}},
        {3, 0.5, 4, false, {512, 256, 256, 512}},
        {3, 0.5, 5, false, {512, 256, 128, 256, 512}},
        {4, 0.5, 4, false, {256, 512, 512, 256}},
        {4, 0.5, 5, false, {128, 256, 512, 256, 128}},
        {0, 0.5, 3, false, {512, 512, 512}},
        {1, 0.5, 2, true, {64, 128, 256, 512}},
        {2, 1.5, 3, false, {512, 768, 1152}},
        {2, 0.3, 3, false, {512, 153, 46}},  // powers truncated toward zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " repeats " + std::to_string(c.repeats));
        EXPECT_EQ(gradationSegmentWidths(c.reflect, c.ratio, c.repeats, c.kind, 512), c.want);
    }
}

// Mend: widths from a preset's ratio are computed in double; a negative or non-finite width, or
// a total above 2^20 columns, gives no ramp.
TEST(GradationBitmap, RefusedWidths) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double ratio;
        int32_t repeats, kind, base;
        bool accepted;
        const char* why;
    };
    const std::vector<Case> cases = {
        {-2.0, 3, 2, 512, false, "a negative width"},
        {nan, 3, 2, 512, false, "a width that is not a number"},
        {inf, 3, 2, 512, false, "an infinite width"},
        {1e30, 3, 2, 512, false, "a width beyond any integer"},
        {1.0, 2, 0, 1 << 19, true, "exactly 2^20 columns"},
        {1.0, 2, 0, (1 << 19) + 1, false, "one column more than 2^20"},
        {1.0, 0, 0, 512, false, "no segment"},
        {1.0, -4, 0, 512, false, "a negative repeat count"},
        {1.0, 1, 0, -512, false, "a negative base width"},
        {1.0, 1, 0, 0, false, "no column"},
        {1.0, 2'000'000'000, 0, 1, false, "more segments than columns allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(gradationSegmentWidths(false, c.ratio, c.repeats, c.kind, c.base).empty(),
                  !c.accepted);
        // The accepted case ends here, so no bitmap of 2^20 columns is built.
        if (c.accepted) continue;
        // The same refusal must reach the caller of the bitmap function, which gets null instead
        // of a ramp.
        std::unique_ptr<FBitmap> made(createGradationBitmap(rgb(0, 0, 0), rgb(1, 1, 1), false, 0.5f,
                                                            static_cast<float>(c.ratio), c.repeats,
                                                            c.kind, 0, c.base));
        EXPECT_EQ(made, nullptr);
    }
}

TEST(GradationBitmap, ExtraChannelsCopyTheStartColourInHueSpaces) {
    PixVec start = rgb(65535, 0, 0), end = rgb(0, 0, 65535);
    start.add(1234);
    end.add(4321);
    // The fourth channel goes from 1234 to 4321 in the inputs, yet in these two spaces it must
    // stay at 1234 in every column instead of being mixed.
    for (int32_t space : {1, 3}) {
        auto made = makeRamp(start, end, false, 0.5f, 1, space);
        ASSERT_NE(made, nullptr);
        for (uint16_t v : rampChannel(*made, 3)) ASSERT_EQ(v, 1234);
    }
}
