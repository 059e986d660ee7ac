// The display rows and workers.
#include "ui/view/commands/display_commands.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <array>

#include "app/dialog_params/show_glid_dlg_params.h"
#include "document/commands/command_answer.h"
#include "document/zud_doc_image_state.h"
#include "ui/view/commands/dialog_worker.h"
#include "ui/view/commands/plate_commands.h"
#include "ui/view/zud_view.h"

namespace {

// Climbs the parent chain because the view may sit several widgets deep inside its frame; null
// when no parent is an MDI subwindow.
QMdiSubWindow* displayChildFrame(CZudView& view) {
    for (QWidget* w = view.parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) return frame;
    return nullptr;
}

// A maximised or minimised frame has its size set by its state, so it is not fitted. The check for
// the area also covers fitChildWindow, which reads the area's viewport.
bool childFrameRestored(CZudView& view) {
    QMdiSubWindow* frame = displayChildFrame(view);
    return frame && frame->mdiArea() && !frame->isMaximized() && !frame->isMinimized();
}

int fitChildWindow(CZudView& view, const ViewWorkerCall&) {
    if (!childFrameRestored(view)) return kCommandNotApplicable;
    QMdiSubWindow* frame = displayChildFrame(view);
    const ViewRect image =
        view.docRectToClient({0, 0, view.imageWidth(), view.imageHeight()}, true);
    // The frame's decoration: everything of the frame that is not the view (borders, caption,
    // the rulers when shown).
    const int32_t wantedWidth = image.right - image.left + (frame->width() - view.width());
    // The decoration is the frame's size less the view's: a frame 420 high around a view of 380
    // adds 40, so an image 300 high asks for 340.
    const int32_t wantedHeight = image.bottom - image.top + (frame->height() - view.height());
    const QSize room = frame->mdiArea()->viewport()->size();
    // The room is taken 2 pixels smaller than the viewport on each axis, so a viewport 800 wide
    // offers 798.
    const DisplayFrameRect r = fitChildFrameRect(frame->x(), frame->y(), wantedWidth, wantedHeight,
                                                 room.width() - 2, room.height() - 2);
    frame->setGeometry(r.x, r.y, r.width, r.height);
    frame->update();
    return kCommandDone;
}

// Gives null both when the view has no state and when the state is of another class; quick mask is
// then unavailable.
ZudDocImageState* displayDocState(CZudView& view) {
    return dynamic_cast<ZudDocImageState*>(view.getDocState());
}

int toggleQuickMask(CZudView& view, const ViewWorkerCall&) {
    ZudDocImageState* state = displayDocState(view);
    if (!state) return kCommandNotApplicable;
    state->setQuickMask(!state->isQuickMask());
    return kCommandDone;
}

// Settles the settings first, applies them to the view's cache object, then refreshes and records.
// A cancelled dialog or refused block returns before any setter runs.
int showGrid(CZudView& view, const ViewWorkerCall& call) {
    CShowGlidDlgParams params;
    restoreViewDialogSettings(params, kShowGlidDialogId);
    // The grid as this view shows it takes the place of the stored settings, which may come from
    // another view. A given block skips this, as runViewDialogSteps loads it over the restored
    // values.
    if (call.block.empty()) {
        params.stepX = view.cache.gridStepX();
        params.stepY = view.cache.gridStepY();
        params.shown = view.cache.gridShown() ? 1 : 0;
        params.snap = view.cache.snap() ? 1 : 0;
    }
    const int steps = runViewDialogSteps(view, call, kShowGlidDialogId, params);
    if (steps != kCommandDone) return steps;
    // A dialog may hand back a step the snapping cannot divide by.
    if (!params.valid()) return kCommandNotApplicable;
    // The setters refuse a step below 1 one by one, so the check above has to come first to keep
    // the four settings from being applied in part.
    view.cache.setGridStepX(params.stepX);
    view.cache.setGridStepY(params.stepY);
    view.cache.setGridShown(params.shown != 0);
    view.cache.setSnap(params.snap != 0);
    // Called once after all four setters, so the view reacts to the complete new state.
    view.displaySettingsChanged();
    recordViewDialogStep(view, 33219, params);
    return kCommandDone;
}

// The getter and setter are template arguments, so the lambdas capture nothing and one body serves
// each on/off setting. The worker writes the opposite of the current value and then tells the
// view.
template <bool (CCacheView::*Get)() const, bool (CCacheView::*Set)(bool)>
ViewCommandRow displayToggle(uint32_t id, int32_t code) {
    return {id, code, nullptr, [](CZudView& v) { return (v.cache.*Get)() ? 1 : 0; },
            [](CZudView& v, const ViewWorkerCall&) {
                (v.cache.*Set)(!(v.cache.*Get)());
                v.displaySettingsChanged();
                return kCommandDone;
            }};
}

// Works on a copy of the row and fills in the enabling test that displayToggle leaves null.
template <bool (*Applies)(CZudView&)>
ViewCommandRow greyedWhere(ViewCommandRow row) {
    row.enabled = Applies;
    return row;
}

// Built once and kept, as displayCommandRows hands out a span over it.
const std::array<ViewCommandRow, 6>& displayRows() {
    static const std::array<ViewCommandRow, 6> rows = {{
        displayToggle<&CCacheView::selectionOutline, &CCacheView::setSelectionOutline>(33215, 306),
        {33219, 311, [](CZudView&) { return hasViewDialogRunner(kShowGlidDialogId); }, nullptr,
         showGrid, false},
        displayToggle<&CCacheView::snap, &CCacheView::setSnap>(33220, 312),
        // The warning marks colours of an RGB picture; a grey or CMYK one shows none.
        greyedWhere<viewShowsCmykSimulation>(
            displayToggle<&CCacheView::gamutWarning, &CCacheView::setGamutWarning>(35058, 319)),
        {33123, 230, [](CZudView& v) { return displayDocState(v) != nullptr; },
         [](CZudView& v) {
             // Without a suitable document state the row shows as unchecked.
             const ZudDocImageState* s = displayDocState(v);
             return s && s->isQuickMask() ? 1 : 0;
         },
         toggleQuickMask},
        {33802, 905, childFrameRestored, nullptr, fitChildWindow},
    }};
    return rows;
}

}  // namespace

// The size is limited first and the position is judged with the limited size. In a room of 798 x
// 598, a wish of 500 x 300 at (50, 50) ends at (550, 350) and stays in place.
DisplayFrameRect fitChildFrameRect(int32_t x, int32_t y, int32_t wantedWidth, int32_t wantedHeight,
                                   int32_t roomRight, int32_t roomBottom) {
    const int32_t width = std::min(roomRight, wantedWidth);
    const int32_t height = std::min(roomBottom, wantedHeight);
    // One axis running over is enough to centre both. A wish of 1000 x 300 at (50, 50) in the same
    // room is cut to 798 wide, ends at 848, and moves to (0, 149).
    if (x + width <= roomRight && y + height <= roomBottom) return {x, y, width, height};
    return {(roomRight - width) / 2, (roomBottom - height) / 2, width, height};
}

std::span<const ViewCommandRow> displayCommandRows() {
    return displayRows();
}
