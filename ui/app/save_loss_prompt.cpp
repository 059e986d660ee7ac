/*
 * Asks the save-loss question in a message box and plugs that function into the document host's
 * askSaveLoss hook, which install sets and uninstall empties again.
 */
#include "ui/app/save_loss_prompt.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "platform/controls/control_id.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/win_app.h"

SaveLossAnswer askSaveLoss(const std::string& question) {
    CWinApp* app = AfxGetApp();
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Lumicraft"), QString::fromStdString(question),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, app ? app->m_pMainWnd : nullptr);
    // Return takes the answer that loses nothing.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::Cancel);
    // Each button is dereferenced unchecked, so every one listed here must also be among the box's
    // standard buttons above; the ids have to be set before exec shows the box.
    for (auto [button, id] :
         {std::pair{QMessageBox::Yes, kSaveLossYesId}, std::pair{QMessageBox::No, kSaveLossNoId},
          std::pair{QMessageBox::Cancel, kSaveLossCancelId}})
        platform::setControlId(*box.button(button), id);
    const int answer = box.exec();
    if (answer == QMessageBox::Yes) return SaveLossAnswer::write;
    // No does not give up the save: it leads to another file name.
    if (answer == QMessageBox::No) return SaveLossAnswer::saveAs;
    return SaveLossAnswer::cancel;
}

void installSaveLossPrompt() {
    docHost().askSaveLoss = askSaveLoss;
}

void uninstallSaveLossPrompt() {
    docHost().askSaveLoss = nullptr;
}
