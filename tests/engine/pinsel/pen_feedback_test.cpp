// The pen's on-screen feedback: the tip's outline following the pointer, emptied while a
// stroke runs, and the clone stamp's cross at the source, aligned to the anchor.

#include <gtest/gtest.h>

#include <vector>

#include "engine/display/wdc/outline_shapes.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/pen/form_pen.h"
#include "engine/pinsel/pen/ui_pen.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "tests/engine/pinsel/engine_support.h"

namespace JQ::Pinsel {
namespace {

struct FeedbackRig {
    pinseltest::Doc doc{100, 80};
    pinseltest::TestEngine engine;
    FBitmapSimpleColor paint{FColor16(0, 0, 0, 0xFFFF)};
    ComposeBitmap compose;
    FormPen form{5.0f};
    UIPen pen;
    FeedbackRig() {
        doc.aim(engine);
        compose.colorSource = &paint;
        engine.currentCompose = &compose;
        engine.currentForm = &form;
    }
    void hover(float x, float y) { pen.mouseMove(nullptr, engine, {x, y}, 65535, 0, -1); }
    std::vector<GStroke*> row() {
        FBitmap::AttachmentRow* r = doc.root->attachmentRow(0);
        std::vector<GStroke*> out;
        if (r)
            for (int32_t i = 0; i < r->count; ++i) out.push_back(r->data[i]);
        return out;
    }
    // The anchors of the cross lines in row 0.
    std::vector<TmpPoint> crosses() {
        std::vector<TmpPoint> out;
        for (GStroke* s : row())
            if (s->kind() == GStrokeLine::kKind && s->anchored) out.push_back({s->dx, s->dy});
        return out;
    }
};

TEST(PenFeedback, OutlineFollowsThePointerAndLeavesDuringAStroke) {
    FeedbackRig r;
    r.hover(30, 20);
    r.hover(40, 25);
    auto shown = r.row();
    ASSERT_EQ(shown.size(), 1u);  // the previous outline was taken away
    ASSERT_EQ(shown[0]->kind(), GStrokeOval::kKind);
    const FRectF box = shown[0]->bounds();
    EXPECT_FLOAT_EQ(box.x0, 35.0f);
    EXPECT_FLOAT_EQ(box.y0, 20.0f);
    EXPECT_FLOAT_EQ(box.x1, 45.0f);
    EXPECT_FLOAT_EQ(box.y1, 30.0f);

    r.pen.buttonDown(nullptr, r.engine, {40, 25}, 65535, 0, -1);
    r.hover(60, 25);
    EXPECT_TRUE(r.row().empty());
    r.pen.buttonUp(nullptr, r.engine, {60, 25}, 65535, 0, -1);

    // Outline while drawing keeps it during the stroke; switched off, hovering shows none.
    r.pen.block.outlineWhileDrawing = 1;
    r.pen.buttonDown(nullptr, r.engine, {40, 25}, 65535, 0, -1);
    r.hover(60, 25);
    EXPECT_EQ(r.row().size(), 1u);
    r.pen.buttonUp(nullptr, r.engine, {60, 25}, 65535, 0, -1);
    r.pen.block.showOutline = 0;
    r.hover(50, 50);
    EXPECT_TRUE(r.row().empty());

    r.pen.block.showOutline = 1;
    r.hover(50, 50);
    r.pen.idle(nullptr, r.engine);
    EXPECT_TRUE(r.row().empty());
}

TEST(PenFeedback, CloneCrossSitsAtTheSourceAlignedToTheAnchor) {
    FeedbackRig r;
    r.pen.block.stamp = 1;
    r.hover(30, 20);  // no source yet: the cross is at the pointer
    EXPECT_EQ(r.crosses(), (std::vector<TmpPoint>{{30, 20}, {30, 20}}));
    EXPECT_EQ(r.row().size(), 3u);  // with the tip's outline

    r.engine.modifiers = modControl;
    r.pen.buttonUp(nullptr, r.engine, {20, 20}, 65535, 0, -1);
    r.engine.modifiers = 0;
    r.hover(70, 30);  // no anchor yet: the cross stays on the source point
    EXPECT_EQ(r.crosses(), (std::vector<TmpPoint>{{20, 20}, {20, 20}}));

    r.pen.buttonDown(nullptr, r.engine, {60, 20}, 65535, 0, -1);
    r.pen.buttonUp(nullptr, r.engine, {60, 20}, 65535, 0, -1);
    r.hover(70, 30);  // source point + (pointer - anchor)
    EXPECT_EQ(r.crosses(), (std::vector<TmpPoint>{{30, 30}, {30, 30}}));

    // A target in another document: no cross.
    pinseltest::Doc other{50, 50};
    r.engine.target = other.layer;
    r.hover(70, 30);
    EXPECT_TRUE(r.crosses().empty());
}

}  // namespace
}  // namespace JQ::Pinsel
