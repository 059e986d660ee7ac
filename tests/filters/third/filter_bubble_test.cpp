// The bubble command and engine: clamps, the refraction divisor, refused sizes, and runs that
// repeat on every fresh thread.

#include <gtest/gtest.h>

#include <climits>
#include <thread>

#include "filters/common/runtime_random.h"
#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/third/commands/filter_bubble_command.h"
#include "tests/filters/third/third_picture_layer.h"

using third_picture::Planes;

namespace {

// The second setting stays at 50 in these tests. The result is null when the size is below 1, so
// callers that dereference it must pass a valid size.
std::unique_ptr<FilterBubbleWithData> bubbleEngine(int32_t size, int32_t variation,
                                                   int32_t distortion) {
    return CFilterBubble::apply({{3760, size, 50, variation, distortion}});
}

}  // namespace

TEST(BubbleCommand, ClampsDivisorAndRefusedSizes) {
    registerFilterCommandMakers();
    EXPECT_TRUE(createFilter(CFilterBubble::kCommandId));
    EXPECT_EQ(CFilterBubble().macroId(), 571);
    EXPECT_EQ(CFilterBubble().paramSize(), 20);
    // Sizes below 1 are refused, while sizes that are too large are accepted and held to 200, as
    // the table further down expects.
    for (int32_t size : {0, -4, INT32_MIN}) EXPECT_FALSE(bubbleEngine(size, 50, 50)) << size;
    EXPECT_FALSE(CFilterBubble::apply({{3761, 50, 50, 50, 50}}));
    struct Case {
        int32_t distortion;
        float divisor;
    } divisors[] = {{60, 30.0f},       {61, 33.0f},   {100, 150.0f}, {1, 10.333333f},
                    {-30, 10.333333f}, {500, 150.0f}, {30, 20.0f}};
    // The expected values follow 10 + d / 3 up to a distortion of 60, then rise by 3 a step: 30
    // gives 20, 61 gives 33 and 100 gives 30 + 3 * 40 = 150. Values outside 1..100 are held to the
    // nearer end, so -30 matches 1 and 500 matches 100.
    for (const Case& c : divisors)
        EXPECT_NEAR(bubbleEngine(64, 50, c.distortion)->refractionDivisor(), c.divisor, 1e-4)
            << c.distortion;
    struct Sizes {
        int32_t size, variation, wantSize, minDiameter;
    } sizes[] = {{64, 50, 64, 36}, {64, 100, 64, 64}, {500, 50, 200, 104},
                 {50, 0, 50, 8},   {50, 300, 50, 50}, {4, 50, 4, 6}};
    // The smallest diameters fit 8 + (size - 8) * variation / 100, using the clamped values. Size
    // 64 at 50 gives 8 + 28 = 36, and 500 is first held to 200, giving 8 + 96 = 104. Size 4 gives
    // 8 - 2 = 6, so the smallest diameter can exceed the size.
    for (const Sizes& s : sizes) {
        auto engine = bubbleEngine(s.size, s.variation, 50);
        EXPECT_EQ(engine->size(), s.wantSize);
        EXPECT_EQ(engine->minDiameter(), s.minDiameter) << s.size << " " << s.variation;
    }
    EXPECT_STREQ(bubbleEngine(64, 50, 50)->displayName(), "ﾊﾞﾌﾞﾙ");
}

TEST(BubbleEngine, TheGeneratorsStateDecidesTheBubbles) {
    const Planes in = third_picture::randomPlanes(90, 70, 4);
    auto a = bubbleEngine(30, 50, 50), b = bubbleEngine(30, 50, 50);
    const Planes outA = third_picture::runFilter(*a, in);
    const Planes outB = third_picture::runFilter(*b, in);
    EXPECT_EQ(outA.p, outB.p) << "both runs start from state 1";
    EXPECT_NE(outA.p, in.p);
    // Another generator state draws other bubbles.
    third_picture::RunOptions other;
    other.randomState = 99;
    auto c = bubbleEngine(30, 50, 50);
    EXPECT_NE(third_picture::runFilter(*c, in, other).p, outA.p);
    // Left unseeded, every run starts at state 1 as its new thread would, whatever a thread
    // that ended before it left the generator at.
    third_picture::RunOptions unseeded;
    // An empty state makes the run start without seeding, unlike the default options used for
    // outA.
    unseeded.randomState.reset();
    auto d = bubbleEngine(30, 50, 50), e = bubbleEngine(30, 50, 50);
    // The join matters: the thread must have finished drawing before the next run starts. The
    // second thread below draws without seeding first, which covers the other way a finished
    // thread can leave the generator.
    std::thread([] {
        seedRuntimeRandom(500);
        runtimeRandom();
    }).join();
    EXPECT_EQ(third_picture::runFilter(*d, in, unseeded).p, outA.p);
    std::thread([] { runtimeRandom(); }).join();
    EXPECT_EQ(third_picture::runFilter(*e, in, unseeded).p, outA.p);
    setRuntimeRandomFirstState(1);
}

TEST(BubbleEngine, OpaquePictureStaysOpaqueUnderBrightBubbles) {
    // A grey opaque picture: samples are opaque, so the opacity stays; the lit discs are never
    // darker than 0.2 x the grey.
    const Planes grey(120, 90, 30000);
    auto engine = bubbleEngine(40, 100, 50);
    const Planes out = third_picture::runFilter(*engine, grey);
    EXPECT_EQ(out.p[3], grey.p[3]);
    int32_t lit = 0;
    for (size_t i = 0; i < out.p[0].size(); ++i) {
        // The limit 6000 is 0.2 * 30000. Pixels still at the plain grey count too, so the test
        // asks only that more than half of the 10800 pixels reach it.
        if (out.p[0][i] >= 6000) ++lit;
    }
    EXPECT_GT(lit, int32_t(out.p[0].size() / 2));
    // Equal input channels must give equal output channels, so a colour cast between the first two
    // would show here.
    EXPECT_EQ(out.p[0], out.p[1]);
}

// These cases cover discs far larger than the picture, a single pixel, strips three pixels wide or
// high, and settings at the integer limits. Bubble positions aren't checked; the point is that
// each run finishes and keeps the picture's width.
TEST(BubbleEngine, ExtremeRecordsRun) {
    struct Case {
        int32_t w, h, size, variation, distortion;
    } cases[] = {{30, 20, 1, 1, 1},
                 {5, 5, 200, 100, 100},
                 {1, 1, 64, 50, 50},
                 {64, 3, INT32_MAX, INT32_MIN, INT32_MAX},
                 {3, 64, 2, 100, -30}};
    for (const Case& c : cases) {
        auto engine = bubbleEngine(c.size, c.variation, c.distortion);
        const Planes out =
            third_picture::runFilter(*engine, third_picture::randomPlanes(c.w, c.h, 6));
        EXPECT_EQ(out.w, c.w);
    }
}
