/*
 * Carries out Fill and Draw border from their dialogs' settings. Each worker describes its command
 * in a ViewDialogWork and leaves the block and the dialog to runViewDialogWorker, which is given
 * the run step. That step puts the settings into a compositor, makes it the engine's
 * defaultCompose and then starts the action. The order matters, because the action paints through
 * the current compositor.
 */
#include "ui/view/commands/fill_workers.h"

#include "app/dialog_params/edit_draw_edge_dlg_params.h"
#include "app/dialog_params/edit_paint_dlg_params.h"
#include "books/pinsel/uzud_pinsel.h"
#include "engine/pinsel/actions/aid_edit.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/actions/availability.h"
#include "engine/pinsel/compose_bitmap.h"
#include "ui/view/commands/dialog_worker.h"
#include "ui/view/commands/edit_worker_support.h"
#include "ui/view/commands/fill_compositor.h"
#include "ui/view/zud_view.h"

namespace JP = JQ::Pinsel;

bool canFillCommand(CZudView& view) {
    return JP::canFillTarget(commandEngine(view));
}

int fillWorker(CZudView& view, const ViewWorkerCall& call) {
    EditPaintDlgParams params;
    ViewDialogWork work;
    work.commandId = kFillCommandId;
    work.templateId = EditPaintDlgParams::kTemplateId;
    work.params = &params;
    work.applies = canFillCommand;
    // params is captured by reference, so the step may run only while this function is on the
    // stack.
    work.run = [&params](CZudView& v) {
        UZudPinsel& engine = commandEngine(v);
        JP::ComposeBitmap& compose = engineFillCompose(engine);
        applyFillSettings(compose, {.colour = params.colour,
                                    .opacity = params.opacity,
                                    .blend = params.blend,
                                    .protect = params.protect != 0});
        // A border drawn earlier leaves its own compositor current, so each fill has to put this
        // one back.
        engine.defaultCompose = &compose;
        runCommandAid(v, new JP::AidFill(v.getDocState()));
    };
    return runViewDialogWorker(view, call, work);
}

BorderSplit borderSplit(int32_t width, int32_t position) {
    switch (position) {
        case 1:
            return {0, width};
        case 2:
            return {width, 0};
        default:
            // Subtracting instead of halving twice keeps the odd pixel: width 5 gives 2 outside
            // and 3 inside. Positions other than 1 and 2 also end here.
            return {width / 2, width - width / 2};
    }
}

int drawBorderWorker(CZudView& view, const ViewWorkerCall& call) {
    EditDrawEdgeDlgParams params;
    ViewDialogWork work;
    work.commandId = kDrawBorderCommandId;
    work.templateId = EditDrawEdgeDlgParams::kTemplateId;
    work.params = &params;
    work.applies = [](CZudView& v) { return JP::canSelectionOp(commandEngine(v)); };
    work.run = [&params](CZudView& v) {
        UZudPinsel& engine = commandEngine(v);
        JP::ComposeBitmap& compose = borderFillCompose();
        applyFillSettings(compose, {.colour = params.colour,
                                    .opacity = params.opacity,
                                    .blend = params.blend,
                                    .protect = params.protect != 0});
        // The pointer stays in the engine after the action, which is why the border's compositor
        // is a static and not a local.
        engine.defaultCompose = &compose;
        const BorderSplit split = borderSplit(params.width, params.position);
        runCommandAid(v, new JP::AidSelectionBorderFill(v.getDocState(), 0, false, split.outside,
                                                        split.inside));
    };
    return runViewDialogWorker(view, call, work);
}
