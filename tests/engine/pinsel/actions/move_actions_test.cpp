/*
 * Runs the move actions for floats and for the selection outline, then compares offsets, pixels
 * and undo steps. The drag aids take their start point in the constructor, so the tests send no
 * button press: mouse moves follow runAid and the button release ends the drag. The step aids
 * finish inside runAid. Applying a committed entry with true undoes it.
 */
#include <gtest/gtest.h>

#include "engine/pinsel/actions/aid_move.h"
#include "tests/engine/pinsel/actions/action_support.h"

using namespace actiontest;

namespace {

// An engine whose drop target is chosen by the test and which keeps the dropped float.
struct DropEngine : TestEngine {
    // Answer given for the drop point: 0 lets the move end in its own document, 2 makes it a drop
    // on another one.
    int32_t kind = 0;
    std::unique_ptr<FBitmap> dropped;
    int32_t dropTargetKind(DocImageState*, const TmpPoint&) override { return kind; }
    // Takes ownership of the bitmap, and frees one kept from an earlier drop.
    void dropFloat(DocImageState*, const TmpPoint&, FBitmap* b) override { dropped.reset(b); }
};

FBitmap* addRedFloat(Doc& doc, IntPoint at, int32_t w = 4, int32_t h = 4) {
    auto* f = new FBitmapRGB(w, h, 0, 16, true);
    f->fill(PixVec(FColor16(0xFFFF, 0, 0, 0xFFFF)), 0);
    f->newOpeque(0xFFFF, 8);
    f->offset = at;
    // A float needs both links: it is a child of its layer and an entry in the root's edit list,
    // where the actions look for floats.
    doc.layer->appendChild(f, false);
    doc.root->addToEditList(f, false);
    return f;
}

TEST(MoveActions, TheFloatsCornerSnapsToTheGridNotThePointer) {
    Doc doc(64, 64);
    FBitmap* f = addRedFloat(doc, {3, 7});
    DropEngine e;
    doc.aim(e);
    e.gridSnap = 1;
    e.runAid(new AidMoveDrag(nullptr, {5, 9}), 3);
    e.mouseMove(nullptr, 7, 11, 0xFFFF, 0, -1);
    e.mouseMove(nullptr, 9, 13, 0xFFFF, 0, -1);
    e.buttonUp(nullptr, 9, 13, 0xFFFF, 0, -1);
    // The pointer travels (4, 4), which would put the corner at (7, 11). The snap then moves x up
    // and y down, to (10, 10).
    EXPECT_EQ(f->offset.x, 10);
    EXPECT_EQ(f->offset.y, 10);
    EXPECT_EQ(e.activeAid(), nullptr) << "finished";
    ASSERT_EQ(e.committed.size(), 1u);
    // Two mouse moves still make one step, and undoing it returns to the offset before the drag,
    // not to one in between.
    e.committed[0]->apply(true);
    EXPECT_EQ(f->offset.x, 3);
    EXPECT_EQ(f->offset.y, 7);
}

TEST(MoveActions, ADropOnAnotherDocumentCancelsTheMoveAndHandsOverACopy) {
    EnvScope scope;
    Doc doc(64, 64);
    doc.layer->newOpeque(0xFFFF, 8);
    // Both corners are inclusive: 10 columns by 5 rows, hence the width of 10 expected of the
    // dropped bitmap.
    select(doc, 10, 10, 19, 14);
    const std::vector<uint16_t> before = samples(*doc.layer);
    DropEngine e;
    e.kind = 2;
    doc.aim(e);
    e.runAid(new AidMoveDrag(nullptr, {12, 12}), 2);
    e.mouseMove(nullptr, 20, 30, 0xFFFF, 0, -1);
    EXPECT_EQ(e.cursorSlots[slotAid], 10);
    e.buttonUp(nullptr, 20, 30, 0xFFFF, 0, -1);
    // The cursor shown during the drag must be withdrawn when the aid ends, also on the path that
    // cancels the move.
    EXPECT_EQ(e.cursorSlots[slotAid], 0);
    ASSERT_NE(e.dropped, nullptr);
    EXPECT_EQ(e.dropped->width, 10);
    EXPECT_EQ(doc.root->editList.count, 0) << "the floats made by the move are gone";
    // Starting the drag lifts pixels out of the layer, so the cancel has to put them back without
    // leaving an undo step.
    EXPECT_EQ(samples(*doc.layer), before);
    EXPECT_TRUE(e.committed.empty());
}

TEST(MoveActions, AnArrowStepLiftsTheSelectionAndOneUndoPutsItBack) {
    EnvScope scope;
    Doc doc(64, 64);
    doc.layer->newOpeque(0xFFFF, 8);
    select(doc, 10, 10, 13, 13);
    const std::vector<uint16_t> before = samples(*doc.layer);
    TestEngine e;
    doc.aim(e);
    e.runAid(new AidMove(nullptr, 2.7f, -1.0f), 6);
    ASSERT_EQ(doc.root->editList.count, 1);
    // The fraction is dropped, not rounded: 10 moved by 2.7 gives 12, and 10 moved by -1 gives 9.
    EXPECT_EQ(doc.root->editList[0]->offset.x, 12);
    EXPECT_EQ(doc.root->editList[0]->offset.y, 9);
    ASSERT_EQ(e.committed.size(), 1u);
    e.committed[0]->apply(true);
    EXPECT_EQ(doc.root->editList.count, 0);
    EXPECT_EQ(samples(*doc.layer), before);
}

TEST(MoveActions, AClickWithoutFloatsDeselects) {
    EnvScope scope;
    Doc doc(32, 32);
    select(doc, 4, 4, 8, 8);
    TestEngine e;
    doc.aim(e);
    e.runAid(new AidMoveDrag(nullptr, {5, 5}), 2);
    // Released where it started and with no float to move, the drag counts as a click, which
    // removes the selection channel.
    e.buttonUp(nullptr, 5, 5, 0xFFFF, 0, -1);
    EXPECT_EQ(doc.root->plane(0), nullptr);
    EXPECT_EQ(e.activeAid(), nullptr) << "finished";
}

TEST(MoveActions, SelectionOutlineMovesAloneAndUndoRestoresItsOffset) {
    EnvScope scope;
    Doc doc(32, 32);
    FBitmap* c = select(doc, 4, 4, 8, 8);
    const std::vector<uint16_t> layer = samples(*doc.layer);
    TestEngine e;
    doc.aim(e);
    e.runAid(new AidSelectionMove(nullptr, 3, 1), 5);
    EXPECT_EQ(c->offset.x, 3);
    EXPECT_EQ(c->offset.y, 1);
    e.runAid(new AidSelectionMoveDrag(nullptr, {10, 10}), 1);
    e.mouseMove(nullptr, 12, 15, 0xFFFF, 0, -1);
    e.buttonUp(nullptr, 12, 15, 0xFFFF, 0, -1);
    // The drag covers (2, 5) and adds to the offset left by the first step: (3, 1) becomes (5, 6).
    EXPECT_EQ(c->offset.x, 5);
    EXPECT_EQ(c->offset.y, 6);
    EXPECT_EQ(samples(*doc.layer), layer) << "the pixels stay";
    ASSERT_EQ(e.committed.size(), 2u);
    // Newest first: this returns to (3, 1), and the older step then returns to (0, 0).
    e.committed[1]->apply(true);
    e.committed[0]->apply(true);
    EXPECT_EQ(c->offset.x, 0);
    EXPECT_EQ(c->offset.y, 0);
}

}  // namespace
