// Test helpers: files in a temporary folder of the running test, and a handler driven
// through the pixel protocol the way the transfer engine drives it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "imgcore/core/color_reduce.h"
#include "imgcore/core/imgio.h"
#include "imgcore/core/pixio.h"

using Bytes = std::vector<uint8_t>;

// Little-endian fields of the fixtures the tests build.
inline void le16(Bytes& b, unsigned v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void le32(Bytes& b, uint32_t v) {
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
}

// A folder of this test process, removed when the process ends.
inline const std::filesystem::path& processTempDir() {
    struct Dir {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("imgcore_formats_" + std::to_string(::getpid()));
        Dir() { std::filesystem::create_directories(path); }
        ~Dir() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Dir dir;
    return dir.path;
}

// A temporary file name of the running test: tests running side by side never share one.
inline std::string tempPath(const std::string& name) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string owner =
        test ? std::string(test->test_suite_name()) + "." + test->name() : "none";
    const auto dir = processTempDir() / owner;
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

inline std::string writeTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string p = tempPath(name);
    FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return p;
}

inline std::vector<uint8_t> readAll(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    int c;
    while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return out;
}

struct Loaded {
    PixInfo_t info;
    std::vector<RGB32_t> px;
    RGB32_t at(int x, int y) const { return px[static_cast<size_t>(y) * info.width + x]; }
};

// Loads the first image through readInfo, open and the pixel calls; rows in delivery order.
// Failures propagate as iXERR.
template <typename Handler>
Loaded loadWith(Handler& h, const std::string& path) {
    iIMGIO& io = h;
    iPIXIO& px = h;
    ImgFileInfo_t info;
    std::strncpy(info.fileInfo.path, path.c_str(), sizeof info.fileInfo.path - 1);
    int out = 0;
    if (!io.readInfo(path.c_str(), nullptr, &out, &info, 0)) throw iIMGIO::Err(4000);
    PixCaps_t caps;
    caps.maxWidth = caps.maxHeight = 65536;
    Loaded r;
    try {
        io.open(&info, &caps, nullptr, 0, nullptr);
        px.begin();
        px.getInfo(0, 0, r.info);
        px.beginImage(0);
        r.px.resize(static_cast<size_t>(r.info.width) * r.info.height);
        for (int y = 0; y < r.info.height; ++y) {
            int flags = 0;
            px.getPix(0, y, r.info.width, r.px.data() + static_cast<size_t>(y) * r.info.width,
                      &flags);
        }
        px.endImage(0);
        px.end();
    } catch (const iXERR& e) {
        px.abort(0, e);
        px.end();
        io.close();
        throw;
    }
    io.close();
    return r;
}

inline int readInfoOf(iIMGIO& io, const std::string& path, ImgFileInfo_t& info) {
    int out = 0;
    return io.readInfo(path.c_str(), nullptr, &out, &info, 0);
}

// The code a load through the handler fails with, or 0 when it loads.
template <typename Handler>
int loadError(Handler& h, const std::string& path) {
    try {
        loadWith(h, path);
    } catch (const iXERR& e) {
        return e.xerr();
    }
    return 0;
}

// Saves through a handler as the engine does; `palette` fills the record the handler hands out.
template <typename Handler>
std::string saveWith(Handler& h, const std::string& name, iIMGIO::DLGINFO* rec, PixInfo_t dst,
                     const std::vector<RGB32_t>& palette, int transparent,
                     const std::vector<std::vector<uint8_t>>& indexRows,
                     const std::vector<std::vector<RGB32_t>>& rgbRows) {
    iIMGIO& io = h;
    iPIXIO& px = h;
    ImgFileInfo_t file;
    const std::string p = tempPath(name);
    std::strncpy(file.fileInfo.path, p.c_str(), sizeof file.fileInfo.path - 1);
    PixCaps_t caps;
    io.open(&file, &caps, rec, 1, nullptr);
    px.begin();
    ImgInfo_t img(dst.width, dst.height);
    const PixInfo_t src = dst;
    px.setInfo(0, img, dst, src, 1);
    if (dst.palette) {
        dst.palette->count = static_cast<int>(palette.size());
        for (size_t i = 0; i < palette.size(); ++i) dst.palette->entries[i] = palette[i];
        dst.palette->transparentIndex = transparent;
    }
    px.beginImage(0);
    for (int y = 0; y < dst.height; ++y) {
        if (!indexRows.empty())
            px.putPix(0, y, 4, dst.width, indexRows[static_cast<size_t>(y)].data(), 0);
        else
            px.putPix(0, y, dst.width, rgbRows[static_cast<size_t>(y)].data(), 0);
    }
    px.endImage(0);
    px.end();
    io.close();
    return p;
}

inline PixInfo_t rgbInfo(int w, int h, bool alpha) {
    PixInfo_t p;
    p.width = w;
    p.height = h;
    p.model = PIXMODEL_RGB;
    p.bitsPerPixel = alpha ? 32 : 24;
    p.bitsPerSample = 8;
    p.samplesPerPixel = alpha ? 4 : 3;
    p.hasAlpha = alpha;
    p.xResolution = p.yResolution = 72;
    p.area = RECT{0, 0, w, h};
    return p;
}
