#include "ui/app/save_as_prompt.h"

#include <QApplication>
#include <filesystem>

#include "app/native/zjx_io.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/dialogs/file_dialog.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/win_app.h"

std::string chooseSavePath(QWidget* owner, const CDocument& document) {
    const std::filesystem::path current(document.GetPathName());
    const std::string folder = current.has_parent_path() ? current.parent_path().string() : "";
    const std::string name = document.baseName();
    ImageLIB::FileDlg request;
    request.title = "名前を付けて保存";
    request.folder = folder.empty() ? nullptr : folder.c_str();
    request.fileName = name.empty() ? nullptr : name.c_str();
    ImageLIB::FileBuf files(260);
    ZJXxIO native;
    ImageLIB::FileIO handlers;
    handlers.io[handlers.count++] = &native;
    ImageLIB library;
    if (library.saveDlg(owner, request, files, handlers, 1) <= 0 || files.num() < 1) return {};
    const char* chosen = files[0];
    return chosen ? std::string(chosen) : std::string();
}

void installSaveAsPrompt() {
    CDocument::setSaveAsPrompt([](CDocument& document) {
        CWinApp* app = AfxGetApp();
        return chooseSavePath(app ? app->m_pMainWnd : nullptr, document);
    });
}
