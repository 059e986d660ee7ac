/*
 * Takes a dialog command from its stored settings to the recorded macro step. Dialogs register a
 * runner under their template id, and the workers look it up there when a dialog has to be shown.
 * Settings are layered in order: the stored block, then the caller's block, then what the user
 * confirms, each overriding the one before. A step that fails ends the sequence with its answer,
 * before the action runs.
 */
#include "ui/view/commands/dialog_worker.h"

#include <QStatusBar>
#include <algorithm>
#include <map>
#include <vector>

#include "app/env/dialog_data.h"
#include "books/shell/book_shell.h"
#include "document/commands/command_answer.h"
#include "document/doc_host.h"
#include "ui/view/zud_view.h"

namespace {

// A local static exists from its first use, so runners can be registered during static
// initialisation, whatever the order of the source files.
std::map<int32_t, ViewDialogRunner>& viewDialogRunners() {
    static std::map<int32_t, ViewDialogRunner> runners;
    return runners;
}

}  // namespace

void setViewDialogRunner(int32_t templateId, ViewDialogRunner runner) {
    // Empty runners are never stored, so finding an entry is enough to know that it can be called.
    if (runner)
        viewDialogRunners()[templateId] = std::move(runner);
    else
        viewDialogRunners().erase(templateId);
}

bool hasViewDialogRunner(int32_t templateId) {
    return viewDialogRunners().contains(templateId);
}

ViewWaitCursor::ViewWaitCursor(CZudView& view) {
    if (QWidget* frame = view.window())
        if (auto* bar = frame->findChild<QStatusBar*>()) bar->repaint();
    bookShell().showWaitCursor(true);
}

ViewWaitCursor::~ViewWaitCursor() {
    bookShell().showWaitCursor(false);
}

// Without a dialog store the parameters keep the values they came with.
void restoreViewDialogSettings(DialogParams& params, int32_t templateId) {
    if (DialogDataList* stored = docHost().dialogData ? docHost().dialogData() : nullptr)
        stored->loadDialogData(params, templateId);
}

bool showViewDialog(CZudView& view, int32_t templateId, DialogParams& params) {
    auto runner = viewDialogRunners().find(templateId);
    return runner != viewDialogRunners().end() && runner->second(view, params);
}

int prepareViewDialog(CZudView& view, const ViewWorkerCall& call, int32_t templateId,
                      DialogParams& params) {
    restoreViewDialogSettings(params, templateId);
    return runViewDialogSteps(view, call, templateId, params);
}

int runViewDialogSteps(CZudView& view, const ViewWorkerCall& call, int32_t templateId,
                       DialogParams& params) {
    DialogDataList* stored = docHost().dialogData ? docHost().dialogData() : nullptr;
    // An empty block means none was given and leaves the restored settings alone.
    if (!call.block.empty() && !params.loadParams(call.block)) return kCommandNotApplicable;
    // A run without the dialog ends here, so playback does not replace the settings remembered
    // from the last confirmed use.
    if (!call.showDialog) return kCommandDone;
    auto runner = viewDialogRunners().find(templateId);
    if (runner == viewDialogRunners().end()) return kCommandNotApplicable;
    if (!runner->second(view, params)) return kCommandCancelled;
    if (stored) stored->storeDialogData(params, templateId);
    // The sizes must match exactly: a 12-byte block is left untouched when the parameters need 16.
    if (call.store && call.block.size() == static_cast<size_t>(params.paramSize()))
        params.saveParams(call.block);
    return kCommandDone;
}

void recordViewDialogStep(CZudView& view, uint32_t commandId, const DialogParams& params) {
    // A negative size would turn into a huge count when cast to size_t, so it is raised to 0
    // first.
    std::vector<uint8_t> block(static_cast<size_t>(std::max(params.paramSize(), 0)));
    // If saving fails, the step is still recorded, with an empty block instead of a half-written
    // one.
    if (!params.saveParams(block)) block.clear();
    view.recordMacroStep(commandId, block);
}

// The parameter pointer must be set, since it is dereferenced unchecked; an empty test counts as
// passed and an empty action is skipped.
int runViewDialogWorker(CZudView& view, const ViewWorkerCall& call, const ViewDialogWork& work) {
    if (work.applies && !work.applies(view)) return kCommandNotApplicable;
    const int prepared = prepareViewDialog(view, call, work.templateId, *work.params);
    if (prepared != kCommandDone) return prepared;
    {
        ViewWaitCursor wait(view);
        if (work.run) work.run(view);
    }
    // Saved after the action, so changes it makes to the parameters are part of the recorded step.
    recordViewDialogStep(view, work.commandId, *work.params);
    return kCommandDone;
}
