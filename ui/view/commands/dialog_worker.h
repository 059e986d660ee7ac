#pragma once
// What every dialog command of the view shares: the runners that show the dialogs (registered by
// the dialogs themselves; a command whose runner is missing stays greyed), the wait cursor with
// its immediate status-bar repaint, and the dialog worker's steps from the test to the recorded
// step.

#include <cstdint>
#include <functional>
#include <span>

#include "ui/view/commands/view_command_table.h"

class DialogParams;

// Runs the dialog of a template id modally over its parameter block; true for OK.
using ViewDialogRunner = std::function<bool(CZudView& view, DialogParams& params)>;
// An empty runner removes the template's.
void setViewDialogRunner(int32_t templateId, ViewDialogRunner runner);
bool hasViewDialogRunner(int32_t templateId);

// While alive: the wait cursor, the main frame's status bar repainted at once beforehand so that
// it does not show stale text through a long action.
class ViewWaitCursor {
  public:
    explicit ViewWaitCursor(CZudView& view);
    ~ViewWaitCursor();
    ViewWaitCursor(const ViewWaitCursor&) = delete;
    ViewWaitCursor& operator=(const ViewWaitCursor&) = delete;
};

struct ViewDialogWork {
    uint32_t commandId = 0;  // the id recorded with the block
    int32_t templateId = 0;  // the dialog, and the key of its stored block
    DialogParams* params = nullptr;
    std::function<bool(CZudView&)> applies;  // step 1
    std::function<void(CZudView&)> run;      // step 6, with the wait cursor on
};

// 1 test (else not applicable); 2 the block stored at the last confirmed use; 3 the given block
// (refused or out of range: not applicable, nothing runs); 4 the dialog when asked for (anything
// but OK: cancelled; after OK the settings are remembered and, with the store flag, written back
// into a block of the dialog's size); 5 wait cursor; 6 the action; 7 the recorded step with the
// dialog's block; 8 done.
int runViewDialogWorker(CZudView& view, const ViewWorkerCall& call, const ViewDialogWork& work);

// Steps 2 to 4 alone, for workers whose action is not a single run: kCommandDone to go on.
int prepareViewDialog(CZudView& view, const ViewWorkerCall& call, int32_t templateId,
                      DialogParams& params);
// Step 2 alone: the settings from the block stored at the last confirmed use.
void restoreViewDialogSettings(DialogParams& params, int32_t templateId);
// Steps 3 and 4 alone, for workers that fill the settings from the document between steps 2
// and 3.
int runViewDialogSteps(CZudView& view, const ViewWorkerCall& call, int32_t templateId,
                       DialogParams& params);
// The registered dialog alone, nothing stored; false when cancelled or when none is registered.
bool showViewDialog(CZudView& view, int32_t templateId, DialogParams& params);
// Step 7 alone.
void recordViewDialogStep(CZudView& view, uint32_t commandId, const DialogParams& params);
