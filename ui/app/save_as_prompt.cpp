#include "ui/app/save_as_prompt.h"

#include <QApplication>
#include <filesystem>
#include <optional>

#include "app/native/zjx_io.h"
#include "app/prefs/zud_regist.h"
#include "document/zud_doc.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/dialogs/file_dialog.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/win_app.h"
#include "platform/settings/user_settings.h"

std::optional<SaveImageDesc> saveImageDescOf(const CDocument& document) {
    const auto* doc = dynamic_cast<const CZudDoc*>(&document);
    if (!doc || !doc->state.image) return std::nullopt;
    const DocFileInfo& info = doc->state.info;
    const bool cmyk = info.colorMode == 1;
    const int32_t bits = info.bitsPerChannel == 16 ? 16 : 8;
    SaveImageDesc desc{};
    PixInfo_t& pix = desc.pix;
    pix.width = doc->state.getWidth();
    pix.height = doc->state.getHeight();
    pix.model = cmyk ? PIXMODEL_CMYK : PIXMODEL_RGB;
    pix.bitsPerSample = bits;
    pix.samplesPerPixel = cmyk ? 4 : 3;
    pix.bitsPerPixel = bits * pix.samplesPerPixel;
    pix.planes = 1;
    // The document's resolution as its commands last set it; the file record takes it at the
    // save.
    pix.xResolution = pix.yResolution = doc->state.resolution;
    // The layers of the document's own group; the size is left for the dialog to work out.
    desc.extra[2] = doc->state.image->childCount();
    return desc;
}

std::string chooseSavePath(QWidget* owner, const CDocument& document) {
    // A document with a file starts in its folder; a new one where the last save went.
    CZudRegist& regist = getRegist();
    const std::filesystem::path current(document.GetPathName());
    const std::string folder =
        current.has_parent_path() ? current.parent_path().string() : regist.saveDirName;
    const std::string name = document.baseName();
    ImageLIB::FileDlg request;
    request.title = "名前を付けて保存";
    request.folder = folder.empty() ? nullptr : folder.c_str();
    request.fileName = name.empty() ? nullptr : name.c_str();
    const std::optional<SaveImageDesc> image = saveImageDescOf(document);
    if (image) request.image = &*image;
    ImageLIB::FileBuf files;
    ZJXxIO native;
    ImageLIB::FileIO handlers;
    handlers.io[handlers.count++] = &native;
    ImageLIB library;
    if (library.saveDlg(owner, request, files, handlers, 1) <= 0 || files.num() < 1) return {};
    const char* chosen = files[0];
    if (!chosen || !*chosen) return {};
    // Kept for the next run too.
    platform::UserSettings settings;
    regist.storeSaveFolder(settings, std::filesystem::path(chosen).parent_path().string());
    return chosen;
}

void installSaveAsPrompt() {
    CDocument::setSaveAsPrompt([](CDocument& document) {
        CWinApp* app = AfxGetApp();
        return chooseSavePath(app ? app->m_pMainWnd : nullptr, document);
    });
}
