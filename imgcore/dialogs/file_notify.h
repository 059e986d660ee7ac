#pragma once
// What the file dialog tells its panels (WM_USER+200): wParam points at a word of a kind
// (low 16 bits) and facts flags, lParam at this record (null for kind 5).
#include <cstdint>

#include "imgcore/core/format_table.h"
#include "imgcore/core/pixel_types.h"

inline constexpr uint32_t WM_FILE_NOTIFY = 0x0400 + 200;

enum : uint32_t {
    NOTIFY_PANELS_MADE = 1,
    NOTIFY_FOLDER = 3,
    NOTIFY_FILE = 4,
    NOTIFY_STOP = 5,  // before every folder or file notification, and on accepting
    NOTIFY_FILE_FACTS = 0x10000,
    NOTIFY_IMAGE_FACTS = 0x20000,
};

inline uint32_t notifyKind(uint32_t word) {
    return word & 0xFFFF;
}

struct FileNotify {
    int userParam = 0;
    ImgFileInfo_t file;  // its path is filled whenever there is one
    int32_t readInfoOut = 0;
    const char* errorText = nullptr;  // why the format refused the file (its handler's text)
    int typeIndex = 0;
    FormatEntry entry;
    const FormatTable* table = nullptr;
};

// The image description a save dialog hands its panels: the image and four integers, the
// third the number of layers and the fourth the data size in bytes.
struct SaveImageDesc {
    PixInfo_t pix;
    int32_t extra[4] = {0, 0, 0, 0};
};
