// Test helpers: files in a temporary folder, and a handler driven through the pixel
// protocol the way the transfer engine drives it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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

inline std::string tempPath(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "imgcore_formats_test";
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

inline bool sameRGBA(RGB32_t a, RGB32_t b) {
    return a == b;
}
