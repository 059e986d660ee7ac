// Drives the PSD handler through a whole multi-image transfer as the engine does: every image,
// every sub-image, every row of the canvas in the 32-bit form (and the row flags).
#pragma once

#include <string>
#include <vector>

#include "imgcore/formats/psd/psd_io.h"
#include "tests/imgcore/formats/handler_driver.h"

namespace psdtest {

struct Sub {
    PixInfo_t info;
    std::vector<RGB32_t> px;   // the canvas, row by row
    std::vector<int> flags;    // row flags per canvas row
    std::vector<CMY40_t> ink;  // the canvas in the CMYK form, when asked for
    RGB32_t at(int x, int y) const { return px[static_cast<size_t>(y) * info.width + x]; }
    CMY40_t inkAt(int x, int y) const { return ink[static_cast<size_t>(y) * info.width + x]; }
};
struct Image {
    ImgInfo_t img;
    std::string name;
    std::vector<Sub> subs;
};
struct Transfer {
    int count = 0;
    std::vector<Image> images;
};

// Caps of a sink: `images` at most, extra kind bits and flags added to the defaults.
inline PixCaps_t sinkCaps(int images, int extraFlags = 0) {
    PixCaps_t c;
    c.maxImages = images;
    c.maxLayers = 2;
    c.maxBitsPerSample = 16;
    c.flags |= extraFlags;
    return c;
}

// The load record with the merged-only byte.
struct LoadRecord {
    alignas(4) uint8_t bytes[32] = {};
    iIMGIO::DLGINFO* get(bool mergedOnly) {
        auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(bytes);
        PSD_FILE::instance().defLoadInfo(11, rec, 0);
        bytes[10] = mergedOnly ? 1 : 0;
        return rec;
    }
};

inline Transfer transfer(const std::string& path, PixCaps_t caps, bool mergedOnly = false,
                         bool inks = false) {
    PSD_FILE::PsdIO& h = PSD_FILE::instance();
    iIMGIO& io = h;
    iPIXIO& px = h;
    ImgFileInfo_t info;
    std::strncpy(info.fileInfo.path, path.c_str(), sizeof info.fileInfo.path - 1);
    LoadRecord rec;
    Transfer t;
    try {
        t.count = io.open(&info, &caps, rec.get(mergedOnly), 0, nullptr);
        px.begin();
        for (int i = 0; i < t.count; ++i) {
            Image im;
            px.getImgInfo(i, im.img);
            im.name = im.img.name ? im.img.name : "";
            for (int s = 0; s < im.img.layerCount; ++s) {
                Sub sub;
                px.getInfo(i, s, sub.info);
                px.beginImage(i);
                const int w = sub.info.width;
                sub.px.resize(static_cast<size_t>(w) * sub.info.height);
                if (inks) sub.ink.resize(sub.px.size());
                for (int y = 0; y < sub.info.height; ++y) {
                    int flags = -1;
                    px.getPix(0, y, w, sub.px.data() + static_cast<size_t>(y) * w, &flags);
                    sub.flags.push_back(flags);
                    if (inks)
                        px.getPix(0, y, w, sub.ink.data() + static_cast<size_t>(y) * w, &flags);
                }
                px.endImage(i);
                im.subs.push_back(std::move(sub));
            }
            t.images.push_back(std::move(im));
        }
        px.end();
    } catch (const iXERR& e) {
        px.abort(0, e);
        px.end();
        io.close();
        throw;
    }
    io.close();
    return t;
}

// The code a whole transfer fails with, 0 when it succeeds.
inline int transferError(const std::string& path, PixCaps_t caps = sinkCaps(32767)) {
    try {
        transfer(path, caps);
    } catch (const iXERR& e) {
        return e.xerr();
    }
    return 0;
}

}  // namespace psdtest
