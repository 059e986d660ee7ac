/*
 * Fills the hooks of the document and setup code and the view's runner registry with functions
 * that each build and run one dialog. View dialogs are registered by template id, so one generic
 * runner serves all of them; the two size dialogs and the plug-in folders have hooks of their own.
 * Installing and uninstalling go through the same table, so a new view dialog needs only a row
 * there.
 */
#include "ui/dialogs/form/command_dialogs.h"

#include "app/prefs/zud_regist.h"
#include "document/doc_host.h"
#include "ui/app/zud_app.h"
#include "ui/dialogs/arrange/arrange_rot_dlg.h"
#include "ui/dialogs/arrange/arrange_zoon_dlg.h"
#include "ui/dialogs/arrange/edit_size_dlg.h"
#include "ui/dialogs/arrange/edit_size_dpi_dlg.h"
#include "ui/dialogs/edit/edit_paint_dlgs.h"
#include "ui/dialogs/folders/plugin_path_dlg.h"
#include "ui/dialogs/select/select_amount_dlgs.h"
#include "ui/dialogs/select/select_mat_dlg.h"
#include "ui/dialogs/select/select_new_mask_dlg.h"
#include "ui/dialogs/setup/setup_hooks.h"
#include "ui/dialogs/view/show_glid_dlg.h"
#include "ui/dialogs/view/zoom_custom_dlg.h"
#include "ui/view/commands/dialog_worker.h"
#include "ui/view/zud_view.h"

namespace {

// Null when no main window is hooked up; the dialog then opens without an owner.
QWidget* commandDialogOwner() {
    return docHost().mainWindow ? static_cast<QWidget*>(docHost().mainWindow()) : nullptr;
}

template <class Dialog>
ViewDialogRunner viewRunner() {
    // The cast is unchecked: the block passed in must be of the dialog's own Params type, so a
    // table row that pairs an id with the wrong dialog would read the block as another type.
    return [](CZudView& view, DialogParams& params) {
        return runZudDialogOn<Dialog>(view.window(), static_cast<typename Dialog::Params&>(params));
    };
}

bool runEditSizeDpi(EditSizeDpiParams& params) {
    return runZudDialogOn<CEditSizeDpiDlg>(commandDialogOwner(), params);
}

bool runEditSize(EditSizeParams& params) {
    return runZudDialogOn<CEditSizeDlg>(commandDialogOwner(), params);
}

void runPluginFolders(QWidget* owner) {
    CPluginPath dialog(getRegist(), owner);
    dialog.reload = [] {
        // The application is looked up when OK is pressed, and the rescan is skipped if there is
        // none.
        if (CZudApp* app = zudApp()) app->rescanPlugins();
    };
    dialog.exec();
}

struct ViewRunnerRow {
    int32_t templateId;
    // A plain function that makes the runner, so the table holds only ids and pointers.
    ViewDialogRunner (*make)();
};

const ViewRunnerRow kViewRunnerRows[] = {
    {kArrangeRotDialogId, viewRunner<CArrangeRotDlg>},
    {kArrangeZoonDialogId, viewRunner<CArrangeZoonDlg>},
    {kShowGlidDialogId, viewRunner<CShowGlidDlg>},
    {kZoomCustomDialogId, viewRunner<CZoomCustomDlg>},
    {SelectShadeOffParams::kTemplateId, viewRunner<CSelectShadeOff>},
    {SelectEdgeDlgParams::kTemplateId, viewRunner<CSelectEdgeDlg>},
    {SelectExtendDlgParams::kTemplateId, viewRunner<CSelectExtendDlg>},
    {SelectExtendDlgParams::kShrinkTemplateId, viewRunner<CSelectExtendDlg2>},
    {SelectMatDlgParams::kTemplateId, viewRunner<CSelectMatDlg>},
    {SelectNewMaskParams::kTemplateId, viewRunner<CSelectNewMask>},
    {EditPaintDlgParams::kTemplateId, viewRunner<CEditPaintDlg>},
    {EditDrawEdgeDlgParams::kTemplateId, viewRunner<CEditDrawEdgeDlg>},
};

}  // namespace

void installCommandDialogs() {
    docHost().runEditSizeDpiDialog = runEditSizeDpi;
    docHost().runEditSizeDialog = runEditSize;
    for (const ViewRunnerRow& row : kViewRunnerRows)
        setViewDialogRunner(row.templateId, row.make());
    setupHooks().runPluginPath = runPluginFolders;
}

void uninstallCommandDialogs() {
    // Cleared only while it still points here, so a hook that someone else has set meanwhile
    // stays.
    if (docHost().runEditSizeDpiDialog == runEditSizeDpi) docHost().runEditSizeDpiDialog = nullptr;
    if (docHost().runEditSizeDialog == runEditSize) docHost().runEditSizeDialog = nullptr;
    for (const ViewRunnerRow& row : kViewRunnerRows) setViewDialogRunner(row.templateId, {});
    setupHooks().runPluginPath = nullptr;
}
