/*
 * Checks the bitmap, erase and selection compositors: how the bitmap one's settings are read from
 * and written to a 24-byte block, and what the three leave in a layer, its opacity or a selection
 * channel. Paint and erase tests go through runCompose, while the selection tests call begin,
 * apply and end themselves, in that order. A finished change appears as one record in e.committed;
 * applying it once undoes the change and applying it again redoes it. Where a layer or channel has
 * 8 bits, the expected values are widened or compared by their high byte.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/compose_erase.h"
#include "engine/pinsel/compose_selection.h"
#include "engine/pinsel/engine_support.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/solid/fbitmap_simple_color.h"

using namespace pinseltest;

namespace {

// The 24-byte block as the format lays it out, written here byte by byte.
std::array<uint8_t, 24> bitmapBlock(int32_t mode, uint8_t writes, uint8_t live, uint8_t fourth,
                                    uint8_t commit, int32_t feather, uint8_t slotFill = 0) {
    // Bytes 0 to 11 are the source slots, 12 to 15 the mode, 16 to 19 four flags and 20 to 23 the
    // feather radius, with numbers stored low byte first. Mode 1029 is 0x405, so b[12] is 0x05 and
    // b[13] is 0x04. Shifting as unsigned makes a radius of -1 four bytes of 0xFF.
    std::array<uint8_t, 24> b{};
    for (int i = 0; i < 12; ++i) b[i] = slotFill;
    for (int i = 0; i < 4; ++i)
        b[12 + i] = static_cast<uint8_t>(static_cast<uint32_t>(mode) >> (8 * i));
    b[16] = writes;
    b[17] = live;
    b[18] = fourth;
    b[19] = commit;
    for (int i = 0; i < 4; ++i)
        b[20 + i] = static_cast<uint8_t>(static_cast<uint32_t>(feather) >> (8 * i));
    return b;
}

TEST(ComposeBitmapBlock, WritesZeroSlotsAndReadsOnlyThePlainSettings) {
    FBitmapSimpleColor red(FColor16(0xFFFF, 0, 0, 0xFFFF));
    ComposeBitmap c;
    // A source is set on purpose: the written block must still have zeros in its slots, as a
    // pointer means nothing in stored data.
    c.colorSource = &red;
    c.mode = 1029;
    c.featherRadius = 3;
    c.liveGradient = 0;
    std::array<uint8_t, 24> out{};
    MemArc writer(out.data(), 24);
    c.writeData(writer);
    EXPECT_EQ(out, bitmapBlock(1029, 1, 0, 0, 0, 3));

    ComposeBitmap d;
    const auto in = bitmapBlock(4, 0, 1, 1, 0, 7, 0xAB);  // source slots full of junk
    MemArc reader(in.data(), 24);
    d.readData(reader);
    EXPECT_EQ(d.mode, 4);
    EXPECT_EQ(d.writesOpacity, 0);
    EXPECT_EQ(d.fourthFlag, 1);
    EXPECT_EQ(d.featherRadius, 7);
    // The slots held 0xAB bytes, so a reader that took them as pointers would leave something
    // other than null here.
    EXPECT_EQ(d.colorSource, nullptr);
    EXPECT_EQ(d.toneSource, nullptr);
    EXPECT_EQ(d.provider, nullptr);
}

TEST(ComposeBitmapBlock, RefusesUnknownModesRadiiAndShortBlocksUnchanged) {
    struct Row {
        std::array<uint8_t, 24> block;
        int32_t length;
        const char* why;
    };
    // The first five blocks have full length and one bad value each. The last has valid values,
    // but its reader is told there are just 23 bytes.
    const Row rows[] = {
        {bitmapBlock(10, 1, 1, 0, 0, 0), 24, "mode 10 is no blend mode"},
        {bitmapBlock(1030, 1, 1, 0, 0, 0), 24, "1030 is skipped by the modes"},
        {bitmapBlock(0, 1, 1, 0, 0, 0), 24, "mode 0"},
        {bitmapBlock(1, 1, 1, 0, 0, -1), 24, "negative feather"},
        {bitmapBlock(1, 1, 1, 0, 0, 1 << 30), 24, "feather beyond any canvas"},
        {bitmapBlock(2, 1, 1, 0, 0, 0), 23, "one byte short"},
    };
    for (const Row& r : rows) {
        ComposeBitmap c;
        // None of the blocks contains mode 9 or radius 2, so a reader that stored a field before
        // checking the whole block would be caught by the comparisons after the catch.
        c.mode = 9;
        c.featherRadius = 2;
        MemArc reader(r.block.data(), r.length);
        try {
            c.readData(reader);
            // Reached only when readData returns without throwing; the failure is recorded and the
            // row's remaining checks still run.
            ADD_FAILURE() << r.why;
        } catch (Err code) {
            EXPECT_EQ(code, errMalformed) << r.why;
        }
        EXPECT_EQ(c.mode, 9) << r.why;
        EXPECT_EQ(c.featherRadius, 2) << r.why;
    }
}

// d moved toward s by weight m, as the levels convention defines it.
uint16_t toward(uint16_t d, uint16_t s, uint32_t m) {
    // Adding m >> 15 turns 0xFFFF into 0x10000, so full weight lands exactly on s. From 0x1000
    // toward 0xFFFF at 0x8000 the step is 32769 x 61439 >> 16 = 30720, giving 0x8800. The 64-bit
    // signed product keeps s - d negative when s is smaller, and the shift then rounds down:
    // 0x2000 toward 0 gives 0x0FFF.
    return static_cast<uint16_t>(d + ((static_cast<int64_t>(m + (m >> 15)) * (s - d)) >> 16));
}

// A stroke of red through coverage 0xFFFF, 0x8000 and 0 columns, undone and redone.
class ComposeBitmapPaint : public ::testing::TestWithParam<int32_t> {};

TEST_P(ComposeBitmapPaint, PaintsThroughCoverageAndUndoRestoresTheBytes) {
    const int32_t bits = GetParam();
    Doc doc(70, 10, FColor16(0x1000, 0x2000, 0x3000, 0xFFFF), bits);
    TestEngine e;
    doc.aim(e);
    FBitmapSimpleColor red(FColor16(0xFFFF, 0, 0, 0xFFFF));
    ComposeBitmap c;
    c.colorSource = &red;
    // One row of three pixels, placed at x = 65, 66 and 67: full, half and no paint. x = 64 is the
    // untouched neighbour.
    auto cov = std::make_unique<FBitmap16Bit>(3, 1, 0);
    cov->setPixel({0, 0}, 0xFFFF, false);
    cov->setPixel({1, 0}, 0x8000, false);
    cov->setPixel({2, 0}, 0, false);
    cov->offset = {65, 4};  // across the tile edge at 64
    const std::vector<uint16_t> before = samples(*doc.layer);
    e.runCompose(nullptr, &c, cov.get());
    EXPECT_EQ(cov->offset.x, 65) << "the coverage's offset is put back";
    auto px = [&](int32_t x) {
        PixVec v;
        doc.layer->getColor({x, 4}, v);
        return std::array<uint16_t, 3>{v.get(0), v.get(1), v.get(2)};
    };
    // 8-bit layers keep the high byte; compare on that scale there.
    auto q = [&](uint16_t v) { return bits == 8 ? static_cast<uint16_t>((v >> 8) * 257) : v; };
    // The start colour is reduced to the layer's depth before blending, because the stroke blends
    // from the stored value. On 8 bits 0x1000 becomes 0x10 x 257 = 0x1010, and the blended result
    // is reduced once more.
    const FColor16 start(q(0x1000), q(0x2000), q(0x3000), 0xFFFF);
    EXPECT_EQ(px(65), (std::array<uint16_t, 3>{0xFFFF, 0, 0}));
    const std::array<uint16_t, 3> half{q(toward(start.red, 0xFFFF, 0x8000)),
                                       q(toward(start.green, 0, 0x8000)),
                                       q(toward(start.blue, 0, 0x8000))};
    EXPECT_EQ(px(66), half);
    EXPECT_EQ(px(67), (std::array<uint16_t, 3>{start.red, start.green, start.blue}));
    EXPECT_EQ(px(64), (std::array<uint16_t, 3>{start.red, start.green, start.blue}));

    ASSERT_EQ(e.committed.size(), 1u) << "one stroke, one undo step";
    const std::vector<uint16_t> after = samples(*doc.layer);
    e.committed[0]->apply(true);
    EXPECT_EQ(samples(*doc.layer), before);
    e.committed[0]->apply(true);
    EXPECT_EQ(samples(*doc.layer), after);
    // A recorder left on the layer would mean that the stroke's undo recording was not closed.
    EXPECT_EQ(doc.layer->recorder, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Depths, ComposeBitmapPaint, ::testing::Values(8, 16));

TEST(ComposeBitmapPaint, AStrokeThatChangesNothingLeavesNoStep) {
    Doc doc(80, 80);
    TestEngine e;
    doc.aim(e);
    FBitmapSimpleColor red(FColor16(0xFFFF, 0, 0, 0xFFFF));
    ComposeBitmap c;
    c.colorSource = &red;
    // Zero coverage from 3 to 72 reaches over the tile edge at 64, yet touching tiles without
    // changing a pixel must not count as a step. The second coverage, at (200, 200), misses the 80
    // x 80 layer altogether.
    auto none = coverage(70, 70, 0, {3, 3});
    e.runCompose(nullptr, &c, none.get());
    EXPECT_TRUE(e.committed.empty());
    auto outside = coverage(5, 5, 0xFFFF, {200, 200});
    e.runCompose(nullptr, &c, outside.get());
    EXPECT_TRUE(e.committed.empty());
    EXPECT_EQ(e.undoList, nullptr);
}

TEST(ComposeBitmapPaint, WithoutColourSourceNothingHappens) {
    Doc doc(8, 8);
    TestEngine e;
    doc.aim(e);
    ComposeBitmap c;
    EXPECT_FALSE(c.begin(nullptr, e));
    // A refused begin must not leave an undo bracket open, since a caller does not follow it with
    // end.
    EXPECT_EQ(e.undoDepth, 0);
}

// With an opacity plane the eraser sets the opacity to 0; without one there is nothing to make
// transparent, so it paints white. The coverage spans (1, 1) to (2, 2), which leaves (0, 0) and
// (3, 3) as untouched probes.
TEST(ComposeErasePaint, ClearsOpacityOrPaintsWhiteWithoutIt) {
    auto cov = coverage(2, 2, 0xFFFF, {1, 1});
    {
        Doc doc(8, 8);
        doc.layer->newOpeque(0xFFFF, 8);
        TestEngine e;
        doc.aim(e);
        ComposeErase erase;
        e.runCompose(nullptr, &erase, cov.get());
        EXPECT_EQ(doc.layer->opequePlane->getPixel({1, 1}), 0);
        EXPECT_EQ(doc.layer->opequePlane->getPixel({0, 0}), 0xFFFF);
        ASSERT_EQ(e.committed.size(), 1u);
        e.committed[0]->apply(true);
        EXPECT_EQ(doc.layer->opequePlane->getPixel({1, 1}), 0xFFFF);
    }
    {
        Doc doc(8, 8);
        TestEngine e;
        doc.aim(e);
        ComposeErase erase;
        e.runCompose(nullptr, &erase, cov.get());
        PixVec v;
        doc.layer->getColor({2, 2}, v);
        EXPECT_EQ(v.get(0), 0xFFFF);
        EXPECT_EQ(v.get(1), 0xFFFF);
        EXPECT_EQ(v.get(2), 0xFFFF);
        doc.layer->getColor({3, 3}, v);
        EXPECT_EQ(v.get(0), 0x1000);
    }
}

// Selection modes on one channel row: the old selection holds 0x8000 at x = 0..3; the new shape
// covers x = 2..5 fully. Expected values from the channel arithmetic on the 8-bit channel.
TEST(ComposeSelectionModes, NewAddSubtractIntersect) {
    struct Row {
        uint8_t modifiers;
        int32_t mode;
        std::array<uint16_t, 7> want;  // x = 0..6 at y = 0, 8-bit values widened
        const char* why;
    };
    const uint16_t h = 0x8080;  // 0x80 widened
    // Old and new overlap at x = 2 and 3. Adding fills them and keeps 0x80 at 0 and 1, subtracting
    // clears them, and intersecting keeps their old 0x80 and clears the rest. The last row expects
    // the plain subtract result; had Shift counted, x = 2 to 5 would be full.
    const Row rows[] = {
        {0, selectNew, {0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0}, "new replaces"},
        {modShift, selectNew, {h, h, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0}, "Shift adds"},
        {modControl, selectNew, {h, h, 0, 0, 0, 0, 0}, "Control subtracts"},
        {modShift | modControl, selectNew, {0, 0, h, h, 0, 0, 0}, "both intersect"},
        {modShift, selectSubtract, {h, h, 0, 0, 0, 0, 0}, "a subtract tool ignores Shift"},
    };
    for (const Row& r : rows) {
        Doc doc(16, 4);
        auto* channel = new FBitmap8Bit(16, 4, 0);
        for (int32_t x = 0; x < 4; ++x) channel->setPixel({x, 0}, 0x8080, false);
        // The slot must exist before the prepared channel can be put into it as plane 0.
        doc.root->appendPlane();
        doc.root->replacePlane(0, channel);
        TestEngine e;
        doc.aim(e);
        e.modifiers = r.modifiers;
        ComposeSelection sel;
        sel.selectionMode = r.mode;
        auto shape = coverage(4, 1, 0xFFFF, {2, 0});
        ASSERT_TRUE(sel.begin(nullptr, e));
        sel.apply(nullptr, e, shape.get(), nullptr, 0, 0);
        sel.end(nullptr, e);
        // The plane is fetched from the root again instead of through the channel pointer, so the
        // checks look at whatever bitmap holds the slot after end.
        FBitmap* c = doc.root->plane(0);
        ASSERT_NE(c, nullptr);
        for (int32_t x = 0; x < 7; ++x)
            EXPECT_EQ(c->getPixel({x, 0}) >> 8, r.want[x] >> 8) << r.why << " x=" << x;
        ASSERT_EQ(e.committed.size(), 1u) << r.why;
        // Undo must bring back 0x80 at x = 0 to 3 and empty the rest, also where the mode had
        // cleared the old selection.
        e.committed[0]->apply(true);
        for (int32_t x = 0; x < 7; ++x)
            EXPECT_EQ(doc.root->plane(0)->getPixel({x, 0}) >> 8, x < 4 ? 0x80 : 0)
                << r.why << " undone x=" << x;
    }
}

TEST(ComposeSelectionModes, AClickWithoutShapeDeselectsAndMissingChannelsAreMade) {
    Doc doc(16, 4);
    TestEngine e;
    doc.aim(e);
    ComposeSelection sel;
    // Asking for index 2 in a document without channels makes begin fill the list up to that
    // index, hence a count of 3.
    sel.channel = 2;
    ASSERT_TRUE(sel.begin(nullptr, e));
    EXPECT_EQ(doc.root->selectionChannels.count, 3);
    ASSERT_NE(doc.root->plane(2), nullptr);
    // An all-zero coverage draws nothing, so drawn stays 0 and end removes the channel instead of
    // keeping an empty one.
    auto nothing = coverage(4, 4, 0);
    sel.apply(nullptr, e, nothing.get(), nullptr, 0, 0);
    EXPECT_EQ(sel.drawn, 0);
    sel.end(nullptr, e);
    EXPECT_EQ(doc.root->plane(2), nullptr) << "deselected";
}

}  // namespace

namespace {

// The coverage's layer opacity is scaled by the compositor's with the rounding that keeps full
// opacity full: 0x8000 x 0xFFFF gives 0x7FFF, 0xFFFF x 0xFFFF gives 0xFFFF. The channel must
// equal a plain transfer of the same coverage carrying that opacity (16-bit, exact levels).
TEST(ComposeSelectionModes, CoverageOpacityIsScaledByTheCompositors) {
    struct Row {
        uint16_t coverageOpacity, composeOpacity, want;
    };
    // A bare product shifted by 16 bits would give 0xFFFE for two full opacities, which the second
    // row rules out. The third row swaps the factors of the first and must give the same 0x7FFF.
    const Row rows[] = {
        {0x8000, 0xFFFF, 0x7FFF}, {0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0x8000, 0x7FFF}};
    for (const Row& r : rows) {
        Doc doc(8, 8);
        doc.root->appendPlane();
        // release gives up the smart pointer's ownership, so the bitmap is not freed at the end of
        // this statement while the root holds it.
        doc.root->replacePlane(0, coverage(8, 8, 0).release());
        TestEngine e;
        doc.aim(e);
        ComposeSelection sel;
        sel.opacity = r.composeOpacity;
        auto shape = coverage(2, 2, 0xFFFF, {3, 3});
        shape->opacity = r.coverageOpacity;
        ASSERT_TRUE(sel.begin(nullptr, e));
        sel.apply(nullptr, e, shape.get(), nullptr, 0, 0);
        sel.end(nullptr, e);
        // The reference starts from the same empty plane and receives the expected opacity
        // directly, so the comparison does not repeat the compositor's scaling.
        auto reference = coverage(8, 8, 0);
        auto direct = coverage(2, 2, 0xFFFF, {3, 3});
        direct->opacity = r.want;
        transferFrom(*reference, 1, *direct, {}, false, true, 0, nullptr);
        EXPECT_EQ(doc.root->plane(0)->getPixel({3, 3}), reference->getPixel({3, 3}))
            << r.coverageOpacity;
        if (r.want == 0xFFFF) {
            EXPECT_EQ(doc.root->plane(0)->getPixel({3, 3}), 0xFFFF);
        }
        EXPECT_EQ(shape->opacity, r.coverageOpacity) << "put back after the apply";
    }
}

}  // namespace

namespace {

TEST(ComposeSelectionModes, AMovedChannelIsRedrawnAtTheOriginAndUndoMovesItBack) {
    Doc doc(16, 8);
    auto* channel = new FBitmap8Bit(16, 8, 0);
    channel->setPixel({0, 0}, 0xFFFF, false);
    // The channel's pixel (0, 0) now lies at (2, 1) in the document. After the redraw the offset
    // is 0, so the old selection is found at (2, 1) and plane position (0, 0) is empty.
    channel->offset = {2, 1};
    doc.root->appendPlane();
    doc.root->replacePlane(0, channel);
    TestEngine e;
    doc.aim(e);
    e.modifiers = modShift;  // add: the old selection stays
    ComposeSelection sel;
    auto shape = coverage(2, 2, 0xFFFF, {10, 5});
    ASSERT_TRUE(sel.begin(nullptr, e));
    sel.apply(nullptr, e, shape.get(), nullptr, 0, 0);
    sel.end(nullptr, e);
    FBitmap* c = doc.root->plane(0);
    EXPECT_EQ(c->offset.x, 0);
    EXPECT_EQ(c->getPixel({2, 1}) >> 8, 0xFF);
    EXPECT_EQ(c->getPixel({10, 5}) >> 8, 0xFF);
    EXPECT_EQ(c->getPixel({0, 0}), 0);
    ASSERT_EQ(e.committed.size(), 1u);
    e.committed[0]->apply(true);
    EXPECT_EQ(doc.root->plane(0)->offset.x, 2);
    EXPECT_EQ(doc.root->plane(0)->getPixel({0, 0}) >> 8, 0xFF);
    // With the offset back at (2, 1), the document point (10, 5) of the added shape is plane
    // position (8, 4), which must be empty again.
    EXPECT_EQ(doc.root->plane(0)->getPixel({8, 4}), 0);
}

}  // namespace
