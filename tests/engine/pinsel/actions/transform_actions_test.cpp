/*
 * Drives the transform aids through an engine over small in-memory documents and checks where the
 * floats end up. The usual path is to build a Doc, hang floats on its layer and edit list, aim the
 * engine at it and run an aid. The interactive aids then get button and move events whose last
 * argument is the handle index, with -1 for a press on no handle. A finished change shows up in
 * the engine's committed list, and calling apply(true) on that entry takes it back. The edit list
 * must be filled before the aid runs, except where a selection supplies the float.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/pinsel/actions/aid_modify_handles.h"
#include "engine/pinsel/info.h"
#include "tests/engine/pinsel/actions/action_support.h"

using namespace actiontest;

namespace {

// A float of w x h at the position over the document's layer; colour by column, fully opaque
// where opaque(x, y) holds.
template <class Opaque>
FBitmap* addShapedFloat(Doc& doc, IntPoint at, int32_t w, int32_t h, Opaque opaque) {
    // Column x gets red 1000 * x, so a narrow float shows where a column went: column 9 reads
    // 9000. The 16-bit cast wraps from column 66 on (66000 becomes 464), so in a 100-wide float a
    // value isn't simply proportional to x.
    auto* f = new FBitmapRGB(w, h, 0, 16, true);
    // Opacity starts at zero and is raised pixel by pixel below, so a column the predicate rejects
    // stays transparent while still holding its colour.
    f->newOpeque(0, 8);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            f->setColor({x, y}, PixVec(FColor16(static_cast<uint16_t>(x * 1000), 0, 0, 0xFFFF)),
                        false);
            if (opaque(x, y)) f->opequePlane->setPixel({x, y}, 0xFFFF, false);
        }
    f->offset = at;
    // The float has to be both a child of the layer and an entry of the edit list: the first
    // places it in the document, the second marks it as what is being edited.
    doc.layer->appendChild(f, false);
    doc.root->addToEditList(f, false);
    return f;
}

FBitmap* addShapedFloat(Doc& doc, IntPoint at, int32_t w, int32_t h) {
    return addShapedFloat(doc, at, w, h, [](int32_t, int32_t) { return true; });
}

// Takes the first readout of the given kind and gives nullptr when there is none. Callers cast the
// result by kind, 10 to InfoPoint and 12 to InfoValue, so the kind and the cast must be changed
// together and the null check must come before the read.
const Info* readout(Engine& e, int32_t kind) {
    for (Info* i : e.readouts)
        if (i->kind() == kind) return i;
    return nullptr;
}

// The box covers 0..99 by 0..49, and its corner goes to (299, 59). That asks for 300 / 100 = 3
// across and 60 / 50 = 1.2 down. With Shift the smaller factor wins, so the right edge lands at
// 1.2 x 100 = 120 while the bottom stays at the dragged 59.
TEST(TransformActions, ResizeWithShiftKeepsTheSmallerFactorAndAppliesAsOneStep) {
    EnvScope scope;
    Doc doc(400, 100);
    FBitmap* f = addShapedFloat(doc, {0, 0}, 100, 50);
    const std::vector<uint16_t> before = samples(*f);
    TestEngine e;
    doc.aim(e);
    auto* aid = new AidResize(nullptr);
    e.runAid(aid, 0);
    ASSERT_EQ(e.activeAid(), aid);
    e.modifiers = modShift;
    e.buttonDown(nullptr, 99, 49, 0xFFFF, 0, 2);
    e.mouseMove(nullptr, 299, 59, 0xFFFF, 0, 2);
    e.buttonUp(nullptr, 299, 59, 0xFFFF, 0, 2);
    EXPECT_NEAR(aid->target.right, 120.0f, 1e-3);
    EXPECT_EQ(aid->target.bottom, 59.0f);
    const auto* size = static_cast<const InfoPoint*>(readout(e, 10));
    ASSERT_NE(size, nullptr);
    // The readout counts both end pixels, so it is one more than the target edges: 120 + 1 and 59
    // + 1. The applied float must have these same dimensions.
    EXPECT_NEAR(size->x, 121.0f, 1e-3);
    EXPECT_EQ(size->y, 60.0f);
    e.modifiers = 0;
    // Applying ends the aid, so its target and the size readout are checked before this press and
    // not touched afterwards.
    e.buttonDown(nullptr, 50, 25, 0xFFFF, 0, -1);  // inside: apply
    e.buttonUp(nullptr, 50, 25, 0xFFFF, 0, -1);
    EXPECT_EQ(e.activeAid(), nullptr);
    EXPECT_EQ(f->width, 121);
    EXPECT_EQ(f->height, 60);
    ASSERT_EQ(e.committed.size(), 1u);
    // Undo has to bring back the samples as well as the size. Scaling the result back down would
    // not reproduce the original bytes.
    e.committed[0]->apply(true);
    EXPECT_EQ(f->width, 100);
    EXPECT_EQ(samples(*f), before);
}

// Two floats of 10 x 10 at x 100..109 and 190..199 (the group spans 100 wide), the right
// handle dragged to a new x: one pair of factors sizes and places both, so the second float stays
// where the factor puts it: new width = trunc(sx x 10), new x = trunc(90 x sx + 100), moved by
// width + 1 when the width is negative.
TEST(TransformActions, ResizingAGroupPlacesEveryFloatWithTheGroupsFactor) {
    struct Case {
        float dragTo;
        int32_t firstX, secondX, width;
        const char* why;
    };
    // The factor counts pixels including both ends: dragging to 254 gives (254 - 100 + 1) / 100 =
    // 1.55, so the second float starts at trunc(90 x 1.55 + 100) = 239. Dragging to 43 crosses the
    // left edge and gives (43 - 100 - 1) / 100 = -0.58. The width is then trunc(-5.8) = -5, and
    // the second float goes to trunc(47.8) = 47, then by -5 + 1 to 43.
    const Case cases[] = {
        {254, 100, 239, 15, "sx 1.55: the second at 239..253, not 235 from 15 / 10"},
        {232, 100, 219, 13, "sx 1.33: 219..231"},
        {149, 100, 145, 5, "sx 0.5: both factors agree"},
        {43, 96, 43, 5, "sx -0.58, mirrored: 96..100 and 43..47, not 51 from -5 / 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EnvScope scope;
        Doc doc(400, 40);
        FBitmap* first = addShapedFloat(doc, {100, 0}, 10, 10);
        FBitmap* second = addShapedFloat(doc, {190, 0}, 10, 10);
        TestEngine e;
        doc.aim(e);
        auto* aid = new AidResize(nullptr);
        e.runAid(aid, 0);
        ASSERT_EQ(e.activeAid(), aid);
        e.buttonDown(nullptr, 199, 9, 0xFFFF, 0, 2);
        e.mouseMove(nullptr, c.dragTo, 9, 0xFFFF, 0, 2);
        e.buttonUp(nullptr, c.dragTo, 9, 0xFFFF, 0, 2);
        // Halfway between the fixed left edge and the dragged one is inside the box in the
        // mirrored case too: dragging to 43 gives 71.5, between 43 and 100.
        const float inside = (100 + c.dragTo) / 2;
        e.buttonDown(nullptr, inside, 5, 0xFFFF, 0, -1);  // inside: apply
        e.buttonUp(nullptr, inside, 5, 0xFFFF, 0, -1);
        ASSERT_EQ(e.activeAid(), nullptr);
        EXPECT_EQ(first->width, c.width);
        EXPECT_EQ(second->width, c.width);
        EXPECT_EQ(first->offset.x, c.firstX);
        EXPECT_EQ(second->offset.x, c.secondX);
        EXPECT_EQ(second->offset.y, 0);
    }
}

// Running the aid over a selection lifts the pixels into a float, so abandoning has to undo the
// lift as well as the preview. The layer must match its samples from before the aid, with no float
// left in the edit list and no step recorded.
TEST(TransformActions, AbandoningAfterAPreviewPutsTheSelectedPixelsBack) {
    EnvScope scope;
    Doc doc(200, 100);
    doc.layer->newOpeque(0xFFFF, 8);
    select(doc, 10, 10, 49, 39);
    const std::vector<uint16_t> before = samples(*doc.layer);
    TestEngine e;
    doc.aim(e);
    e.runAid(new AidResize(nullptr), 0);
    ASSERT_EQ(doc.root->editList.count, 1) << "made from the selection";
    e.buttonDown(nullptr, 49, 39, 0xFFFF, 0, 2);
    e.mouseMove(nullptr, 129, 89, 0xFFFF, 0, 2);
    e.buttonUp(nullptr, 129, 89, 0xFFFF, 0, 2);
    // The preview is expected after a timer call with the clock moved on. The box then runs from
    // 10 to 129, which makes the float 129 - 10 + 1 = 120 wide.
    scope.env.now = 1001;
    e.timer(nullptr);
    FBitmap* f = doc.root->editList[0];
    EXPECT_EQ(f->width, 120) << "the preview is shown";
    // Further ticks with the preview standing must not disturb what is needed to put the pixels
    // back.
    for (int i = 0; i < 3; ++i) e.timer(nullptr);
    // The dragged box covers 10..129 by 10..89, so (190, 95) is clear of it on both axes.
    e.buttonDown(nullptr, 190, 95, 0xFFFF, 0, -1);  // outside: abandon
    e.buttonUp(nullptr, 190, 95, 0xFFFF, 0, -1);
    e.commitAllAids();
    EXPECT_EQ(doc.root->editList.count, 0);
    EXPECT_EQ(samples(*doc.layer), before);
    EXPECT_TRUE(e.committed.empty());
}

TEST(TransformActions, OneShotsPlaceTheirResultAndUndoRestoresTheBytes) {
    struct Case {
        const char* name;
        // A factory rather than a ready aid, so that the aid is created inside the loop, after
        // that case's environment, document and engine exist.
        std::function<Aid*()> make;
        int32_t width, height;
        // The quarter turn and the scale keep the centre, which is (20 + 5, 30 + 2) = (25, 32). A
        // 4 x 10 result starts at (25 - 2, 32 - 5) = (23, 27). A 5 x 8 result starts at 22.5,
        // truncated to 22, and at 32 - 4 = 28.
        IntPoint offset;
    };
    // Opaque in the left 6 of 10 columns (20..25 on the document): mirrored, the opaque part
    // lies in columns 4..9, so the offset moves to 20 - 4 = 16 to keep it at 20..25.
    const std::vector<Case> cases{
        {"mirror", [] { return new AidModifyRev(nullptr, true, false); }, 10, 4, {16, 30}},
        {"quarter", [] { return new AidModifyRot90(nullptr, 1); }, 4, 10, {23, 27}},
        {"scale", [] { return new AidModifyScale(nullptr, 0.5f, 2.0f, 1); }, 5, 8, {22, 28}},
    };
    for (const Case& c : cases) {
        EnvScope scope;
        Doc doc(64, 64);
        FBitmap* f = addShapedFloat(doc, {20, 30}, 10, 4, [](int32_t x, int32_t) { return x < 6; });
        const std::vector<uint16_t> before = samples(*f);
        TestEngine e;
        doc.aim(e);
        // These aids take no button events: the result and its committed step are in place when
        // runAid returns.
        e.runAid(c.make(), 0);
        EXPECT_EQ(f->width, c.width) << c.name;
        EXPECT_EQ(f->height, c.height) << c.name;
        EXPECT_EQ(f->offset.x, c.offset.x) << c.name;
        EXPECT_EQ(f->offset.y, c.offset.y) << c.name;
        ASSERT_EQ(e.committed.size(), 1u) << c.name;
        e.committed[0]->apply(true);
        EXPECT_EQ(samples(*f), before) << c.name;
        EXPECT_EQ(f->offset.x, 20) << c.name;
    }
    {
        EnvScope scope;
        Doc doc(64, 64);
        FBitmap* mirrored =
            addShapedFloat(doc, {20, 30}, 10, 4, [](int32_t x, int32_t) { return x < 6; });
        TestEngine e;
        doc.aim(e);
        e.runAid(new AidModifyRev(nullptr, true, false), 0);
        // Opacity must travel with colour. New column 0 is old column 9, with red 9000 and
        // transparent, while new column 9 is old column 0 and opaque.
        EXPECT_EQ(mirrored->getPixel({0, 0}), 9000) << "the last column comes first";
        EXPECT_EQ(mirrored->opequePlane->getPixel({9, 0}), 0xFFFF);
        EXPECT_EQ(mirrored->opequePlane->getPixel({0, 0}), 0);
    }
}

TEST(TransformActions, MirrorKeepsTheColouredColumnsOfAFloatWithoutOpacityInPlace) {
    EnvScope scope;
    Doc doc(64, 64);
    // No newOpeque call here, so the float has no opacity plane to tell which columns matter. The
    // extent to hold in place has to come from the coloured pixels, and columns 6..9 are left as
    // constructed.
    auto* f = new FBitmapRGB(10, 4, 0, 16, true);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x)
            f->setColor({x, y}, PixVec(FColor16(0x8000, 0x4000, 0x2000, 0xFFFF)), false);
    f->offset = {20, 30};
    doc.layer->appendChild(f, false);
    doc.root->addToEditList(f, false);
    TestEngine e;
    doc.aim(e);
    e.runAid(new AidModifyRev(nullptr, true, false), 0);
    // columns 0..5 become 4..9; 20..25 on the document stay coloured
    EXPECT_EQ(f->offset.x, 16);
    EXPECT_EQ(f->offset.y, 30);
    EXPECT_EQ(f->getPixel({4, 0}), 0x8000);
    EXPECT_EQ(f->getPixel({3, 0}), 0);
}

// 3 x 0.2 is 0.6, which truncates to a width of 0. The aid must drop the whole change, leaving no
// step behind, rather than produce an empty bitmap.
TEST(TransformActions, AScaleThatTruncatesToNothingLeavesTheFloat) {
    EnvScope scope;
    Doc doc(64, 64);
    FBitmap* f = addShapedFloat(doc, {2, 2}, 3, 3);
    TestEngine e;
    doc.aim(e);
    e.runAid(new AidModifyScale(nullptr, 0.2f, 1.0f), 0);
    EXPECT_EQ(f->width, 3);
    EXPECT_TRUE(e.committed.empty());
}

// With a height of one pixel the top and bottom edges coincide at y = 10, so a point's relative
// height would be a division by zero. The mapping takes the top edge instead, which is why the
// applied float stays one pixel high even after corner 2 was pulled down to y = 40.
TEST(TransformActions, FreeTransformRefusesAFoldAndCopesWithAOnePixelHighFloat) {
    EnvScope scope;
    Doc doc(200, 200);
    FBitmap* f = addShapedFloat(doc, {10, 10}, 40, 1);
    TestEngine e;
    doc.aim(e);
    auto* aid = new AidTransform(nullptr);
    e.runAid(aid, 0);
    EXPECT_NEAR(aid->map({30, 10}).x, 30.0f, 1e-3);
    EXPECT_EQ(aid->map({30, 10}).y, 10.0f) << "no height: the top edge";
    e.buttonDown(nullptr, 49, 10, 0xFFFF, 0, 2);
    e.mouseMove(nullptr, 59, 40, 0xFFFF, 0, 2);
    e.buttonUp(nullptr, 59, 40, 0xFFFF, 0, 2);
    EXPECT_EQ(aid->targetQuad[2].x, 59.0f);
    EXPECT_EQ(aid->targetQuad[2].y, 40.0f);
    // Moved there, corner 0 would send its side to corner 3, still at (10, 10), across the side
    // between corners 1 and 2. The quad would fold over itself, so the corner keeps its old
    // position.
    e.buttonDown(nullptr, 10, 10, 0xFFFF, 0, 0);
    e.mouseMove(nullptr, 60, 35, 0xFFFF, 0, 0);  // into the triangle of the other three
    e.buttonUp(nullptr, 60, 35, 0xFFFF, 0, 0);
    EXPECT_EQ(aid->targetQuad[0].x, 10.0f) << "refused";
    // At y = 15 the quad reaches from about x = 18 to x = 50, so (30, 15) counts as inside and
    // applies.
    e.buttonDown(nullptr, 30, 15, 0xFFFF, 0, -1);
    e.buttonUp(nullptr, 30, 15, 0xFFFF, 0, -1);
    EXPECT_EQ(f->height, 1) << "a flat float stays on its top edge";
    ASSERT_EQ(e.committed.size(), 1u);
}

TEST(TransformActions, TrapezoidEdgeCollapsesInsteadOfCrossingAndSlantFixesItsAxis) {
    EnvScope scope;
    Doc doc(200, 200);
    addShapedFloat(doc, {0, 0}, 101, 51);
    TestEngine e;
    doc.aim(e);
    auto* trap = new AidTrapezoid(nullptr);
    e.runAid(trap, 0);
    // handle 4: the upper quarter point of the left edge; drag it 80 to the right in several
    // moves, the edge following each of them
    e.buttonDown(nullptr, 0, 12, 0xFFFF, 0, 4);
    // The target is checked after separate moves because the first move also settles the axis.
    // Later moves must keep measuring from the start of the drag: 20, then 40, without adding up.
    e.mouseMove(nullptr, 20, 12, 0xFFFF, 0, 4);
    EXPECT_EQ(trap->targetQuad[0].x, 20.0f) << "the first move";
    e.mouseMove(nullptr, 40, 12, 0xFFFF, 0, 4);
    EXPECT_EQ(trap->targetQuad[0].x, 40.0f) << "a later move of the first drag";
    e.mouseMove(nullptr, 80, 12, 0xFFFF, 0, 4);
    e.buttonUp(nullptr, 80, 12, 0xFFFF, 0, 4);
    EXPECT_EQ(trap->axisMode, 1);
    // The opposite corner moves in by the same amount. At 80 the corners would be at 80 and 100 -
    // 80 = 20, having passed each other, so both stop at the middle of 0..100.
    EXPECT_EQ(trap->targetQuad[0].x, 50.0f);
    EXPECT_EQ(trap->targetQuad[1].x, 50.0f);
    EXPECT_EQ(trap->targetQuad[3].x, 0.0f) << "the bottom edge stays";
    TmpPolygon h;
    trap->handles(h);
    // With the axis settled by the drag, four handles are offered, so index 4 used above no longer
    // exists.
    EXPECT_EQ(h.count, 4);

    auto* slant = new AidSlant(nullptr);
    e.runAid(slant, 0);  // commits (abandons) the trapezoid first
    // The slant starts from the float's own box, not from the trapezoid: (50, 0) is the middle of
    // the top edge 0..100, and moving it by 10 shifts both top corners by 10.
    e.buttonDown(nullptr, 50, 0, 0xFFFF, 0, 0);
    e.mouseMove(nullptr, 60, 0, 0xFFFF, 0, 0);
    e.buttonUp(nullptr, 60, 0, 0xFFFF, 0, 0);
    EXPECT_EQ(slant->axisMode, 1);
    EXPECT_EQ(slant->targetQuad[0].x, 10.0f);
    EXPECT_EQ(slant->targetQuad[1].x, 110.0f);
    TmpPolygon sh;
    slant->handles(sh);
    EXPECT_EQ(sh.count, 2);
}

// About (50, 50) the pointer goes from (49, -50) to (50, 49), which is exactly 90 degrees. The
// tolerance of 0.6 also admits a centre of (49.5, 49.5), which would give about 89.4. The button
// is still down when the readout is read, so it must follow the drag and not wait for the release.
TEST(TransformActions, RotateDragOfAQuarterTurnTurnsTheReadoutByNinetyDegrees) {
    EnvScope scope;
    Doc doc(200, 200);
    addShapedFloat(doc, {0, 0}, 100, 100);
    TestEngine e;
    doc.aim(e);
    auto* aid = new AidRotate(nullptr);
    e.runAid(aid, 0);
    // corner 1 (99, 0) about the centre (50, 50): a quarter turn clockwise on screen
    e.buttonDown(nullptr, 99, 0, 0xFFFF, 0, 1);
    e.mouseMove(nullptr, 100, 99, 0xFFFF, 0, 1);
    const auto* deg = static_cast<const InfoValue*>(readout(e, 12));
    ASSERT_NE(deg, nullptr);
    EXPECT_NEAR(deg->value, 90.0, 0.6);
    EXPECT_TRUE(aid->contains({50, 50}));
    EXPECT_FALSE(aid->contains({150, 150}));
}

}  // namespace
