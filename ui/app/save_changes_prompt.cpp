/*
 * Turns the message box's Yes, No or Cancel into the save, discard or cancel answer that a closing
 * document gets from its installed prompt.
 */
#include "ui/app/save_changes_prompt.h"

#include <QMessageBox>

#include "platform/docview/document.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/win_app.h"

std::string saveChangesQuestion(const CDocument& document) {
    return document.baseName() + " への変更を保存しますか？";
}

void installSaveChangesPrompt() {
    CDocument::setSavePrompt([](CDocument& document) {
        CWinApp* app = AfxGetApp();
        // Without an application object the box simply has no owner; Yes is the default, so Return
        // saves.
        const QMessageBox::StandardButton answer = QMessageBox::question(
            app ? app->m_pMainWnd : nullptr, QStringLiteral("Lumicraft"),
            QString::fromStdString(saveChangesQuestion(document)),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Yes) return CDocument::SavePromptAnswer::save;
        if (answer == QMessageBox::No) return CDocument::SavePromptAnswer::discard;
        // Cancel, Esc and the close box all end here.
        return CDocument::SavePromptAnswer::cancel;
    });
}
