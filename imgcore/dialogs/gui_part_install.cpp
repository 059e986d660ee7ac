// Fills the core's table of GUI services as this part is loaded, whether a program links it or
// the core opens it on first use.
#include <QWidget>

#include "imgcore/core/gui_part.h"
#include "imgcore/dialogs/file_dialog.h"
#include "imgcore/formats/wmf/wmf_picture.h"

namespace {

void guiPartEnableWindow(HWND window, bool enable) {
    if (window) static_cast<QWidget*>(window)->setEnabled(enable);
}

void guiPartRaiseWindow(HWND window) {
    if (!window) return;
    auto* w = static_cast<QWidget*>(window);
    w->raise();
    w->activateWindow();
}

std::unique_ptr<MetafilePicture> guiPartNewMetafilePicture() {
    return std::make_unique<WmfPicture>();
}

const ImgcoreGuiServices guiPartServices{
    .fileDialog = runFileDialog,
    .setupDialog = runSetupDialog,
    .makeMetafilePicture = guiPartNewMetafilePicture,
    .enableWindow = guiPartEnableWindow,
    .raiseWindow = guiPartRaiseWindow,
};

// Installed while the part is loaded; the part is never unloaded once in.
const struct GuiPartInstaller {
    GuiPartInstaller() { installImgcoreGuiServices(&guiPartServices); }
} guiPartInstaller;

}  // namespace
