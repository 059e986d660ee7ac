#include "ui/app/save_changes_prompt.h"

#include <QMessageBox>
#include <filesystem>

#include "platform/docview/document.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/win_app.h"

std::string saveChangesQuestion(const CDocument& document) {
    // The file's name when it has one: the title may carry the view's readouts.
    const std::string& path = document.GetPathName();
    const std::string name =
        path.empty() ? document.GetTitle() : std::filesystem::path(path).filename().string();
    return name + " への変更を保存しますか？";
}

void installSaveChangesPrompt() {
    CDocument::setSavePrompt([](CDocument& document) {
        CWinApp* app = AfxGetApp();
        const QMessageBox::StandardButton answer = QMessageBox::question(
            app ? app->m_pMainWnd : nullptr, QStringLiteral("Lumicraft"),
            QString::fromStdString(saveChangesQuestion(document)),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Yes) return CDocument::SavePromptAnswer::save;
        if (answer == QMessageBox::No) return CDocument::SavePromptAnswer::discard;
        return CDocument::SavePromptAnswer::cancel;
    });
}
