/*
 * Runs the preset file dialog and hands a loaded file to the caller's apply. The error box needs
 * both a false result and the refused flag, so a plain false ends silently.
 */
#include "ui/filter_dialogs/base/filter_preset_dialog.h"

#include <QMessageBox>

#include "tools/params/files/param_file_io.h"
#include "ui/dialogs/param_file/param_file_io_window.h"

void runFilterPresetDialog(CParamFileIODlg& model, QWidget* parent,
                           const FilterPresetApply& apply) {
    if (runParamFileDialog(model, parent) != CParamFileIODlg::kLoaded) return;
    bool refused = false;
    if (!apply(model.data, refused) && refused)
        QMessageBox::critical(parent, QStringLiteral("ﾌｧｲﾙ ｴﾗｰ"),
                              QStringLiteral("このﾃﾞｰﾀは扱うことができません"));
}
