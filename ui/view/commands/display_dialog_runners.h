#pragma once
// The dialogs the Arrange and View menus run, as runners the dialogs install (each answers true
// on OK, having written the settings). A command whose dialog is not installed is greyed; its
// worker still runs without the dialog from a recorded block. Also the steps every dialog worker
// of these menus shares.

#include <algorithm>
#include <functional>
#include <vector>

#include "ui/view/commands/view_command_table.h"

class CArrangeRotDlgParams;
class CArrangeZoonDlgParams;
class CShowGlidDlgParams;
class CZoomCustomDlgParams;
class DialogParams;

struct DisplayDialogRunners {
    std::function<bool(CZudView&, CArrangeRotDlgParams&)> rotate;
    std::function<bool(CZudView&, CArrangeZoonDlgParams&)> scale;
    std::function<bool(CZudView&, CShowGlidDlgParams&)> grid;
    std::function<bool(CZudView&, CZoomCustomDlgParams&)> customZoom;
};
DisplayDialogRunners& displayDialogRunners();

// Starts the settings from the dialog's last confirmed block in the dialog-data store.
void restoreDialogSettings(DialogParams& params, int32_t dialogId);

// Loads the call's block (when given) and runs the dialog (when asked). kCommandDone to go on;
// kCommandNotApplicable for a refused block or a dialog that is not installed;
// kCommandCancelled when the user cancelled. After OK the settings are remembered for the next
// use and, with the store flag, written into a block of the dialog's size.
int runDisplayDialogSteps(CZudView& view, DialogParams& params, int32_t dialogId,
                          const std::function<bool()>& runDialog, const ViewWorkerCall& call);

// The settings as their block, for the recorder.
std::vector<uint8_t> dialogBlockOf(const DialogParams& params);
