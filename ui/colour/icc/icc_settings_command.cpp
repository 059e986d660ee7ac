#include "ui/colour/icc/icc_settings_command.h"

#include <QApplication>

#include "app/env/program_folder.h"
#include "ui/app/zud_app.h"
#include "ui/colour/icc/icc_dlg.h"
#include "ui/colour/icc/icc_settings_apply.h"
#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/panel/program/program_panel.h"

bool runIccSettings(QWidget* owner) {
    IccSettingsBlock block;
    CIccDlg dialog(block, {}, owner);
    dialog.setRefreshColourBox([] { getCommandPanel().refreshColorBox(); });
    dialog.setUp(true, true);
    if (dialog.DoModal() != CZudDialog::kIdOk) {
        // The preview may have changed the display: back to what the kept block says.
        IccSettingsBlock kept;
        CIccDlg keeper(kept, {}, owner);
        keeper.setUp(true, false);
        restoreIccDisplay(kept);
        getCommandPanel().refreshColorBox();
        return false;
    }
    // The scanner's pixel sink and the tree builders read these at their next use.
    if (CZudApp* app = zudApp()) {
        const IccMatchFlags flags = iccMatchFlags(block);
        app->colorMatchScanner = flags.scanner;
        app->colorMatchPrinter = flags.printer;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool applied = applyIccSettings(block, envFolder());
    QApplication::restoreOverrideCursor();
    if (!applied)
        showDialogMessage(owner, QStringLiteral("ｶﾗｰﾏｯﾁﾝｸﾞの設定を作成できませんでした。"));
    getCommandPanel().refreshColorBox();
    return true;
}
