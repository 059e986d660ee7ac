// The Arrange menu's rows and workers.
#include "ui/view/commands/arrange_commands.h"

#include <QApplication>
#include <array>
#include <memory>

#include "app/dialog_params/arrange_rot_dlg_params.h"
#include "app/dialog_params/arrange_zoon_dlg_params.h"
#include "app/prefs/zud_regist.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/shell/doc_image_state.h"
#include "document/commands/command_answer.h"
#include "document/cw_tmp_pinsel.h"
#include "engine/pinsel/actions/aid_modify.h"
#include "engine/pinsel/actions/aid_modify_handles.h"
#include "engine/pinsel/actions/availability.h"
#include "ui/frame/frame_status_bar.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/commands/dialog_worker.h"
#include "ui/view/zud_view.h"

namespace {

using namespace JQ::Pinsel;

// The status bar repaints at once, and the wait cursor shows until the worker returns.
class ArrangeWaitCursor {
  public:
    // The cast gives null when the view's window is not the main frame, and the repaint is then
    // skipped while the cursor is still set. The repaint comes first, since a long action would
    // otherwise hold back the pending paint of the bar.
    explicit ArrangeWaitCursor(CZudView& view) {
        if (auto* frame = dynamic_cast<CZudMainFrame*>(view.window())) frame->statusBar().repaint();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Qt keeps override cursors on a stack, so this pop must match the one push of the
    // constructor, also on an early return.
    ~ArrangeWaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would pop the cursor stack a second time for a single push.
    ArrangeWaitCursor(const ArrangeWaitCursor&) = delete;
    ArrangeWaitCursor& operator=(const ArrangeWaitCursor&) = delete;
};

bool arrangeCanModify(CZudView& view) {
    return canTransform(view.getPinsel());
}

// In path mode the current path must have points chosen; otherwise as arrangeCanModify.
bool arrangePathTest(CZudView& view) {
    // A missing drafter counts as having no path, so the test can run before one exists.
    UZudPinsel& engine = view.getPinsel();
    if (engine.isPathMode()) return engine.drafter && drafterHasPath(*engine.drafter);
    return canTransform(engine);
}

constexpr int32_t kArrangePathTool = 2616;

// With no current record the answer is false, and scaleByFactor then measures the selection
// instead of starting from 100 x 100.
bool arrangePathToolCurrent() {
    const JQ::DataCmdParaBase* tool = getCommandPanel().currentRecord();
    return tool && tool->toolId == kArrangePathTool;
}

// 0 smooths when the preference "stretchCorrect" is on, 1 does not.
int32_t arrangeInterpolation() {
    return getRegist().stretchCorrect ? 0 : 1;
}

// A one-shot or interactive action made by make, run after the test.
template <typename Make>
int runArrangeAid(CZudView& view, bool (*test)(CZudView&), bool wait, Make make) {
    // The worker repeats the test its row uses for enabling, so a call that does not come through
    // the menu is refused before an action is created.
    if (!test(view)) return kCommandNotApplicable;
    // Held by pointer because the cursor is optional yet must outlive the if below: it is restored
    // when the function returns, after runAid.
    std::unique_ptr<ArrangeWaitCursor> cursor;
    if (wait) cursor = std::make_unique<ArrangeWaitCursor>(view);
    UZudPinsel& engine = view.getPinsel();
    engine.runAid(make(view.getDocState()), 0);
    return kCommandDone;
}

// Runs the path test, then the shared dialog steps, then the action, and records the step last.
// Cancelled or refused settings return early with that answer, so the image stays as it was and no
// step is recorded.
int rotateByAngle(CZudView& view, const ViewWorkerCall& call) {
    if (!arrangePathTest(view)) return kCommandNotApplicable;
    CArrangeRotDlgParams params;
    const int steps = prepareViewDialog(view, call, kArrangeRotDialogId, params);
    if (steps != kCommandDone) return steps;
    {
        // The block starts after the dialog has closed, so the wait cursor never covers the
        // dialog, and it ends before the step is recorded.
        ArrangeWaitCursor cursor(view);
        view.getPinsel().runAid(
            new AidModifyRot(view.getDocState(),
                             arrangeAngleRadians(params.angle, params.direction)),
            0);
    }
    recordViewDialogStep(view, 33307, params);
    return kCommandDone;
}

// Always shows its dialog, also in playback; a given block is neither read nor written.
int scaleByFactor(CZudView& view, const ViewWorkerCall&) {
    if (!arrangePathTest(view)) return kCommandNotApplicable;
    // Read once before the dialog: the starting size, the test for an unchanged size and the
    // factors must all follow the same choice.
    const bool pathTool = arrangePathToolCurrent();
    // These stay in force for the path tool, where they act as percentages: choosing 150 x 50
    // gives the factors 1.5 and 0.5.
    int32_t oldWidth = 100, oldHeight = 100;
    if (!pathTool) {
        BoundRect bounds;
        view.getPinsel().selectionBounds(bounds, true);
        // The edges are inclusive, so right equal to left is still one pixel wide. Refusing
        // anything smaller keeps both old sizes at 1 or more for the division in
        // arrangeScaleFactors.
        if (!bounds.valid() || bounds.right < bounds.left || bounds.bottom < bounds.top)
            return kCommandNotApplicable;
        // An inclusive count: left 10 and right 19 give 10 pixels.
        oldWidth = bounds.right - bounds.left + 1;
        oldHeight = bounds.bottom - bounds.top + 1;
    }
    CArrangeZoonDlgParams params;
    restoreViewDialogSettings(params, kArrangeZoonDialogId);
    // Filled in after the restore so that the present size replaces the one stored at the last
    // use. The resolution is replaced too, but keeps its stored value when there is no document
    // state.
    params.width = oldWidth;
    params.height = oldHeight;
    if (const DocImageState* state = view.getDocState()) params.resolution = state->resolution;
    // Calling prepareViewDialog here would load the stored block again and overwrite the sizes
    // just set.
    const int steps = runViewDialogSteps(view, ViewWorkerCall{}, kArrangeZoonDialogId, params);
    if (steps != kCommandDone) return steps;
    // An unchanged size must stop here, because the added half pixel would still scale it: 100 to
    // 100 gives 100.5 / 100 = 1.005. The path tool has no such offset and goes on, with factors of
    // exactly 1 for 100 x 100.
    if (!pathTool && params.width == oldWidth && params.height == oldHeight) return kCommandDone;
    {
        ArrangeWaitCursor cursor(view);
        const ArrangeScale f =
            arrangeScaleFactors(oldWidth, oldHeight, params.width, params.height, pathTool);
        view.getPinsel().runAid(
            new AidModifyScale(view.getDocState(), f.x, f.y, arrangeInterpolation()), 0);
    }
    recordViewDialogStep(view, 33312, params);
    return kCommandDone;
}

bool arrangeRotateDialogShown(CZudView& view) {
    return hasViewDialogRunner(kArrangeRotDialogId) && arrangePathTest(view);
}

// Without a registered runner scaleByFactor could not get past its dialog step, so the row is
// disabled in that case too.
bool arrangeScaleDialogShown(CZudView& view) {
    return hasViewDialogRunner(kArrangeZoonDialogId) && arrangePathTest(view);
}

// Built on the first call and kept for the life of the program, so the span handed out by
// arrangeCommandRows stays valid. The two flips and the two dialog commands use the path test and
// so also serve a current path; the other rows need canTransform. A row's enabling test and its
// worker's own test should be changed together.
const std::array<ViewCommandRow, 12>& arrangeRows() {
    static const std::array<ViewCommandRow, 12> rows = {{
        {33301, 400, arrangePathTest, nullptr,
         [](CZudView& v, const ViewWorkerCall&) {
             return runArrangeAid(v, arrangePathTest, true, [](DocImageState* s) {
                 return new AidModifyRev(s, false, true);
             });
         }},
        {33302, 401, arrangePathTest, nullptr,
         [](CZudView& v, const ViewWorkerCall&) {
             return runArrangeAid(v, arrangePathTest, true, [](DocImageState* s) {
                 return new AidModifyRev(s, true, false);
             });
         }},
        {33303, 402, arrangeCanModify, nullptr,
         [](CZudView& v, const ViewWorkerCall&) {
             return runArrangeAid(v, arrangeCanModify, true,
                                  [](DocImageState* s) { return new AidModifyRot90(s, 2); });
         }},
        {33304, 403, arrangeCanModify, nullptr,
         [](CZudView& v, const ViewWorkerCall&) {
             return runArrangeAid(v, arrangeCanModify, true,
                                  [](DocImageState* s) { return new AidModifyRot90(s, 1); });
         }},
        {33305, 404, arrangeCanModify, nullptr,
         [](CZudView& v, const ViewWorkerCall&) {
             return runArrangeAid(v, arrangeCanModify, true,
                                  [](DocImageState* s) { return new AidModifyRot90(s, 3); });
         }},
        // The recorder cannot play the free rotation back (its code stops the playback).
        {33306, 405, arrangeCanModify, nullptr,
         [](CZudView& v, const ViewWorkerCall&) {
             return runArrangeAid(v, arrangeCanModify, false,
                                  [](DocImageState* s) { return new AidRotate(s); });
         }},
        {33307, 406, arrangeRotateDialogShown, nullptr, rotateByAngle, false},
        {33308, 407, arrangeCanModify, nullptr,
         [](CZudView& v, const ViewWorkerCall&) {
             return runArrangeAid(v, arrangeCanModify, true, [](DocImageState* s) {
                 // The preference is read when the command runs, not when the table is built, so a
                 // changed setting applies from the next use.
                 return new AidResize(s, arrangeInterpolation());
             });
         }},
        {33309, 408, arrangeCanModify, nullptr,
         [](CZudView& v, const ViewWorkerCall&) {
             return runArrangeAid(v, arrangeCanModify, false,
                                  [](DocImageState* s) { return new AidSlant(s); });
         }},
        {33310, 409, arrangeCanModify, nullptr,
         [](CZudView& v, const ViewWorkerCall&) {
             return runArrangeAid(v, arrangeCanModify, false,
                                  [](DocImageState* s) { return new AidTrapezoid(s); });
         }},
        {33311, 410, arrangeCanModify, nullptr,
         [](CZudView& v, const ViewWorkerCall&) {
             return runArrangeAid(v, arrangeCanModify, false,
                                  [](DocImageState* s) { return new AidTransform(s); });
         }},
        {33312, 411, arrangeScaleDialogShown, nullptr, scaleByFactor, false},
    }};
    return rows;
}

}  // namespace

// A direction other than kClockwise leaves the angle positive. For 90 degrees the product is
// 1.570796, returned as -1.570796 for clockwise.
float arrangeAngleRadians(float degrees, int32_t direction) {
    constexpr long double kRadiansPerDegree = 0.01745328888888889L;
    const float radians = static_cast<float>(static_cast<long double>(degrees) * kRadiansPerDegree);
    return direction == CArrangeRotDlgParams::kClockwise ? -radians : radians;
}

ArrangeScale arrangeScaleFactors(int32_t oldWidth, int32_t oldHeight, int32_t newWidth,
                                 int32_t newHeight, bool pathTool) {
    // Decided before the check on the old sizes, which play no part for the path tool.
    if (pathTool) return {float(newWidth) / 100.0f, float(newHeight) / 100.0f};
    // An old size of zero or less cannot be divided by; the default result leaves both axes at
    // factor 1.
    if (oldWidth <= 0 || oldHeight <= 0) return {};
    // The old size times the factor comes to new + 0.5, so cutting it to an integer gives the new
    // size even if the float is slightly off. From 200 to 100 the factor is 100.5 / 200 = 0.5025,
    // and 200 x 0.5025 = 100.5.
    return {(float(newWidth) + 0.5f) / float(oldWidth),
            (float(newHeight) + 0.5f) / float(oldHeight)};
}

std::span<const ViewCommandRow> arrangeCommandRows() {
    return arrangeRows();
}
