/*
 * Strips a matte from floating selections: the dialog's mode picks one of two action classes with
 * its settings, and the action runs on the view's engine. mattingWorker describes the command in a
 * ViewDialogWork and leaves the call's flags to runViewDialogWorker. Its run step has
 * makeMattingAid build the action from the settings. Floats are tested twice, once for the command
 * to apply and once more before the action is built.
 */
#include "ui/view/commands/select_matting.h"

#include "app/dialog_params/select_mat_dlg_params.h"
#include "books/pinsel/uzud_pinsel.h"
#include "engine/pinsel/actions/aid_matte.h"
#include "engine/pinsel/actions/availability.h"
#include "ui/view/commands/dialog_worker.h"
#include "ui/view/commands/edit_worker_support.h"
#include "ui/view/zud_view.h"

namespace JP = JQ::Pinsel;

namespace {

constexpr int32_t kMatteEdgeWidth = 5;

}  // namespace

std::unique_ptr<JP::Aid> makeMattingAid(DocImageState* state, const SelectMatDlgParams& params) {
    using Mat = JP::AidFloatRemoveMat;
    switch (params.mode) {
        case 0:
            return std::make_unique<JP::AidFloatRemoveMatWhite>(state, Mat::semiTransparent,
                                                                kMatteEdgeWidth);
        case 1:
            return std::make_unique<JP::AidFloatRemoveMatBlack>(state, Mat::semiTransparent,
                                                                kMatteEdgeWidth);
        // Every mode except 0 and 1 ends here. It takes the black class again, but on the inner
        // band: with params.width 3 the action gets 3, not kMatteEdgeWidth.
        default:
            return std::make_unique<JP::AidFloatRemoveMatBlack>(state, Mat::innerBand,
                                                                params.width);
    }
}

int mattingWorker(CZudView& view, const ViewWorkerCall& call) {
    SelectMatDlgParams params;
    // Both work and its lambda refer to the local params, so the dialog and the run must be over
    // before this function returns.
    ViewDialogWork work{.commandId = 33515,
                        .templateId = SelectMatDlgParams::kTemplateId,
                        .params = &params,
                        .applies = [](CZudView& v) { return JP::hasFloats(commandEngine(v)); },
                        .run =
                            [&params](CZudView& v) {
                                // the dialog may have let the floats go meanwhile
                                if (JP::hasFloats(commandEngine(v)))
                                    runCommandAid(
                                        v, makeMattingAid(v.getDocState(), params).release());
                            }};
    return runViewDialogWorker(view, call, work);
}
