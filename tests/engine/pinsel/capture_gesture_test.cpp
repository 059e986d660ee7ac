// Whole rectangle-tool gestures through the engine: a drag is one undo step that undo takes
// back to the exact bytes, and the live mode (redrawn at every move, previews restored) ends
// with the same pixels as the outline mode (drawn once at release).

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/pinsel/capture/ui_drag.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/engine_support.h"
#include "engine/pinsel/forms/form_rect.h"
#include "engine/tree/solid/fbitmap_simple_color.h"

namespace {

using namespace pinseltest;

// Layer samples taken at the stages of one gesture, plus two probed colours. undone and redone
// stay empty unless the gesture left exactly one step, so steps has to be checked before them.
struct GestureResult {
    std::vector<uint16_t> before, after, undone, redone;
    size_t steps = 0;
    std::array<uint16_t, 3> inside{}, formerlyPreviewed{};
};

std::array<uint16_t, 3> colourAt(FBitmap& b, int32_t x, int32_t y) {
    PixVec v;
    b.getColor({x, y}, v);
    return {v.get(0), v.get(1), v.get(2)};
}

// Plays one fixed gesture on a fresh document, so two calls with the same depth differ in outline
// mode alone and their samples can be compared directly.
GestureResult dragRectangle(int32_t bits, bool outline) {
    Doc doc(80, 70, FColor16(0x1000, 0x2000, 0x3000, 0xFFFF), bits);
    TestEngine e;
    doc.aim(e);
    FBitmapSimpleColor red(FColor16(0xFFFF, 0, 0, 0xFFFF));
    ComposeBitmap compose;
    compose.colorSource = &red;
    FormRect form;
    UIDrag drag;
    drag.outlineMode = outline ? 1 : 0;
    CmdStd tool(&compose, &drag, &form);
    e.setCommand(&tool, 0);

    GestureResult r;
    r.before = samples(*doc.layer);
    e.buttonDown(nullptr, 2, 3, kFullPressure, 0, -1);
    e.mouseMove(nullptr, 70, 60, kFullPressure, 0, -1);  // across tiles, then back in
    e.mouseMove(nullptr, 30, 20, kFullPressure, 0, -1);
    e.mouseMove(nullptr, 12, 9, kFullPressure, 0, -1);
    e.buttonUp(nullptr, 12, 9, kFullPressure, 0, -1);
    // The engine is declared before the tool, drag and form and so outlives them; clearing the
    // command leaves it no pointer to objects about to be destroyed.
    e.setCommand(nullptr, 0);
    r.after = samples(*doc.layer);
    r.inside = colourAt(*doc.layer, 5, 5);
    // (66, 50) lies inside the widest rectangle, (2, 3) to (70, 60), but outside the released one,
    // which ends at (12, 9). A preview that was not taken back would show red here.
    r.formerlyPreviewed = colourAt(*doc.layer, 66, 50);
    r.steps = e.committed.size();
    if (r.steps == 1) {
        // The same record works both ways: the first apply takes the drag back, the second puts it
        // on again.
        e.committed[0]->apply(true);
        r.undone = samples(*doc.layer);
        e.committed[0]->apply(true);
        r.redone = samples(*doc.layer);
    }
    return r;
}

class CaptureGesture : public ::testing::TestWithParam<int32_t> {};

TEST_P(CaptureGesture, DragIsOneStepAndLiveEndsAsOutline) {
    const int32_t bits = GetParam();
    const GestureResult outline = dragRectangle(bits, true);
    const GestureResult live = dragRectangle(bits, false);
    for (const GestureResult* r : {&outline, &live}) {
        const char* mode = r == &outline ? "outline" : "live";
        ASSERT_EQ(r->steps, 1u) << mode;
        EXPECT_EQ(r->inside, (std::array<uint16_t, 3>{0xFFFF, 0, 0})) << mode;
        // The background is read from a 1 x 1 document of the same depth, so it carries the same
        // rounding as the tested layer.
        EXPECT_EQ(r->formerlyPreviewed,
                  colourAt(*Doc(1, 1, FColor16(0x1000, 0x2000, 0x3000, 0xFFFF), bits).layer, 0, 0))
            << mode;
        EXPECT_NE(r->after, r->before) << mode;
        EXPECT_EQ(r->undone, r->before) << mode;
        EXPECT_EQ(r->redone, r->after) << mode;
    }
    EXPECT_EQ(live.after, outline.after);
}

INSTANTIATE_TEST_SUITE_P(Depths, CaptureGesture, ::testing::Values(8, 16));

}  // namespace
