// The maze engine: the grid of a maze that may not grow (border ring and the two cuts), one run
// per time value, the passages and walls of the drawing-colour mode, and extreme settings.

#include <gtest/gtest.h>

#include <string>

#include "effect_scene.h"
#include "filters/common/filter_seed_source.h"
#include "filters/third/commands/filter_maze_command.h"

using namespace effecttest;

namespace {

std::unique_ptr<FilterMazeWithData> mazeEngine(int32_t shape, int32_t size, int32_t fill,
                                               int32_t ratio, int32_t colourOnly) {
    auto record = CFilterMaze::defaultRecord();
    record.fields[1] = shape;
    record.fields[2] = size;
    record.fields[3] = fill;
    record.fields[4] = ratio;
    record.fields[5] = colourOnly;
    return CFilterMaze::apply(record);
}

}  // namespace

TEST(FilterMaze, NoGrowthLeavesTheRingAndTheCuts) {
    // 64 x 48 in cells of 8: cols 10, rows 8; open 3..7 x 3..5; the entrance opens row 3 to the
    // left edge, the exit row 5 to the right edge.
    const EffectScene scene(64, 48, 1, false, false);
    EffectClock clock(100);
    for (int32_t shape : {0, 1}) {
        auto engine = mazeEngine(shape, 8, 0, 50, 0);
        scene.run(*engine);
        EXPECT_EQ(engine->startBudget(), 0);
        ASSERT_EQ(engine->cols(), 10);
        ASSERT_EQ(engine->rows(), 8);
        std::string got, want;
        for (int32_t y = 0; y <= 8; ++y) {
            for (int32_t x = 0; x <= 10; ++x) {
                got += char('0' + engine->cell(x, y));
                const bool open = (x >= 3 && x <= 7 && y >= 3 && y <= 5) || (y == 3 && x < 3) ||
                                  (y == 5 && x > 7);
                want += open ? '0' : '1';
            }
            got += '\n';
            want += '\n';
        }
        EXPECT_EQ(got, want) << shape;
    }
}

TEST(FilterMaze, TheTimeDecidesTheMaze) {
    const EffectScene scene(128, 96, 6, true, false);
    const auto runAt = [&](int64_t seconds) {
        EffectClock clock(seconds);
        auto engine = mazeEngine(0, 8, 10, 50, 0);
        return scene.run(*engine);
    };
    const EffectPixels a = runAt(5), b = runAt(5), c = runAt(6);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_NE(a.colour, c.colour);
}

TEST(FilterMaze, DrawingColourModePaintsWhitePassagesAndPureWalls) {
    const EffectScene scene(64, 48, 2, true, false);
    EffectClock clock(1);
    auto engine = mazeEngine(0, 16, 0, 100, 1);
    const EffectPixels got = scene.run(*engine);
    // Pure black walls (the bevel only lightens some of their pixels) and white passages.
    int64_t white = 0, black = 0;
    for (size_t i = 0; i < got.colour.size(); ++i) {
        if (got.colour[i] == Rgb{0xFFFF, 0xFFFF, 0xFFFF}) ++white;
        if (got.colour[i] == Rgb{0, 0, 0}) {
            ++black;
            EXPECT_EQ(got.opacity[i], 0xFFFF);
        }
    }
    EXPECT_GT(white, 0);
    EXPECT_GT(black, 0);
}

TEST(FilterMaze, ExtremeSettingsRun) {
    const EffectScene scene(70, 50, 3);
    EffectClock clock(3);
    for (auto [shape, size] :
         {std::pair{1, 100}, std::pair{0, 100}, std::pair{0, 4}, std::pair{1, 4}}) {
        auto engine = mazeEngine(shape, size, 10, 0, 0);
        scene.run(*engine);
        EXPECT_GT(engine->cols(), 0) << shape << " " << size;
    }
}
