/*
 * Covers two groups of actions. The path actions ask the engine's drafter for control polygons,
 * flatten them to lines and turn the result into a selection or a fill; a test drafter supplies
 * the chains, so no drawn path is needed. The matte actions change the colours of a float
 * according to its opacity plane and a mode. Both groups are judged by the samples before and
 * after, and by undoing the committed step.
 */
#include <gtest/gtest.h>

#include "engine/pinsel/actions/aid_matte.h"
#include "engine/pinsel/actions/aid_path_trace.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/drafter.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "tests/engine/pinsel/actions/action_support.h"

using namespace actiontest;

namespace {

// A drafter whose selected chains are the given control polygons.
struct ChainDrafter : Drafter {
    TmpPolyPolygon chains;
    // Appends to the caller's list, and with no chains leaves it as it was, which is the case of
    // nothing selected.
    void controlPolygons(TmpPolyPolygon& out) override {
        for (const TmpPolygon& c : chains) out.add(c);
    }
};

// A closed square chain of straight segments (controls on the edges).
TmpPolygon squareChain(float l, float t, float r, float b) {
    // The constructor argument is the closed flag; the open curve further down passes 0.
    TmpPolygon c(1);
    // The first corner is repeated at the end so that the loop below also produces the closing
    // side. The chain gets 1 + 4 * 3 = 13 points.
    const TmpPoint corners[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    c.add(corners[0]);
    for (int i = 0; i < 4; ++i) {
        const TmpPoint a = corners[i], z = corners[i + 1];
        // Points come as anchor, control, control, anchor. Controls at one and two thirds of a
        // side keep the cubic segment straight and evenly paced.
        c.add({a.x + (z.x - a.x) / 3, a.y + (z.y - a.y) / 3});
        c.add({a.x + 2 * (z.x - a.x) / 3, a.y + 2 * (z.y - a.y) / 3});
        c.add(z);
    }
    return c;
}

ChainDrafter& useDrafter(Engine& e) {
    auto d = std::make_unique<ChainDrafter>();
    ChainDrafter& ref = *d;
    // The engine owns the drafter from here on; the returned reference is valid until the engine
    // drops or replaces it.
    e.drafter = std::move(d);
    return ref;
}

TEST(PathTraceActions, TraceToSelectionIsItsOwnStepAndLeavesNothingPending) {
    EnvScope scope;
    Doc doc(40, 30);
    TestEngine e;
    doc.aim(e);
    useDrafter(e).chains.add(squareChain(10, 5, 20, 15));
    e.runAid(new AidPathTraceSelection(nullptr, 0), 0);
    EXPECT_EQ(e.pendingAid(), nullptr);
    ASSERT_NE(doc.root->plane(0), nullptr);
    // Pixel values are 16 bits wide; comparing the high byte is enough to see full selection. (15,
    // 10) is inside the traced square, (25, 10) is 5 pixels to the right of it.
    EXPECT_EQ(doc.root->plane(0)->getPixel({15, 10}) >> 8, 0xFF);
    EXPECT_EQ(doc.root->plane(0)->getPixel({25, 10}), 0);
    ASSERT_EQ(e.committed.size(), 1u);
    e.committed[0]->apply(true);
    // There was no channel before the trace, so undo has to remove it, not just empty it.
    EXPECT_EQ(doc.root->plane(0), nullptr);
}

TEST(PathTraceActions, NoSelectedChainsChangeNothing) {
    EnvScope scope;
    Doc doc(40, 30);
    TestEngine e;
    doc.aim(e);
    useDrafter(e);
    const std::vector<uint16_t> before = samples(*doc.layer);
    e.runAid(new AidPathTraceSelection(nullptr, 0), 0);
    e.runAid(new AidPathTraceFill(nullptr), 0);
    EXPECT_EQ(doc.root->plane(0), nullptr);
    EXPECT_EQ(samples(*doc.layer), before);
    EXPECT_TRUE(e.committed.empty());
}

TEST(PathTraceActions, FillPaintsIntoTheFloatShiftedByItsOffset) {
    EnvScope scope;
    Doc doc(64, 64);
    auto* f = new FBitmapRGB(30, 30, 0, 16, true);
    f->fill(PixVec(FColor16(0, 0, 0, 0xFFFF)), 0);
    // Chains are in root coordinates. With this offset the square from 20 to 30 covers 10 to 20 in
    // the float's own pixels, so (15, 15) is painted and (5, 5) is not.
    f->offset = {10, 10};
    doc.layer->appendChild(f, false);
    doc.root->addToEditList(f, false);
    TestEngine e;
    doc.aim(e);
    FBitmapSimpleColor white(FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
    auto* compose = dynamic_cast<ComposeBitmap*>(e.defaultCompose);
    ASSERT_NE(compose, nullptr);
    // The compose object keeps a pointer to the local colour, which must therefore live through
    // the fill.
    compose->colorSource = &white;
    useDrafter(e).chains.add(squareChain(20, 20, 30, 30));
    const std::vector<uint16_t> layerBefore = samples(*doc.layer);
    const std::vector<uint16_t> floatBefore = samples(*f);
    e.runAid(new AidPathTraceFill(nullptr), 0);
    // The square also lies over the layer; with a float in the edit list, the paint must go to the
    // float alone.
    EXPECT_EQ(samples(*doc.layer), layerBefore);
    PixVec inside, outside;
    f->getColor({15, 15}, inside);  // root (25, 25)
    f->getColor({5, 5}, outside);
    EXPECT_EQ(inside.get(0), 0xFFFF);
    EXPECT_EQ(outside.get(0), 0);
    ASSERT_EQ(e.committed.size(), 1u);
    e.committed[0]->apply(true);
    EXPECT_EQ(samples(*f), floatBefore);
}

TEST(PathTraceActions, AnOpenCurveEndsWithinOneSampleOfItsLastAnchor) {
    TestEngine e;
    TmpPolygon curve(0);
    for (TmpPoint p : {TmpPoint{0, 0}, TmpPoint{30, -20}, TmpPoint{60, 40}, TmpPoint{90, 0}})
        curve.add(p);
    useDrafter(e).chains.add(curve);
    TmpPolyPolygon lines;
    // Needs just the engine's drafter, so no document is aimed at here.
    AidPathTrace::flattenPath(e, lines);
    ASSERT_EQ(lines.count, 1);
    const TmpPolygon& l = lines[0];
    // Four control points go in; more than 8 points out show that the curve was really subdivided.
    ASSERT_GT(l.count, 8);
    EXPECT_EQ(l[0].x, 0.0f);
    // The start is hit exactly, but sampling may stop just short of the last anchor, hence the
    // tolerance of one pixel.
    EXPECT_NEAR(l[l.count - 1].x, 90.0f, 1.0f);
    EXPECT_NEAR(l[l.count - 1].y, 0.0f, 1.0f);
    EXPECT_EQ(l.closed, 0);
}

// A float with an opaque core and a ring of half-opaque pixels mixed with white.
FBitmap* matteFloat(Doc& doc, int32_t w, int32_t h, bool ring) {
    auto* f = new FBitmapRGB(w, h, 0, 16, true);
    // The plane has to exist before the loop, which writes opacity through opequePlane.
    f->newOpeque(0xFFFF, 16);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const bool edge = ring && (x == 0 || y == 0 || x == w - 1 || y == h - 1);
            // Ring and core differ in red and green and share the same blue. Without the ring, the
            // whole float has the core colour and is fully opaque.
            const uint16_t mixed = edge ? 0xA000 : 0x2000;
            f->setColor({x, y}, PixVec(FColor16(mixed, mixed, 0x2000, 0xFFFF)), false);
            f->opequePlane->setPixel({x, y}, edge ? 0x8000 : 0xFFFF, false);
        }
    doc.layer->appendChild(f, false);
    doc.root->addToEditList(f, false);
    return f;
}

TEST(MatteActions, SemiTransparentModeTouchesOnlyTheRingAndUndoRestoresIt) {
    EnvScope scope;
    Doc doc(32, 32);
    FBitmap* f = matteFloat(doc, 8, 6, true);
    const std::vector<uint16_t> before = samples(*f);
    TestEngine e;
    doc.aim(e);
    e.runAid(new AidFloatRemoveMatWhite(nullptr, AidFloatRemoveMat::semiTransparent, 5), 0);
    const std::vector<uint16_t> after = samples(*f);
    EXPECT_NE(after, before);
    PixVec core;
    // The ring is one pixel wide, so (3, 3) of the 8 x 6 float belongs to the opaque core.
    f->getColor({3, 3}, core);
    EXPECT_EQ(core.get(0), 0x2000) << "opaque samples stay";
    ASSERT_EQ(e.committed.size(), 1u);
    e.committed[0]->apply(true);
    EXPECT_EQ(samples(*f), before);
}

TEST(MatteActions, OpaqueOnlyFloatsAreLeftByModeOneAndAWideBandIsTheWholeCover) {
    EnvScope scope;
    {
        Doc doc(32, 32);
        FBitmap* f = matteFloat(doc, 8, 6, false);
        const std::vector<uint16_t> before = samples(*f);
        TestEngine e;
        doc.aim(e);
        // Without a ring there is no partly opaque pixel for this mode to work on.
        e.runAid(new AidFloatRemoveMatWhite(nullptr, AidFloatRemoveMat::semiTransparent, 5), 0);
        EXPECT_EQ(samples(*f), before);
    }
    std::vector<uint16_t> results[2];
    const int32_t modes[2] = {AidFloatRemoveMat::wholeFloat, AidFloatRemoveMat::innerBand};
    for (int i = 0; i < 2; ++i) {
        // A new document per mode, so that both runs start from the same pixels.
        Doc doc(32, 32);
        FBitmap* f = matteFloat(doc, 8, 6, true);
        TestEngine e;
        doc.aim(e);
        // A band of 10 is wider than the 8 x 6 float, so the band mode reaches all the pixels that
        // the whole-float mode treats.
        e.runAid(new AidFloatRemoveMatWhite(nullptr, modes[i], 10), 0);
        results[i] = samples(*f);
    }
    EXPECT_EQ(results[0], results[1]);
}

}  // namespace
