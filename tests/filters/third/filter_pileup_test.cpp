// The torn paper engine: the number of draws per band (two rows of pieces), a transparent layer
// becoming an opaque sheet of paper with black pieces, triangles advancing the shared counter,
// and equal runs from equal generator states.

#include <gtest/gtest.h>

#include <algorithm>

#include "effect_scene.h"
#include "filters/common/runtime_random.h"
#include "filters/third/commands/filter_pileup_command.h"

using namespace effecttest;

namespace {

EffectPixels pileupRun(const EffectScene& scene, int32_t type, int32_t size, bool scatter,
                       RecordColour paper, uint32_t state) {
    auto record = CFilterPileup::defaultRecord();
    record.fields[1] = type;
    record.fields[2] = size;
    record.fields[3] = scatter;
    setRecordColourAt(record.fields, 4, paper);
    auto engine = CFilterPileup::apply(record);
    seedRuntimeRandom(state);
    return scene.run(*engine);
}

uint32_t pileupAdvance(uint32_t state, int64_t draws) {
    for (int64_t i = 0; i < draws; ++i) state = state * 214013u + 2531011u;
    return state;
}

}  // namespace

TEST(FilterPileup, EachBandDrawsTwoRowsOfPieces) {
    // 50 x 45, size 10, no scatter: bands of 10 rows (5 of them), two rows of 2 x (50 / 10 + 1)
    // pieces half a size apart, each drawing its position (2) and its shadow offset (1).
    const EffectScene scene(50, 45, 2, false, false);
    for (int32_t type : {0, 1, 2}) {
        pileupRun(scene, type, 10, false, kRecordBlack, 5);
        EXPECT_EQ(runtimeRandomState(), pileupAdvance(5, 5 * 24 * 3)) << type;
    }
    // With scatter: bands of 15 rows (3), trunc(6 x 2.67) = 16 pieces a row, one size draw more.
    pileupRun(scene, 0, 10, true, kRecordBlack, 5);
    EXPECT_EQ(runtimeRandomState(), pileupAdvance(5, 3 * 32 * 4));
}

TEST(FilterPileup, ATransparentLayerBecomesPaperWithBlackPieces) {
    EffectScene scene(60, 50, 3, false, false);
    std::fill(scene.opacity.begin(), scene.opacity.end(), 0);
    const RecordColour paper{30000, 20000, 10000, 0xFFFF};
    const EffectPixels got = pileupRun(scene, 1, 8, false, paper, 11);
    int64_t papers = 0, blacks = 0;
    for (size_t i = 0; i < got.colour.size(); ++i) {
        ASSERT_EQ(got.opacity[i], 0xFFFF);
        const Rgb& c = got.colour[i];
        papers += c == Rgb{30000, 20000, 10000};
        blacks += c == Rgb{0, 0, 0};
        // Shadows halve the paper; nothing is brighter than it.
        ASSERT_LE(c[0], 30000);
    }
    EXPECT_GT(papers, 0);
    EXPECT_GT(blacks, 0);
}

TEST(FilterPileup, TrianglesAdvanceTheSharedCounter) {
    const EffectScene scene(50, 45, 2, false, false);
    FilterPileup::setTriangleCount(7);
    pileupRun(scene, 2, 10, false, kRecordBlack, 5);
    EXPECT_EQ(FilterPileup::triangleCount(), 7 + 5 * 24);
    pileupRun(scene, 0, 10, false, kRecordBlack, 5);
    EXPECT_EQ(FilterPileup::triangleCount(), 7 + 5 * 24);
}

TEST(FilterPileup, EqualStatesAndCountsGiveEqualPictures) {
    const EffectScene scene(70, 66, 8);
    FilterPileup::setTriangleCount(0);
    const EffectPixels a = pileupRun(scene, 2, 12, true, kRecordBlack, 42);
    FilterPileup::setTriangleCount(0);
    const EffectPixels b = pileupRun(scene, 2, 12, true, kRecordBlack, 42);
    const EffectPixels c = pileupRun(scene, 2, 12, true, kRecordBlack, 43);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_NE(a.colour, c.colour);
}
