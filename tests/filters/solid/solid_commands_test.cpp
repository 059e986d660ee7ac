// The block commands' records: exact-size loads, clamps and the dialog-to-engine code tables,
// tags of another kind, the runner's colours, the factory rows; and a twist run through the
// buffered driver on a layer with a selection and transparency.

#include <gtest/gtest.h>

#include <vector>

#include "filters/common/runtime_random.h"
#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/solid/solid_commands.h"
#include "tests/filters/third/effect_scene.h"

namespace {

// Builds a record as it is stored, four bytes per field with the lowest first: 3101 becomes 1D 0C
// 00 00. The cast to unsigned comes before the shift so that negative fields split into their bit
// pattern.
std::vector<uint8_t> solidBlob(std::initializer_list<int32_t> fields) {
    std::vector<uint8_t> out;
    for (int32_t f : fields)
        for (int k = 0; k < 4; ++k) out.push_back(uint8_t(uint32_t(f) >> (8 * k)));
    return out;
}

TEST(SolidCommands, RecordsLoadOnlyAtTheirExactSize) {
    // Each command is reached through two of its bases, one for its macro id and one for its
    // record, so both pointers name the same object.
    struct Sizes {
        CFilterBase* command;
        FilterRecordPart* record;
        int32_t size, macro;
    };
    CFilterTile tile;
    CFilterTwist twist;
    CFilterPatchwork patchwork;
    CFilterBead bead;
    CFilterCircle circle;
    // The sizes are four bytes per record word: 11 for the tile, 3 for the twist, 7 for the
    // patchwork, 4 for the bead and 3 for the circle.
    const Sizes cases[] = {{&tile, &tile, 44, 549},
                           {&twist, &twist, 12, 550},
                           {&patchwork, &patchwork, 28, 551},
                           {&bead, &bead, 16, 552},
                           {&circle, &circle, 12, 553}};
    for (const Sizes& c : cases) {
        EXPECT_EQ(c.record->paramSize(), c.size);
        EXPECT_EQ(c.command->macroId(), c.macro);
        std::vector<uint8_t> saved(size_t(c.size));
        c.record->saveParams(saved);
        for (size_t wrong : {size_t(0), size_t(3), size_t(c.size - 4), size_t(c.size + 4)}) {
            // The sizes tried are empty, less than one field, and one field short or long. The
            // 0x7F filling would show up in the second save if part of a refused blob had been
            // copied.
            std::vector<uint8_t> blob(wrong, 0x7F);
            EXPECT_FALSE(c.record->loadParams(blob)) << c.size << " from " << wrong;
        }
        std::vector<uint8_t> again(size_t(c.size));
        c.record->saveParams(again);
        EXPECT_EQ(again, saved) << "a refused blob leaves the record";
        // A null pointer is refused even when the size is right.
        EXPECT_FALSE(c.command->loadParams(nullptr, c.size));
    }
    // The accepting path: a blob of the right size loads and saves back byte for byte.
    ASSERT_TRUE(twist.loadParams(solidBlob({3101, 17, 3})));
    std::vector<uint8_t> saved(12);
    twist.saveParams(saved);
    EXPECT_EQ(saved, solidBlob({3101, 17, 3}));
}

TEST(SolidCommands, FieldsAreClampedAndMappedIntoTheEngines) {
    struct TileMap {
        int32_t shape, background, size, move;
        int32_t wantShape, wantBackground, wantSize, wantMove;
    };
    // Sizes are held to 2..200 and movement to 0..100, so 1 becomes 2 and 150 becomes 100. A shape
    // code outside 0..3 maps to -1, while a background code outside 0..5 falls back to keeping the
    // background.
    const TileMap tiles[] = {
        {0, 0, 1, -5, kTileSquare, kTileClear, 2, 0},
        {1, 1, 201, 150, kTileTriangle, kTileKeep, 200, 100},
        {2, 2, 10, 50, kTileDiamond, kTileInvert, 10, 50},
        {3, 3, 7, 1, kTileHexagon, kTileFillColour1, 7, 1},
        {0, 4, 2, 0, kTileSquare, kTileFillColour2, 2, 0},
        {0, 5, 199, 0, kTileSquare, kTileFillBackColour, 199, 0},
        {4, 6, 20, 10, -1, kTileKeep, 20, 10},
        {-1, -1, 20, 10, -1, kTileKeep, 20, 10},
    };
    for (const TileMap& t : tiles) {
        // The record order differs from the table: tag, shape, size, move, background, then six
        // words for the three colours.
        auto e = CFilterTile::apply(
            CFilterTile::Record{{3088, t.shape, t.size, t.move, t.background, 0, 0, 0, 0, 0, 0}});
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->tileShape, t.wantShape) << t.shape;
        EXPECT_EQ(e->backgroundMode, t.wantBackground) << t.background;
        EXPECT_EQ(e->tileSize, t.wantSize);
        // Setting the lowest bit gives the next odd number for an even size, 200 to 201, and
        // leaves 7 as it is.
        EXPECT_EQ(e->oddSize, t.wantSize | 1);
        EXPECT_EQ(e->moveWidth, t.wantMove);
        EXPECT_STREQ(e->displayName(), "タイル");
    }

    auto twist = CFilterTwist::apply(CFilterTwist::Record{{3101, 1, 3}});
    // Cell sizes are held to 2..200: here 1 is raised to 2, and below 500 is cut to 200.
    EXPECT_EQ(twist->cellSize, 2);
    EXPECT_EQ(twist->direction, 3);
    EXPECT_EQ(CFilterTwist::apply(CFilterTwist::Record{{3101, 500, 0}})->cellSize, 200);

    struct PatchMap {
        std::array<int32_t, 6> fields;
        int32_t type, size, mode, threshold, flags;
        uint16_t threshold16;
    };
    // The six fields follow the tag: type, size, mode, threshold and the two switches. Any nonzero
    // fifth field sets phase, but the sixth works the other way round: 0 turns fluctuation on.
    // Unknown modes become 0, and the threshold is held to 1..99, so 0 ends up as 65535 / 100 =
    // 655.
    const PatchMap patches[] = {
        {{0, 2, 0, 0, 0, 0}, kPatchSquares, 3, 0, 1, kPatchFluctuationFlag, 655},
        {{1, 201, 3, 100, 1, 1}, kPatchTriangles, 200, 3, 99, kPatchPhaseFlag, 64879},
        {{0, 16, 9, 50, 0, 1}, kPatchSquares, 16, 0, 50, 0, 32767},
        {{0, 16, -2, 50, 5, 0},
         kPatchSquares,
         16,
         0,
         50,
         kPatchPhaseFlag | kPatchFluctuationFlag,
         32767},
    };
    for (const PatchMap& p : patches) {
        const auto& f = p.fields;
        auto e = CFilterPatchwork::apply(
            CFilterPatchwork::Record{{3108, f[0], f[1], f[2], f[3], f[4], f[5]}});
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->type, p.type);
        EXPECT_EQ(e->patchWidth, p.size);
        EXPECT_EQ(e->patchHeight, p.size);
        EXPECT_EQ(e->mode, p.mode);
        EXPECT_EQ(e->threshold, p.threshold);
        EXPECT_EQ(e->flags, p.flags);
        EXPECT_EQ(e->threshold16, p.threshold16);
        EXPECT_STREQ(e->displayName(),
                     p.type == kPatchSquares ? "パッチワーク4角形" : "パッチワーク3角形");
    }

    auto bead = CFilterBead::apply(CFilterBead::Record{{3117, 3, 7, 0}});
    // Bead sizes are held to 4..250, and both switches are reduced to 0 or 1, so 7 and -1 each
    // read as 1.
    EXPECT_EQ(bead->beadSize, 4);
    EXPECT_EQ(bead->transparentBack, 1);
    EXPECT_EQ(bead->keepTexture, 0);
    EXPECT_EQ(CFilterBead::apply(CFilterBead::Record{{3117, 251, 0, -1}})->beadSize, 250);
    EXPECT_EQ(CFilterBead::apply(CFilterBead::Record{{3117, 251, 0, -1}})->keepTexture, 1);

    auto circle = CFilterCircle::apply(CFilterCircle::Record{{3121, 101, 0}});
    // The cell size is held to 4..100 and the enlargement to 1..5.
    EXPECT_EQ(circle->cellSize, 100);
    EXPECT_EQ(circle->enlargement, 1);
    EXPECT_EQ(CFilterCircle::apply(CFilterCircle::Record{{3121, 3, 6}})->cellSize, 4);
    EXPECT_EQ(CFilterCircle::apply(CFilterCircle::Record{{3121, 3, 6}})->enlargement, 5);
}

// The tag in the first word ties a record to its command. Bead and circle are given each other's
// tags here, and the twist gets the tile's, so a tag valid elsewhere is refused as well.
TEST(SolidCommands, AnotherTagBuildsNoEngine) {
    EXPECT_EQ(CFilterTile::apply(CFilterTile::Record{{3089}}), nullptr);
    EXPECT_EQ(CFilterTwist::apply(CFilterTwist::Record{{3088, 10, 0}}), nullptr);
    EXPECT_EQ(CFilterPatchwork::apply(CFilterPatchwork::Record{{0}}), nullptr);
    EXPECT_EQ(CFilterBead::apply(CFilterBead::Record{{3121, 16, 0, 0}}), nullptr);
    EXPECT_EQ(CFilterCircle::apply(CFilterCircle::Record{{3117, 16, 2}}), nullptr);
}

TEST(SolidCommands, TileTakesTheRunnersColoursIntoItsRecord) {
    CFilterTile command;
    // The tile record is static and setColors writes into it, so a copy is kept and put back at
    // the end for the tests that follow.
    const auto keep = CFilterTile::staticRecord();
    command.setColors(JQ::FColor16(1, 2, 3, 4), JQ::FColor16(0x1111, 0x2222, 0x3333, 0xFFFF),
                      JQ::FColor16(65535, 0, 65535, 0));
    auto e = command.lastEngine();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tileColour1, (FilterTile::Colour{1, 2, 3, 4}));
    EXPECT_EQ(e->tileColour2, (FilterTile::Colour{0x1111, 0x2222, 0x3333, 0xFFFF}));
    EXPECT_EQ(e->tileBackColour, (FilterTile::Colour{65535, 0, 65535, 0}));
    std::vector<uint8_t> saved(44);
    command.saveParams(saved);
    // Five 4-byte fields come before the colours, so the first colour fills bytes 20 to 27 as four
    // 16-bit words, low byte first.
    EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 20, saved.begin() + 28),
              (std::vector<uint8_t>{1, 0, 2, 0, 3, 0, 4, 0}));
    CFilterTile::staticRecord() = keep;
}

TEST(SolidCommands, TheFactoryBuildsEveryCommand) {
    // The makers have to be registered before createFilter can find a command by its id.
    registerFilterCommandMakers();
    for (int32_t id :
         {CFilterTile::kCommandId, CFilterTwist::kCommandId, CFilterPatchwork::kCommandId,
          CFilterBead::kCommandId, CFilterCircle::kCommandId})
        EXPECT_NE(createFilter(id), nullptr) << id;
}

TEST(SolidCommands, TwistThroughTheDriverTurnsCellsUnderTheSelection) {
    for (int32_t direction : {0, 1, 2, 3}) {
        const int32_t d = 6, W = 36, H = 30;
        const effecttest::EffectScene scene(W, H, 40 + uint32_t(direction));
        auto engine = CFilterTwist::apply(CFilterTwist::Record{{3101, d, direction}});
        ASSERT_NE(engine, nullptr);
        // The engine and the model below both start from 99; the model draws numbers just for
        // direction 3.
        seedRuntimeRandom(99);
        const effecttest::EffectPixels got = scene.run(*engine);

        // Reads always come from the untouched scene and writes go to the copy, so turned pixels
        // are never read again.
        effecttest::EffectPixels want = scene;
        uint32_t state = 99;
        // The height is a multiple of the cell size, so no band is cut short at the bottom. The
        // column loop runs one cell past the right edge on purpose: with d = 6 and W = 36 the
        // seventh cell paints nothing but still takes a random number.
        for (int32_t y0 = 0; y0 < H; y0 += d)
            for (int32_t x0 = 0; x0 <= W; x0 += d) {
                int32_t turn = direction;
                if (direction == 3) {
                    state = state * 214013u + 2531011u;
                    turn = int32_t((state >> 16) & 0x7FFF) % 3;
                }
                for (int32_t v = 0; v < d; ++v)
                    for (int32_t u = 0; u < d; ++u) {
                        // Turn 0 is a quarter turn clockwise, 1 a half turn and 2 a quarter turn
                        // anticlockwise. For d = 6 the top left pixel goes to (5, 0), (5, 5) and
                        // (0, 5).
                        const int32_t tx = turn == 0 ? d - 1 - v : turn == 1 ? d - 1 - u : v;
                        const int32_t ty = turn == 0 ? u : turn == 1 ? d - 1 - v : d - 1 - u;
                        // A pixel is moved when both its old and its new column lie in the
                        // picture; otherwise the target keeps what it had.
                        if (x0 + u >= W || x0 + tx >= W) continue;
                        const size_t from = scene.at(x0 + u, y0 + v),
                                     to = scene.at(x0 + tx, y0 + ty);
                        want.colour[to] = scene.colour[from];
                        // Opacity is scaled by the selection at the cell's left column in the
                        // source row, not at the pixel itself. A full selection of 65535 leaves it
                        // unchanged, and colour moves unscaled.
                        want.opacity[to] = uint16_t(uint32_t(scene.opacity[from]) *
                                                    scene.selection[scene.at(x0, y0 + v)] / 65535);
                    }
            }
        EXPECT_EQ(effecttest::effectMismatches(scene, got, want), 0) << direction;
    }
}

}  // namespace
