/*
 * Runs the Select menu's commands by building an engine action for each and passing it to
 * runCommandAid. The plain commands share runPlainSelectCommand, which tests, shows the wait
 * cursor and runs. The dialog commands fill a ViewDialogWork, and runViewDialogWorker calls its
 * run step with the settings in params. Grow and Similar also need the magic wand's values, which
 * come through a replaceable source held in one static function object. Workers repeat their
 * command's test, since playback does not ask the update test first.
 */
#include "ui/view/commands/select_workers.h"

#include "app/dialog_params/select_edge_dlg_params.h"
#include "app/dialog_params/select_extend_dlg_params.h"
#include "app/dialog_params/select_shade_off_params.h"
#include "books/pinsel/uzud_pinsel.h"
#include "document/commands/command_answer.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/actions/availability.h"
#include "tools/params/records/selection_blocks.h"
#include "ui/view/commands/dialog_worker.h"
#include "ui/view/commands/edit_worker_support.h"
#include "ui/view/zud_view.h"

namespace JP = JQ::Pinsel;

namespace {

// A function-local static is built on first use, so the source can be installed during start-up
// whatever the initialisation order of other files.
std::function<MagicWandFlood()>& magicWandFloodSource() {
    static std::function<MagicWandFlood()> source;
    return source;
}

// A plain Select command: its test, then the action under the wait cursor.
template <typename Test, typename Make>
int runPlainSelectCommand(CZudView& view, Test test, Make make) {
    // The test comes before the cursor and before make, so a refused command allocates no action
    // and shows no wait cursor.
    if (!test(commandEngine(view))) return kCommandNotApplicable;
    ViewWaitCursor wait(view);
    runCommandAid(view, make(view.getDocState()));
    return kCommandDone;
}

bool selectOpApplies(CZudView& view) {
    return JP::canSelectionOp(commandEngine(view));
}

}  // namespace

// Replaces an earlier source. An empty function takes the source away again, and magicWandFlood
// goes back to a new record's values.
void setMagicWandFloodSource(std::function<MagicWandFlood()> source) {
    magicWandFloodSource() = std::move(source);
}

bool magicWandFloodSourceInstalled() {
    return static_cast<bool>(magicWandFloodSource());
}

// Asks the source on each call, so a changed tolerance counts from the next command on. Without a
// source, a default-built SelStickBlock supplies the values, its rangeExtension becoming the
// member second.
MagicWandFlood magicWandFlood() {
    if (magicWandFloodSource()) return magicWandFloodSource()();
    const JQ::SelStickBlock fresh;
    return {fresh.tolerance, fresh.rangeExtension};
}

int selectAllWorker(CZudView& view) {
    return runPlainSelectCommand(view, JP::canSelectAll, [](DocImageState* s) {
        return new JP::AidSelectionAll(s, 0, false);
    });
}

// Tested with canSelectionOpOrPath, where Invert, Grow and Similar use canSelectionOp.
int deselectWorker(CZudView& view) {
    return runPlainSelectCommand(view, JP::canSelectionOpOrPath, [](DocImageState* s) {
        return new JP::AidSelectionOff(s, 0, false);
    });
}

int invertSelectionWorker(CZudView& view) {
    return runPlainSelectCommand(view, JP::canSelectionOp, [](DocImageState* s) {
        return new JP::AidSelectionRev(s, 0, false);
    });
}

int growSelectionWorker(CZudView& view) {
    // Read once before the test. The lambda may hold wand by reference because
    // runPlainSelectCommand calls it before returning.
    const MagicWandFlood wand = magicWandFlood();
    return runPlainSelectCommand(view, JP::canSelectionOp, [&wand](DocImageState* s) {
        return new JP::AidSelectionFlood(s, 0, false, wand.tolerance, wand.second);
    });
}

int similarColourWorker(CZudView& view) {
    const MagicWandFlood wand = magicWandFlood();
    return runPlainSelectCommand(view, JP::canSelectionOp, [&wand](DocImageState* s) {
        // Of the wand's two values just the tolerance is used here; the last argument is a fixed
        // 4096, where Grow passes wand.second.
        return new JP::AidSelectionNearColor(s, 0, false, wand.tolerance, 4096);
    });
}

int selectionToFloatWorker(CZudView& view) {
    return runPlainSelectCommand(view, JP::canToFloat, [](DocImageState* s) {
        return new JP::AidSelectionToFloat(s, 0, false);
    });
}

int selectionToPiercedFloatWorker(CZudView& view) {
    return runPlainSelectCommand(view, JP::canToFloatAsView, [](DocImageState* s) {
        return new JP::AidSelectionToFloatAsView(s, 0);
    });
}

// The way back from a float: it needs floats to exist, not a selection, hence hasFloats as its
// test.
int floatToSelectionWorker(CZudView& view) {
    return runPlainSelectCommand(view, JP::hasFloats, [](DocImageState* s) {
        return new JP::AidSelectionFromFloat(s, 0, false);
    });
}

int featherWorker(CZudView& view, const ViewWorkerCall& call) {
    SelectShadeOffParams params;
    // The lambda refers to the local params and reads the radius when it runs, so it sees what the
    // dialog left there and not the value at this point. The same holds for the border and extend
    // workers below.
    ViewDialogWork work{.commandId = 33511,
                        .templateId = SelectShadeOffParams::kTemplateId,
                        .params = &params,
                        .applies = selectOpApplies,
                        .run = [&params](CZudView& v) {
                            runCommandAid(v, new JP::AidSelectionOutFocus(v.getDocState(), 0, false,
                                                                          params.radius));
                        }};
    return runViewDialogWorker(view, call, work);
}

int selectionBorderWorker(CZudView& view, const ViewWorkerCall& call) {
    SelectEdgeDlgParams params;
    // A worked case: outer 4 and inner 2 reach AidSelectionBorder as 4 and 3, and inner 0 as 1.
    ViewDialogWork work{.commandId = 33512,
                        .templateId = SelectEdgeDlgParams::kTemplateId,
                        .params = &params,
                        .applies = selectOpApplies,
                        .run = [&params](CZudView& v) {
                            // the engine counts the inner width with the edge pixel itself
                            runCommandAid(
                                v, new JP::AidSelectionBorder(v.getDocState(), 0, false,
                                                              params.outer, params.inner + 1));
                        }};
    return runViewDialogWorker(view, call, work);
}

// One worker for two commands. The shrink flag has to choose the command id, the template and the
// engine's direction together, or a step would be stored under one command and carried out as the
// other. It is captured by value, params by reference.
int extendSelectionWorker(CZudView& view, const ViewWorkerCall& call, bool shrink) {
    SelectExtendDlgParams params;
    ViewDialogWork work{.commandId = shrink ? 33514u : 33513u,
                        .templateId = shrink ? SelectExtendDlgParams::kShrinkTemplateId
                                             : SelectExtendDlgParams::kTemplateId,
                        .params = &params,
                        .applies = selectOpApplies,
                        .run = [&params, shrink](CZudView& v) {
                            runCommandAid(v, new JP::AidSelectionExtend(v.getDocState(), 0, false,
                                                                        params.amount, shrink));
                        }};
    return runViewDialogWorker(view, call, work);
}
