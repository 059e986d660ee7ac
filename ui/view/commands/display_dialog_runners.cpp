/*
 * Runs a settings dialog's shared steps for the Arrange and View workers: load the recorded block,
 * show the dialog, then remember and hand back what was confirmed.
 */
#include "ui/view/commands/display_dialog_runners.h"

#include <vector>

#include "app/env/dialog_data.h"
#include "document/commands/command_answer.h"
#include "document/doc_host.h"

DisplayDialogRunners& displayDialogRunners() {
    static DisplayDialogRunners runners;
    return runners;
}

void restoreDialogSettings(DialogParams& params, int32_t dialogId) {
    if (auto* store = docHost().dialogData ? docHost().dialogData() : nullptr)
        store->loadDialogData(params, dialogId);
}

int runDisplayDialogSteps(CZudView&, DialogParams& params, int32_t dialogId,
                          const std::function<bool()>& runDialog, const ViewWorkerCall& call) {
    // An empty block leaves params as the caller prepared them, so settings restored beforehand
    // are what the dialog opens with.
    if (!call.block.empty() && !params.loadParams(call.block)) return kCommandNotApplicable;
    if (!call.showDialog) return kCommandDone;
    if (!runDialog) return kCommandNotApplicable;
    if (!runDialog()) return kCommandCancelled;
    if (auto* store = docHost().dialogData ? docHost().dialogData() : nullptr)
        store->storeDialogData(params, dialogId);
    // A buffer of any other size stays untouched, and the answer is still kCommandDone.
    if (call.store && call.block.size() == static_cast<size_t>(params.paramSize()))
        params.saveParams(call.block);
    return kCommandDone;
}

std::vector<uint8_t> dialogBlockOf(const DialogParams& params) {
    // A negative size counts as 0, which gives an empty block.
    std::vector<uint8_t> block(static_cast<size_t>(std::max(0, params.paramSize())));
    if (!block.empty() && !params.saveParams(block)) block.clear();
    return block;
}
