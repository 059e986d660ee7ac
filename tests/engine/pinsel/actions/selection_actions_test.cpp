/*
 * Runs the selection actions on small documents and compares the selection channel, plane 0 of the
 * root, with expected bytes. Each action goes through runAid, which leaves one committed step on
 * success; an action that would end with an empty selection shows a message and commits nothing.
 * The colour-based actions rest on a table of colour classes, whose shape, weights and widening
 * are also tested directly. The last test repeats two actions on a layer nested in a group.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/actions/near_color.h"
#include "tests/engine/pinsel/actions/action_support.h"

using namespace actiontest;

namespace {

TEST(SelectionActions, SelectAllCreatesTheChannelAndOneUndoRemovesIt) {
    EnvScope scope;
    Doc doc(70, 20);
    TestEngine e;
    doc.aim(e);
    e.runAid(new AidSelectionAll(nullptr, 0, false), 0);
    ASSERT_NE(doc.root->plane(0), nullptr);
    EXPECT_EQ(bytes(*doc.root->plane(0), 70, 20), std::vector<uint8_t>(70 * 20, 0xFF));
    ASSERT_EQ(e.committed.size(), 1u);
    e.committed[0]->apply(true);
    // The channel did not exist before, so undo must remove it and not leave an empty one.
    EXPECT_EQ(doc.root->plane(0), nullptr);
    EXPECT_EQ(e.pendingAid(), nullptr);
}

TEST(SelectionActions, ShrinkingAThinSelectionAwayRollsBackWithTheMessage) {
    EnvScope scope;
    Doc doc(32, 32);
    select(doc, 10, 4, 12, 20);  // 3 pixels wide
    TestEngine e;
    doc.aim(e);
    const std::vector<uint8_t> before = bytes(*doc.root->plane(0), 32, 32);
    // The message box runs the program's timers; an engine call from one hands over whatever
    // undo list is open, so none may be open while the message is up.
    scope.env.whileShown = [&e] { e.flushUndo(); };
    // Shrinking takes pixels from both sides, so 3 columns are used up after two steps and 5 steps
    // leave nothing.
    e.runAid(new AidSelectionExtend(nullptr, 0, false, 5, true), 0);
    EXPECT_TRUE(e.committed.empty()) << "no step, not even an empty one";
    EXPECT_EQ(scope.env.shown, (std::vector<std::string>{"有効な選択範囲ができませんでした。"}));
    ASSERT_NE(doc.root->plane(0), nullptr);
    // The shrink has been worked out by the time the message appears, so the old bytes must be
    // back, not merely an old pointer.
    EXPECT_EQ(bytes(*doc.root->plane(0), 32, 32), before);
}

TEST(SelectionActions, GrowAndInvertAreOneStepEachAndUndoRestoresTheBytes) {
    EnvScope scope;
    Doc doc(40, 30);
    select(doc, 10, 10, 14, 12);
    TestEngine e;
    doc.aim(e);
    const std::vector<uint8_t> before = bytes(*doc.root->plane(0), 40, 30);
    e.runAid(new AidSelectionExtend(nullptr, 0, false, 2, false), 0);
    // The channel is fetched from the root again after each action, so the test does not rely on
    // it staying the same object.
    FBitmap* c = doc.root->plane(0);
    // The selection starts at row 10; two steps up reach row 8, and row 7 stays clear.
    EXPECT_EQ(c->getPixel({12, 8}) >> 8, 0xFF) << "grown two steps up";
    EXPECT_EQ(c->getPixel({12, 7}), 0);
    e.runAid(new AidSelectionRev(nullptr, 0, false), 0);
    // The corner was outside the grown selection, so the inversion selects it.
    EXPECT_EQ(doc.root->plane(0)->getPixel({0, 0}) >> 8, 0xFF);
    ASSERT_EQ(e.committed.size(), 2u);
    // The newest step is undone first, as each one restores the state that its own action found.
    e.committed[1]->apply(true);
    e.committed[0]->apply(true);
    EXPECT_EQ(bytes(*doc.root->plane(0), 40, 30), before);
}

TEST(SelectionActions, AChannelAtAnOffsetIsMovedToTheOriginAndUndoPutsItBack) {
    EnvScope scope;
    Doc doc(40, 30);
    FBitmap* c = select(doc, 0, 0, 3, 3);
    // Puts the 4 x 4 square at columns 5 to 8 and rows 6 to 9 of the document.
    c->offset = {5, 6};
    TestEngine e;
    doc.aim(e);
    const std::vector<uint8_t> before = bytes(*c, 40, 30);
    e.runAid(new AidSelectionExtend(nullptr, 0, false, 1, false), 0);
    FBitmap* now = doc.root->plane(0);
    EXPECT_EQ(now->offset.x, 0);
    // With the offset now 0, channel and document coordinates agree: the top row was 6, and
    // growing by one adds row 5.
    EXPECT_EQ(now->getPixel({5, 5}) >> 8, 0xFF) << "grown above the moved square";
    ASSERT_EQ(e.committed.size(), 1u);
    e.committed[0]->apply(true);
    // The offset is part of the undo step; restoring the bytes alone would leave the selection in
    // the wrong place.
    EXPECT_EQ(doc.root->plane(0)->offset.x, 5);
    EXPECT_EQ(bytes(*doc.root->plane(0), 40, 30), before);
}

TEST(SelectionActions, FloodGrowsOverTheAdjacentSimilarColourOnly) {
    EnvScope scope;
    Doc doc(40, 20, FColor16(0x1000, 0x1000, 0x1000, 0xFFFF));
    // Dark columns 0 to 19 meet bright columns 20 to 39. They differ by 0xE000 in each colour
    // channel, far more than the 2048 given to the flood.
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 20; x < 40; ++x)
            doc.layer->setColor({x, y}, PixVec(FColor16(0xF000, 0xF000, 0xF000, 0xFFFF)), false);
    select(doc, 5, 5, 6, 6);
    TestEngine e;
    doc.aim(e);
    e.runAid(new AidSelectionFlood(nullptr, 0, false, 2048, 0), 0);
    FBitmap* c = doc.root->plane(0);
    EXPECT_EQ(c->getPixel({0, 0}) >> 8, 0xFF);
    // The last dark pixel before the border: the flood has to fill the area right up to the edge
    // of the colour.
    EXPECT_EQ(c->getPixel({19, 19}) >> 8, 0xFF);
    EXPECT_EQ(c->getPixel({25, 10}), 0);
    ASSERT_EQ(e.committed.size(), 1u);
}

// Distances of 0 to 3 five-bit classes from the selected colour in red.
TEST(SelectionActions, NearColourOnRgbWeighsClassDistances) {
    EnvScope scope;
    Doc doc(8, 1);
    const uint16_t step = 2048;  // one class of five bits
    for (int32_t x = 0; x < 8; ++x) {
        const auto d = static_cast<uint16_t>(std::min(x, 3));
        // Only red varies: 0x4000, 0x4800, 0x5000, then 0x5800 for the remaining pixels. Each step
        // is one class, so the distance from the selected pixel is 0, 1, 2 or 3.
        PixVec v(FColor16(static_cast<uint16_t>(0x4000 + d * step), 0x8000, 0x2000, 0xFFFF));
        doc.layer->setColor({x, 0}, v, false);
    }
    select(doc, 0, 0, 0, 0);
    TestEngine e;
    doc.aim(e);
    e.runAid(new AidSelectionNearColor(nullptr, 0, false, 0, 4096), 0);
    // The softness of 4096 spans two classes, so the weight falls by thirds of 255: 255, 170, 85,
    // and 0 from distance 3 on.
    const std::vector<uint8_t> want{255, 170, 85, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytes(*doc.root->plane(0), 8, 1), want);
    ASSERT_EQ(e.committed.size(), 1u);
}

// The colour value converted to the layer's RGB model selects what the same channel values do.
TEST(SelectionActions, ColourValueRangeEqualsTheChannelValueRange) {
    std::vector<uint8_t> results[2];
    for (int i = 0; i < 2; ++i) {
        EnvScope scope;
        // Document and engine are rebuilt for each run, so the two actions start from the same
        // state and differ only in how the colour is passed.
        Doc doc(16, 4, FColor16(0x1000, 0x8000, 0x2000, 0xFFFF));
        for (int32_t x = 8; x < 16; ++x)
            for (int32_t y = 0; y < 4; ++y)
                doc.layer->setColor({x, y}, PixVec(FColor16(0xE000, 0x1000, 0x1000, 0xFFFF)),
                                    false);
        select(doc, 0, 0, 15, 3);
        TestEngine e;
        doc.aim(e);
        const FColor16 target(0xE000, 0x1000, 0x1000, 0xFFFF);
        if (i == 0)
            e.runAid(new AidSelectionColor(nullptr, 0, false, 3, PixVec(target), 30000, true, false,
                                           false),
                     0);
        else
            e.runAid(new AidSelectionFColor(nullptr, 0, false, 3, 30000, true, false, false,
                                            FColorValue(target)),
                     0);
        results[i] = bytes(*doc.root->plane(0), 16, 4);
    }
    EXPECT_EQ(results[0], results[1]);
    // Equality alone would also hold for two empty results. Index 12 is in the right half of the
    // first row, which has the target colour; index 0 is in the left half.
    EXPECT_GT(results[0][12], results[0][0]) << "the matching half is selected more";
}

TEST(SelectionActions, ColourTableShapes) {
    struct Case {
        int32_t channels, tolerance, bits, core, ramp;
    };
    // The softness is 4096 throughout. Three channels at 5 bits have classes of 2048, so the ramp
    // is 4096 / 2048 = 2. Four channels at 4 bits have classes of 4096: a tolerance of 8192 gives
    // a core of 2 and the softness a ramp of 1. Zero channels must give an all-zero shape.
    for (const Case& c : {Case{1, 0, 16, 0, 4096}, Case{3, 0, 5, 0, 2}, Case{4, 8192, 4, 2, 1},
                          Case{0, 0, 0, 0, 0}}) {
        const ColorTableShape s = colorTableShape(c.channels, c.tolerance, 4096);
        EXPECT_EQ(s.bits, c.bits) << c.channels;
        EXPECT_EQ(s.core, c.core) << c.channels;
        EXPECT_EQ(s.ramp, c.ramp) << c.channels;
    }
    const ColorTableShape rgb = colorTableShape(3, 0, 4096);
    // With core 0 and ramp 2 the weights cover distances -2 to 2, five entries with the full value
    // in the middle.
    EXPECT_EQ(dilationWeights(rgb), (std::vector<uint8_t>{85, 170, 255, 170, 85}));
}

// The separable widening gives the direct rule's table on random sparse tables.
TEST(SelectionActions, SeparableDilationEqualsTheDirectRule) {
    // The fixed seed gives the same tables on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    struct Case {
        int32_t channels, tolerance, softness, entries;
    };
    for (const Case& c : {Case{3, 2048, 4096, 40}, Case{2, 1000, 30000, 30}, Case{4, 0, 12288, 50},
                          Case{1, 300, 4096, 5}}) {
        const ColorTableShape s = colorTableShape(c.channels, c.tolerance, c.softness);
        // One entry per combination of classes: 3 channels at 5 bits need 2^15 = 32768 entries.
        std::vector<uint8_t> table(size_t{1} << (s.bits * s.channels), 0);
        // Two draws may hit the same entry, so the entry count is an upper limit.
        for (int32_t i = 0; i < c.entries; ++i) table[rng() % table.size()] = 255;
        // Both functions work in place, so the copy has to be taken before the first one runs.
        std::vector<uint8_t> direct = table;
        dilateColorTable(table, s);
        dilateColorTableDirect(direct, s);
        EXPECT_EQ(table, direct) << c.channels << " channels";
    }
}

TEST(SelectionActions, ToFloatLiftsTheSelectionAsOneStepOrReportsNothing) {
    EnvScope scope;
    Doc doc(64, 32);
    doc.layer->newOpeque(0xFFFF, 8);
    TestEngine e;
    doc.aim(e);
    // An empty selection: the action must report it and leave no undo step.
    select(doc, 0, 0, -1, -1);
    e.runAid(new AidSelectionToFloat(nullptr, 0), 0);
    EXPECT_EQ(scope.env.shown, (std::vector<std::string>{"選択範囲に何もありません。"}));
    EXPECT_TRUE(e.committed.empty());

    select(doc, 4, 4, 9, 7);
    const std::vector<uint16_t> layerBefore = samples(*doc.layer);
    e.runAid(new AidSelectionToFloat(nullptr, 0), 0);
    ASSERT_EQ(doc.root->editList.count, 1);
    // Columns 4 to 9 inclusive make a float 6 pixels wide.
    EXPECT_EQ(doc.root->editList[0]->width, 6);
    // Lifting clears the opacity of the layer under the selection, which is why the layer was
    // given an opacity plane first.
    EXPECT_EQ(doc.layer->opequePlane->getPixel({5, 5}), 0) << "cut out of the layer";
    // The failed attempt above used the same engine, so a count of 1 also confirms that it added
    // nothing.
    ASSERT_EQ(e.committed.size(), 1u);
    e.committed[0]->apply(true);
    EXPECT_EQ(doc.root->editList.count, 0);
    EXPECT_EQ(samples(*doc.layer), layerBefore);
}

// A document's layers sit in its "Data" group, not directly under the root: the actions find
// the root through the layer's tree.
TEST(SelectionActions, ALayerInsideAGroupReachesTheDocumentRoot) {
    EnvScope scope;
    auto root = std::make_unique<FBitmapRoot>(40, 20);
    auto* data = new FBitmapGroup(40, 20, 0);
    root->appendChild(data, false);
    auto* layer = new FBitmapRGB(40, 20, 0, 16, true);
    layer->fill(PixVec(FColor16(0x1000, 0x2000, 0x3000, 0xFFFF)), 0);
    layer->newOpeque(0xFFFF, 8);
    data->appendChild(layer, false);
    // The layer was appended to a group that already hung under the root; it must still have
    // received the root pointer, since the actions below depend on it.
    ASSERT_EQ(layer->root, root.get());
    TestEngine e;
    e.target = layer;
    e.displayRoot = root.get();
    e.documentRoot = root.get();

    e.runAid(new AidSelectionAll(nullptr, 0, false), 0);
    ASSERT_NE(root->plane(0), nullptr);
    EXPECT_EQ(bytes(*root->plane(0), 40, 20), std::vector<uint8_t>(40 * 20, 0xFF));
    e.runAid(new AidSelectionToFloat(nullptr, 0), 0);
    EXPECT_EQ(root->editList.count, 1) << "the float joins the document root's list";
    // One step for the selection and one for lifting it into a float.
    EXPECT_EQ(e.committed.size(), 2u);
}

}  // namespace
