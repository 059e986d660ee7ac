#pragma once
// A format handler for preview tests: its "file" is a plain grey of the path's first byte,
// delivered row by row with a delay, so that a decode can be caught midway.
#include <atomic>
#include <chrono>
#include <thread>

#include "imgcore/core/imgio.h"
#include "imgcore/core/pixio.h"
#include "imgcore/dialogs/file_notify.h"

inline PixInfo_t previewSource(int w, int h) {
    PixInfo_t p;
    p.width = w;
    p.height = h;
    p.model = PIXMODEL_RGB;
    p.bitsPerPixel = 24;
    p.bitsPerSample = 8;
    p.samplesPerPixel = 3;
    return p;
}

// A format whose "file" is a plain colour of `height` rows, delivered slowly.
class SlowFormat : public iIMGIO, public iPIXIO {
  public:
    using iPIXIO::getPix;
    SlowFormat() {
        types[0] = {"SLW", "slw\0", "slow\0*.slw\0", 10};
        types[1] = {nullptr, nullptr, nullptr, 0};
    }
    const ImgType_t* loadType() override { return types; }
    const ImgType_t* saveType() override { return types; }
    DLGINFO* defLoadInfo(int size, DLGINFO* info, int) override {
        return info ? &info->initHeader(unsigned(size), DLGINFO::LOAD) : nullptr;
    }
    DLGINFO* defSaveInfo(int size, DLGINFO* info, int) override {
        return info ? &info->initHeader(unsigned(size), DLGINFO::SAVE) : nullptr;
    }
    int readInfo(const char*, void*, int* out, ImgFileInfo_t* info, int) override {
        if (out) *out = 0;
        info->pixInfo = describe();
        info->imgInfo = ImgInfo_t(width, height);
        return 1;
    }
    int open(ImgFileInfo_t* info, PixCaps_t*, DLGINFO*, int, iUI*) override {
        colour = static_cast<uint8_t>(info->fileInfo.path[0]);
        ++opens;
        return 1;
    }
    int close() override { return 1; }
    int getInfo(int, int, PixInfo_t& out) override {
        out = describe();
        return 1;
    }
    int getPix(int, int, int count, RGB32_t* px, int*) override {
        if (count <= 0) return count;
        std::this_thread::sleep_for(std::chrono::microseconds(rowDelayMicros));
        for (int i = 0; i < count; ++i) px[i] = {colour, colour, colour, 255};
        if (holeColumn >= 0 && holeColumn < count) px[holeColumn].a = 0;
        rows.fetch_add(1);
        return count;
    }
    PixInfo_t describe() const {
        PixInfo_t p = previewSource(width, height);
        p.area = {0, 0, width, height};
        if (holeColumn >= 0) {
            p.bitsPerPixel = 32;
            p.samplesPerPixel = 4;
            p.hasAlpha = 1;
        }
        return p;
    }
    ImgType_t types[2];
    int width = 400, height = 300;
    int rowDelayMicros = 2000;
    int holeColumn = -1;  // a column of fully transparent pixels (with an alpha channel), or none
    uint8_t colour = 0;
    std::atomic<int> opens{0}, rows{0};
};

inline FileNotify slowFile(SlowFormat& fmt, char name) {
    FileNotify rec;
    rec.file.pixInfo = fmt.describe();
    rec.file.imgInfo = ImgInfo_t(fmt.width, fmt.height);
    rec.file.fileInfo.path[0] = name;
    rec.entry.io = &fmt;
    rec.entry.type = fmt.types;
    return rec;
}
