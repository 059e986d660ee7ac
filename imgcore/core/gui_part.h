// Imgcore's GUI part, libimgcore_gui.so beside libimgcore.so, holds what needs Qt's GUI
// libraries: the dialogs, the metafile player and the host's windows. The part fills this table
// when it is loaded; the core opens the part on the first call that needs it, so a program that
// only reads and writes files never loads Qt's GUI libraries.
#pragma once

#include <memory>

#include "imgcore/core/image_lib.h"
#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/win_types.h"

class MetafilePicture;

struct ImgcoreGuiServices {
    // ImageLIB's file dialogs of a kind (0 open, 1 save), with the arguments of its
    // openDlg and saveDlg: the one that picks files, and the one that only sets options.
    ImageLIB::DLGOPT* (*fileDialog)(int kind, HWND owner, ImageLIB::FileDlg& req,
                                    ImageLIB::FileBuf& files, ImageLIB::FileIO& io, bool builtins,
                                    ImageLIB::DLGOPT* opt);
    bool (*setupDialog)(int kind, HWND owner, ImageLIB::FileDlg& req, ImageLIB::FileIO& io,
                        bool builtins, ImageLIB::DLGOPT* opt);
    // A new empty picture of the metafile player.
    std::unique_ptr<MetafilePicture> (*makeMetafilePicture)();
    // The host's windows: enables or disables one, brings one to the front.
    void (*enableWindow)(HWND window, bool enable);
    void (*raiseWindow)(HWND window);
};

// The GUI part's table, loading the part on first use; null when it cannot be loaded.
IMGCORE_API const ImgcoreGuiServices* imgcoreGuiServices();
// Called by the GUI part as it is loaded (the table lives as long as the part).
IMGCORE_API void installImgcoreGuiServices(const ImgcoreGuiServices* services);
