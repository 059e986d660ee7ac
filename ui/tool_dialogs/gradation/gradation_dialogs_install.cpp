/*
 * Registers a callback that turns a gradation command into a modal dialog and the dialog's outcome
 * into an owned result. The command picks the dialog class, the target size is set before the
 * dialog runs, and a null pointer means an unknown command or a dialog closed without OK.
 */
#include "ui/tool_dialogs/gradation/gradation_dialogs_install.h"

#include <memory>

#include "ui/frame/gradation_commands.h"
#include "ui/tool_dialogs/gradation/tool_gradation2_dlg.h"
#include "ui/tool_dialogs/gradation/tool_gradation4_dlg.h"
#include "ui/tool_dialogs/gradation/tool_gradation_n_dlg.h"

void installGradationDialogs() {
    setGradationDialogRunner([](uint32_t command, int32_t width, int32_t height,
                                QWidget* parent) -> std::unique_ptr<JQ::ToolGradation> {
        std::unique_ptr<GradationDialog> dialog;
        if (command == kGradationMultiCommand)
            dialog = std::make_unique<ToolGradationNDlg>(parent);
        else if (command == kGradationFourCommand)
            dialog = std::make_unique<ToolGradation4Dlg>(parent);
        else if (command >= kGradationTwoFirstCommand && command <= kGradationTwoLastCommand)
            dialog = std::make_unique<ToolGradation2Dlg>(
                static_cast<int32_t>(command - kGradationTwoFirstCommand), parent);
        if (!dialog) return nullptr;
        dialog->setTarget(width, height);
        if (dialog->DoModal() != CZudDialog::kIdOk) return nullptr;
        // A separate object is built here because the dialog is destroyed on return.
        return std::make_unique<JQ::ToolGradation>(dialog->gradation());
    });
}
