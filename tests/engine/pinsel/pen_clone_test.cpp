// The clone stamp and the finger: the source chosen by a Control-release, aligned cloning from
// the anchor, the smudge limited by the selection, the finger colour at the press, and one undo
// step that restores the bytes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/pen/form_pen.h"
#include "engine/pinsel/pen/ui_pen.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "tests/engine/pinsel/engine_support.h"

namespace JQ::Pinsel {
namespace {

using pinseltest::Doc;
using pinseltest::samples;
using pinseltest::TestEngine;

const FColor16 kGrey(0x4000, 0x4000, 0x4000, 0xFFFF);

// Red where x < split, blue from there on, on rows top .. bottom; grey elsewhere.
void paintBlock(FBitmap& layer, int32_t left, int32_t split, int32_t right, int32_t top,
                int32_t bottom) {
    const PixVec red(FColor16(0xFFFF, 0, 0, 0xFFFF));
    const PixVec blue(FColor16(0, 0, 0xFFFF, 0xFFFF));
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x)
            layer.setColor({x, y}, x < split ? red : blue, false);
}

PixVec colourAt(FBitmap& layer, int32_t x, int32_t y) {
    PixVec c;
    layer.getColor({x, y}, c);
    return c;
}

struct Rig {
    Doc doc{128, 64, kGrey};
    TestEngine engine;
    FBitmapSimpleColor paint{FColor16(0, 0xFFFF, 0, 0xFFFF)};
    ComposeBitmap compose;
    FormPen form{2.5f};
    UIPen pen;
    Rig() {
        doc.aim(engine);
        compose.colorSource = &paint;
        engine.currentCompose = &compose;
        engine.currentForm = &form;
        pen.block.smooth = 0;
    }
    // A 5 x 5 tip of full coverage: a pixel is either wholly stamped or untouched.
    void squareTip() {
        form.tipPlane = std::make_unique<FBitmap16Bit>(5, 5, 1);
        form.tipPlane->fill(PixVec(uint16_t{0xFFFF}), 0);
        form.rebuildTips(false);
    }
    void down(float x, float y) { pen.buttonDown(nullptr, engine, {x, y}, 65535, 0, -1); }
    void move(float x, float y) { pen.mouseMove(nullptr, engine, {x, y}, 65535, 0, -1); }
    void up(float x, float y) { pen.buttonUp(nullptr, engine, {x, y}, 65535, 0, -1); }
};

TEST(PenClone, ControlReleaseChoosesTheSourceAndStrokesCopyFromTheAnchor) {
    Rig r;
    r.squareTip();
    r.pen.block.stamp = 1;
    paintBlock(*r.doc.layer, 10, 25, 29, 10, 29);
    const std::vector<uint16_t> before = samples(*r.doc.layer);
    const size_t stride = before.size() / (128 * 64);

    r.down(60, 20);  // no source yet: nothing
    EXPECT_FALSE(r.pen.pressed);
    r.engine.modifiers = modControl;
    r.down(20, 20);  // Control-press does nothing either
    EXPECT_FALSE(r.pen.pressed);
    r.up(20, 20);
    EXPECT_EQ(r.pen.cloneSource.bitmap, r.doc.layer);
    EXPECT_EQ(r.pen.sourcePoint, (TmpPoint{20, 20}));
    EXPECT_FALSE(r.pen.anchorSet);
    EXPECT_EQ(samples(*r.doc.layer), before);

    r.engine.modifiers = 0;
    r.down(60, 20);
    EXPECT_TRUE(r.pen.anchorSet);
    EXPECT_EQ(r.pen.anchor, (TmpPoint{60, 20}));
    r.move(80, 20);
    r.up(80, 20);
    // Every pixel is either as it was or the pixel 40 to its left as it was.
    int32_t copied = 0;
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 128; ++x) {
            const PixVec now = colourAt(*r.doc.layer, x, y);
            const size_t i = static_cast<size_t>(y * 128 + x) * stride;
            const bool same = now.get(0) == before[i] && now.get(2) == before[i + 2];
            bool fromSource = false;
            if (x >= 40) {
                const size_t j = i - 40 * stride;
                fromSource = now.get(0) == before[j] && now.get(2) == before[j + 2];
            }
            EXPECT_TRUE(same || fromSource) << x << "," << y;
            copied += !same;
        }
    }
    // The block's red (x 10 .. 24) and blue (25 .. 29) arrive 40 further right.
    EXPECT_EQ(colourAt(*r.doc.layer, 62, 20).get(0), 0xFFFF);
    EXPECT_EQ(colourAt(*r.doc.layer, 67, 20).get(2), 0xFFFF);
    EXPECT_EQ(colourAt(*r.doc.layer, 75, 20).get(0), 0x4000);  // its source x = 35 is grey
    EXPECT_GT(copied, 5 * 10);

    // One step of undo gives the bytes back.
    ASSERT_EQ(r.engine.committed.size(), 1u);
    r.engine.committed[0]->apply(true);
    EXPECT_EQ(samples(*r.doc.layer), before);

    // The anchor survives strokes: a stroke at (60, 45) copies from (20, 45), which is grey.
    r.down(60, 45);
    r.up(60, 45);
    EXPECT_EQ(r.pen.anchor, (TmpPoint{60, 20}));
    EXPECT_EQ(samples(*r.doc.layer), before);
}

TEST(PenFinger, SmudgesWithinTheSelectionOnly) {
    Rig r;
    r.pen.block.finger = 1;
    r.pen.block.fixedSpacing = 1.0f;
    r.form.setSize(4.0f);
    paintBlock(*r.doc.layer, 0, 32, 127, 0, 63);
    // The selection: x < 36.
    r.engine.fillSelection(nullptr, 0, 0);
    FBitmap* channel = r.doc.root->plane(0);
    ASSERT_NE(channel, nullptr);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 36; ++x) channel->setPixel({x, y}, 0xFFFF, false);
    const std::vector<uint16_t> before = samples(*r.doc.layer);
    const size_t stride = before.size() / (128 * 64);

    r.down(26, 20);
    EXPECT_EQ(samples(*r.doc.layer), before);  // no finger colour: the press lays nothing
    r.move(44, 20);
    r.up(44, 20);
    const PixVec dragged = colourAt(*r.doc.layer, 34, 20);
    EXPECT_GT(dragged.get(0), 0x1000);  // red dragged into the blue
    EXPECT_LT(dragged.get(2), 0xF000);
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 128; ++x) {
            if (x < 36 && std::abs(y - 20) <= 5) continue;
            const PixVec now = colourAt(*r.doc.layer, x, y);
            const size_t i = static_cast<size_t>(y * 128 + x) * stride;
            ASSERT_EQ(now.get(0), before[i]) << x << "," << y;
            ASSERT_EQ(now.get(2), before[i + 2]) << x << "," << y;
        }
    }
    ASSERT_EQ(r.engine.committed.size(), 1u);
    r.engine.committed[0]->apply(true);
    EXPECT_EQ(samples(*r.doc.layer), before);
}

TEST(PenFinger, FingerColourIsLaidThroughTheTipAtThePress) {
    Rig r;
    r.pen.block.finger = 1;
    r.squareTip();
    FBitmapSimpleColor green(FColor16(0, 0xFFFF, 0, 0xFFFF));
    r.pen.fingerColour = &green;
    r.down(50, 30);
    r.up(50, 30);
    const PixVec c = colourAt(*r.doc.layer, 50, 30);
    EXPECT_EQ(c.get(1), 0xFFFF);
    EXPECT_EQ(c.get(0), 0);
    EXPECT_EQ(colourAt(*r.doc.layer, 60, 30).get(1), 0x4000);
}

}  // namespace
}  // namespace JQ::Pinsel
