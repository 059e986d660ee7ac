// The stone pavement command and engine: clamps and derived values, the height map's remapping,
// the seed grid, and runs: time-seeded, stone tops in the picture's colour, mortar greys between.

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/third/commands/filter_stone_pavement_command.h"
#include "tests/filters/third/third_picture_layer.h"

using third_picture::Planes;

namespace {

// The record is tag, size, joint and roundness in that order. The callers use the returned pointer
// without a null check, so the tag here has to be the one that apply accepts.
std::unique_ptr<FilterStonePavementWithData> stoneEngine(int32_t size, int32_t joint,
                                                         int32_t roundness) {
    return CFilterStonePavement::apply({{3730, size, joint, roundness}});
}

}  // namespace

TEST(StonePavementCommand, ClampsAndDerivedValues) {
    registerFilterCommandMakers();
    EXPECT_TRUE(createFilter(CFilterStonePavement::kCommandId));
    EXPECT_EQ(CFilterStonePavement().macroId(), 567);
    EXPECT_EQ(CFilterStonePavement().paramSize(), 16);
    // Apart from its tag this record equals the first case below, so a refusal can only come from
    // the tag.
    EXPECT_FALSE(CFilterStonePavement::apply({{3731, 32, 25, 50}}));
    // The expected numbers fit radius = size x roundness / 200, held to 4..99, and joint width =
    // size x joint / 400, at least 1, both taken from the clamped size and joint. For 32, 25, 50
    // that is 32 x 50 / 200 = 8 and 32 x 25 / 400 = 2. Roundness itself has no upper clamp:
    // INT32_MAX reaches the gain in full, and its doubling has to be done in 64 bits because it
    // would overflow an int32_t.
    struct Case {
        int32_t size, joint, roundness;
        int32_t wantSize, wantJoint, radius;
        float jointWidth, gain;
    } cases[] = {
        {32, 25, 50, 32, 25, 8, 2.0f, 1.0f},
        {200, 100, 100, 200, 100, 99, 50.0f, 2.0f},  // radius 100 held at 99
        {16, 0, 50, 16, 0, 4, 1.0f, 0.5f},           // joint 0: width at least 1; small size damps
        {2, -5, 1, 4, 0, 4, 1.0f, 0.1f},             // clamped size and joint, gain at least 0.1
        {1000, 500, 0, 300, 100, 4, 75.0f, 0.1f},
        {300, 50, INT32_MAX, 300, 50, 99, 37.5f, float(int64_t{INT32_MAX} * 2) * 0.01f},
        {300, 50, INT32_MIN, 300, 50, 4, 37.5f, 0.1f},
    };
    for (const Case& c : cases) {
        auto engine = stoneEngine(c.size, c.joint, c.roundness);
        EXPECT_EQ(engine->size(), c.wantSize);
        EXPECT_EQ(engine->joint(), c.wantJoint);
        EXPECT_EQ(engine->blurRadius(), c.radius) << c.size << " " << c.roundness;
        EXPECT_FLOAT_EQ(engine->jointWidth(), c.jointWidth);
        EXPECT_FLOAT_EQ(engine->lightGain(), c.gain) << c.size << " " << c.roundness;
    }
}

TEST(StonePavementEngine, RemapCutsBelowSeventyPercent) {
    const auto table = stoneRemapTable();
    // A byte v stands for v * 257 on the 16-bit scale. 178 gives 45746, still below the cut at
    // 45874, while 179 gives 46003 and is the first value above it.
    for (int v = 0; v <= 178; ++v) EXPECT_EQ(table[size_t(v)], 0) << v;
    EXPECT_EQ(table[255], 255);
    for (int v = 179; v < 255; ++v) {
        // Linear over 179..255: (v * 257 - 45874) / (65535 - 45874) of full scale.
        const double want = (v * 257.0 - 45874) / (65535 - 45874) * 255;
        // The tolerance of 1 leaves the table free to round or to truncate: 179 wants about 1.67,
        // so both 1 and 2 pass.
        EXPECT_NEAR(table[size_t(v)], want, 1.0) << v;
    }
}

TEST(StonePavementEngine, SeedsFillTheirCells) {
    // 70 x 50 with size 32: 3 x 2 cells (two partial); each seed inside its cell, within the area.
    auto engine = stoneEngine(32, 25, 50);
    third_picture::runFilter(*engine, third_picture::randomPlanes(70, 50, 1),
                             third_picture::atTime(77));
    // This has to be an ASSERT, since the loop below indexes six seeds and would read past the end
    // of a shorter list.
    ASSERT_EQ(engine->seeds().size(), 6u);
    for (size_t n = 0; n < 6; ++n) {
        const StoneSeed s = engine->seeds()[n];
        // Seeds are stored row by row, so n % 3 is the cell's column and n / 3 its row. Seed 5
        // belongs to column 2, row 1.
        EXPECT_GE(s.x, int32_t(n % 3) * 32);
        // The offset inside a cell ends at 30, one short of the cell's last pixel at 31. In the
        // partial third column the picture's edge is the tighter bound: min(64 + 30, 69) = 69.
        EXPECT_LE(s.x, std::min(int32_t(n % 3) * 32 + 30, 69));
        EXPECT_GE(s.y, int32_t(n / 3) * 32);
        EXPECT_LE(s.y, std::min(int32_t(n / 3) * 32 + 30, 49));
    }
    // Narrower than a stone: one cell and a partial one across.
    auto narrow = stoneEngine(32, 25, 50);
    third_picture::runFilter(*narrow, third_picture::randomPlanes(20, 40, 2),
                             third_picture::atTime(5));
    // Rounding up alone would give 1 x 2 cells for 20 x 40 pixels. The expected count is 2 x 2,
    // because a second column is laid even where the first already covers the width.
    EXPECT_EQ(narrow->seeds().size(), 4u);
}

TEST(StonePavementEngine, TimeSeedsTheRunAndStoneTopsKeepThePictureColour) {
    const uint16_t colour[3] = {40000, 20000, 9000};
    Planes flat(96, 80);
    for (int c = 0; c < 3; ++c)
        std::fill(flat.p[size_t(c)].begin(), flat.p[size_t(c)].end(), colour[c]);
    // Three engines with equal parameters, each run once, so no state can pass from one run to the
    // next and the time is the only thing that differs.
    auto a = stoneEngine(24, 30, 50), b = stoneEngine(24, 30, 50), other = stoneEngine(24, 30, 50);
    const Planes outA = third_picture::runFilter(*a, flat, third_picture::atTime(1000));
    const Planes outB = third_picture::runFilter(*b, flat, third_picture::atTime(1000));
    const Planes outC = third_picture::runFilter(*other, flat, third_picture::atTime(1001));
    EXPECT_EQ(outA.p, outB.p);
    EXPECT_NE(outA.p, outC.p);
    const std::set<uint16_t> mortar{0x8000, 0x7000, 0x9000, 0x6000, 0x7800, 0x6800};
    // The map is held by engine a and describes its run, so it may only be compared with outA. It
    // is read with a stride of 96, the picture's width.
    const auto& map = a->heightMap();
    int32_t tops = 0, joints = 0;
    // The margin of 2 on each side keeps the 5 x 5 window below inside the 96 x 80 map.
    for (int32_t y = 2; y < 78; ++y)
        for (int32_t x = 2; x < 94; ++x) {
            bool allTop = true, allJoint = true;
            // A pixel is judged only if its whole 5 x 5 neighbourhood is at full height or at
            // zero. Pixels near a stone's edge have mixed heights and are left out, as neither the
            // flat colour nor a pure mortar grey is expected there.
            for (int32_t dy = -2; dy <= 2; ++dy)
                for (int32_t dx = -2; dx <= 2; ++dx) {
                    const uint8_t v = map[size_t(y + dy) * 96 + size_t(x + dx)];
                    allTop = allTop && v == 255;
                    allJoint = allJoint && v == 0;
                }
            if (allTop) {
                ++tops;
                for (int c = 0; c < 3; ++c) ASSERT_EQ(outA.at(c, x, y), colour[c]) << x << "," << y;
            } else if (allJoint) {
                ++joints;
                ASSERT_TRUE(mortar.count(outA.at(0, x, y))) << x << "," << y;
                ASSERT_EQ(outA.at(1, x, y), outA.at(0, x, y));
            }
        }
    // Without these lower bounds the test would also pass if no pixel had met either condition.
    EXPECT_GT(tops, 300);
    EXPECT_GT(joints, 10);
    // The fourth plane is not painted and has to come through unchanged.
    EXPECT_EQ(outA.p[3], flat.p[3]);
}

TEST(StonePavementEngine, ExtremeSizesOnSmallPicturesRun) {
    // Size 300 with roundness 100 gives a radius held at 99, far wider than the 5-pixel picture,
    // and size 4 lays many tiny stones along a strip. Only the width is compared; the main point
    // is that each run completes.
    for (auto [w, h, size] : {std::tuple{5, 300, 300}, {300, 5, 4}, {1, 1, 8}, {7, 9, 4}}) {
        auto engine = stoneEngine(size, 100, 100);
        const Planes out = third_picture::runFilter(*engine, third_picture::randomPlanes(w, h, 3),
                                                    third_picture::atTime(9));
        EXPECT_EQ(out.w, w);
    }
}
