// ImageLIB's dialogs: the core's entry points, which run the dialogs of the GUI part. Without
// that part (not installed beside the library) a dialog answers as if the user cancelled it.
#include "imgcore/core/gui_part.h"
#include "imgcore/core/image_lib.h"

ImageLIB::DLGOPT* ImageLIB::openDlg(HWND owner, FileDlg& req, FileBuf& files, FileIO& io,
                                    bool builtins, DLGOPT* opt) {
    const ImgcoreGuiServices* gui = imgcoreGuiServices();
    return gui ? gui->fileDialog(0, owner, req, files, io, builtins, opt) : nullptr;
}

bool ImageLIB::openDlg(HWND owner, FileDlg& req, FileIO& io, bool builtins, DLGOPT* opt) {
    const ImgcoreGuiServices* gui = imgcoreGuiServices();
    return gui && gui->setupDialog(0, owner, req, io, builtins, opt);
}

int ImageLIB::openDlg(HWND owner, FileDlg& req, FileBuf& files, FileIO& io, int mode) {
    return openDlg(owner, req, files, io, mode == 1, nullptr) ? files.num() : 0;
}

ImageLIB::DLGOPT* ImageLIB::saveDlg(HWND owner, FileDlg& req, FileBuf& files, FileIO& io,
                                    bool builtins, DLGOPT* opt) {
    const ImgcoreGuiServices* gui = imgcoreGuiServices();
    return gui ? gui->fileDialog(1, owner, req, files, io, builtins, opt) : nullptr;
}

bool ImageLIB::saveDlg(HWND owner, FileDlg& req, FileIO& io, bool builtins, DLGOPT* opt) {
    const ImgcoreGuiServices* gui = imgcoreGuiServices();
    return gui && gui->setupDialog(1, owner, req, io, builtins, opt);
}

int ImageLIB::saveDlg(HWND owner, FileDlg& req, FileBuf& files, FileIO& io, int mode) {
    return saveDlg(owner, req, files, io, mode == 1, nullptr) ? files.num() : 0;
}
