/*
 * Tests the zoom loupe, the tool that opens the text editor and the automatic mask pen by sending
 * mouse and key events to an engine that has the tool set as its command. The loupe and the text
 * tool act through engine hooks, which a test engine records as strings. The mask pen writes into
 * the mask of the target layer and is judged by mask pixels and by undo.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/pinsel/actions/tools/cmd_auto_mask_pen.h"
#include "engine/pinsel/actions/tools/cmd_zoom.h"
#include "engine/pinsel/pen/form_pen.h"
#include "tests/engine/pinsel/actions/action_support.h"

using namespace actiontest;

namespace {

// Keeps every zoom hook call as "kind x0,y0 x1,y1" and every text-editor call.
struct ZoomEngine : TestEngine {
    std::vector<std::string> calls;
    // The kind depends on the gesture: 1 for a plain click, 2 with shift or the right button, 3
    // for a left drag. The two points are those of press and release.
    void zoom(int32_t kind, const TmpPoint& a, const TmpPoint& b) override {
        char t[64];
        // %g prints whole coordinates without decimals, so the expected strings can be written as
        // "1 5,5 5,5".
        std::snprintf(t, sizeof t, "%d %g,%g %g,%g", kind, double(a.x), double(a.y), double(b.x),
                      double(b.y));
        calls.emplace_back(t);
    }
    void openTextEditor(DocImageState*, const TmpPoint& p, int32_t a, int32_t b) override {
        // Keeps x and the sum of the two integers, which is enough to recognise the call.
        calls.push_back("text " + std::to_string(int(p.x)) + " " + std::to_string(a + b));
    }
};

TEST(SpecialTools, LoupeZoomsByClickDragAndRightButton) {
    struct Case {
        const char* name;
        // Run on a new engine for each case, so modifiers set in one case do not reach the next.
        std::function<void(Engine&)> events;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases{
        {"click",
         [](Engine& e) {
             e.buttonDown(nullptr, 5, 5, 0xFFFF, 0, -1);
             e.buttonUp(nullptr, 5, 5, 0xFFFF, 0, -1);
         },
         {"1 5,5 5,5"}},
        {"shift click",
         [](Engine& e) {
             e.modifiers = modShift;
             e.buttonDown(nullptr, 5, 5, 0xFFFF, 0, -1);
             e.buttonUp(nullptr, 5, 5, 0xFFFF, 0, -1);
         },
         {"2 5,5 5,5"}},
        {"drag",
         [](Engine& e) {
             e.buttonDown(nullptr, 5, 5, 0xFFFF, 0, -1);
             e.mouseMove(nullptr, 20, 15, 0xFFFF, 0, -1);
             e.buttonUp(nullptr, 20, 15, 0xFFFF, 0, -1);
         },
         {"3 5,5 20,15"}},
        {"drag back to the start",
         [](Engine& e) {
             e.buttonDown(nullptr, 5, 5, 0xFFFF, 0, -1);
             e.mouseMove(nullptr, 20, 15, 0xFFFF, 0, -1);
             // Press and release points decide, not the path between them: ending at the start
             // counts as a click.
             e.mouseMove(nullptr, 5, 5, 0xFFFF, 0, -1);
             e.buttonUp(nullptr, 5, 5, 0xFFFF, 0, -1);
         },
         {"1 5,5 5,5"}},
        {"right drag",
         [](Engine& e) {
             e.rightButtonDown(nullptr, 5, 5, 0xFFFF, 0, -1);
             e.mouseMove(nullptr, 20, 15, 0xFFFF, 0, -1);
             e.rightButtonUp(nullptr, 20, 15, 0xFFFF, 0, -1);
         },
         {"2 5,5 20,15"}},
        {"double click",
         [](Engine& e) {
             e.buttonDown(nullptr, 5, 5, 0xFFFF, 0, -1);
             // Comes without a button release in between. Two zooms are expected, and the tool
             // must not remain pressed afterwards.
             e.doubleClick(nullptr, 5, 5, 0xFFFF, 0, -1);
         },
         {"1 5,5 5,5", "1 5,5 5,5"}},
    };
    for (const Case& c : cases) {
        Doc doc(32, 32);
        CmdZoom loupe;
        ZoomEngine e;
        doc.aim(e);
        e.setCommand(&loupe, 0);
        c.events(e);
        EXPECT_EQ(e.calls, c.want) << c.name;
        // A press that stayed set would make the next mouse move look like part of a drag.
        EXPECT_FALSE(loupe.pressed) << c.name;
        e.setCommand(nullptr, 0);
    }
}

TEST(SpecialTools, LoupeCursorFollowsShiftAndTheTextToolHandsOverTheClick) {
    Doc doc(32, 32);
    CmdZoom loupe;
    ZoomEngine e;
    doc.aim(e);
    e.setCommand(&loupe, 0);
    // The modifier is set before the key event, because the tool chooses its cursor when the event
    // arrives: 8 with shift, 7 without.
    e.modifiers = modShift;
    e.keyDown(nullptr, 16, 1);
    EXPECT_EQ(e.cursorSlots[slotCommand], 8);
    e.modifiers = 0;
    e.keyUp(nullptr, 16, 1);
    EXPECT_EQ(e.cursorSlots[slotCommand], 7);
    CmdMoveSelection text;
    e.setCommand(&text, 0);
    e.buttonDown(nullptr, 9, 4, 0xFFFF, 0, -1);
    EXPECT_EQ(e.calls, (std::vector<std::string>{"text 9 0"}));
    // The text tool is declared after the engine and is destroyed before it, so the engine has to
    // let go of the pointer first.
    e.setCommand(nullptr, 0);
}

TEST(SpecialTools, AutoMaskPenNeedsAMaskAndPaintsItPlainlyWithShift) {
    EnvScope scope;
    Doc doc(64, 64);
    FormPen pen(4.0f);
    CmdAutoMaskPen tool;
    tool.pen = &pen;
    TestEngine e;
    doc.aim(e);
    e.setCommand(&tool, 0);
    // Pressed twice to show that the refusal is repeated: one message per press, and no mask is
    // created on the way.
    for (int i = 0; i < 2; ++i) {
        e.buttonDown(nullptr, 20, 20, 0xFFFF, 0, -1);
        e.buttonUp(nullptr, 20, 20, 0xFFFF, 0, -1);
    }
    EXPECT_EQ(scope.env.shown.size(), 2u);
    EXPECT_EQ(doc.layer->mask, nullptr);

    doc.layer->newMask(0xFFFF, 8);
    // Later checks compare with this value instead of a constant, so they do not depend on how the
    // mask stores full coverage.
    const uint16_t before = doc.layer->mask->getPixel({20, 20});
    e.modifiers = modShift;
    e.buttonDown(nullptr, 20, 20, 0xFFFF, 0, -1);  // plain, left: masked out under the tip
    e.buttonUp(nullptr, 20, 20, 0xFFFF, 0, -1);
    EXPECT_LT(doc.layer->mask->getPixel({20, 20}), before);
    // A pixel far from the tip, to show that the stroke stays local.
    EXPECT_EQ(doc.layer->mask->getPixel({40, 40}), before);
    e.rightButtonDown(nullptr, 20, 20, 0xFFFF, 0, -1);  // plain, right: shown again
    e.rightButtonUp(nullptr, 20, 20, 0xFFFF, 0, -1);
    EXPECT_EQ(doc.layer->mask->getPixel({20, 20}), before);
    // One step for each of the two strokes; the refused presses at the start added none.
    ASSERT_EQ(e.committed.size(), 2u);
    // Undoing the right-button stroke first must bring back the masked state, before the older
    // step restores the full mask.
    e.committed[1]->apply(true);
    EXPECT_LT(doc.layer->mask->getPixel({20, 20}), before) << "the reveal undone";
    e.committed[0]->apply(true);
    EXPECT_EQ(doc.layer->mask->getPixel({20, 20}), before);
    e.setCommand(nullptr, 0);
}

TEST(SpecialTools, AutoMaskPenMasksOutOnlyTheSimilarColourUnderTheTip) {
    EnvScope scope;
    Doc doc(64, 64, FColor16(0x1000, 0x1000, 0x1000, 0xFFFF));
    // The colour changes at column 20. The press at column 18 has the dark colour under its
    // centre, while the tip is meant to reach across the border.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 20; x < 64; ++x)
            doc.layer->setColor({x, y}, PixVec(FColor16(0xF000, 0xF000, 0xF000, 0xFFFF)), false);
    doc.layer->newMask(0xFFFF, 8);
    FormPen pen(6.0f);
    CmdAutoMaskPen tool;
    tool.pen = &pen;
    TestEngine e;
    doc.aim(e);
    e.setCommand(&tool, 0);
    e.buttonDown(nullptr, 18, 30, 0xFFFF, 0, -1);
    e.buttonUp(nullptr, 18, 30, 0xFFFF, 0, -1);
    // Column 17 shares the colour at the centre of the tip. The limit is loose, more than half
    // masked out, so the exact strength of the pen does not matter.
    EXPECT_LT(doc.layer->mask->getPixel({17, 30}), 0x8000) << "similar colour: masked out";
    // Column 21 is 3 pixels from the centre but has the bright colour, so its mask value must keep
    // the full high byte.
    EXPECT_EQ(doc.layer->mask->getPixel({21, 30}) >> 8, 0xFF) << "the other colour stays";
    e.setCommand(nullptr, 0);
}

}  // namespace
