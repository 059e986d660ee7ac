// Drives one Imgcore format handler over fuzz input the way the transfer engine does:
// readInfo, open, begin, getInfo, beginImage, every row in each offered form, endImage, end,
// close. Failures must arrive as iXERR; anything else (a crash, a sanitizer report) is a bug.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "imgcore/core/imgio.h"
#include "imgcore/core/pixio.h"

// The input as a file the handler can open by name (an anonymous memory file).
class FuzzFile {
  public:
    FuzzFile(const uint8_t* data, size_t size) {
        m_fd = memfd_create("imgcore_fuzz", 0);
        if (m_fd < 0) return;
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_fd, data + done, size - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        std::snprintf(m_path, sizeof m_path, "/proc/self/fd/%d", m_fd);
    }
    ~FuzzFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    const char* path() const { return m_path; }
    bool ok() const { return m_fd >= 0; }

  private:
    int m_fd = -1;
    char m_path[64] = {};
};

// Images larger than this are only described, so that each input stays fast.
inline constexpr int64_t kFuzzMaxPixels = 1 << 20;

template <typename Handler>
void fuzzHandler(Handler& h, const uint8_t* data, size_t size) {
    FuzzFile file(data, size);
    if (!file.ok()) return;
    iIMGIO& io = h;
    iPIXIO& px = h;
    ImgFileInfo_t info;
    std::strncpy(info.fileInfo.path, file.path(), sizeof info.fileInfo.path - 1);
    int out = 0;
    if (!io.readInfo(file.path(), nullptr, &out, &info, 0)) return;
    PixCaps_t caps;
    caps.maxWidth = caps.maxHeight = 65536;
    caps.maxBitsPerSample = 16;
    try {
        if (io.open(&info, &caps, nullptr, 0, nullptr) <= 0) {
            io.close();
            return;
        }
    } catch (const iXERR&) {
        io.close();
        return;
    }
    try {
        PixCaps_t mine;
        px.getCaps(mine);
        px.setCaps(caps, mine);
        px.begin();
        PixInfo_t p;
        px.getInfo(0, 0, p);
        ImgInfo_t img(p.width, p.height);
        px.getImgInfo(0, img);
        RECT dst{0, 0, p.width, p.height}, src = dst;
        px.srcArea(0, img, dst, src);
        const int w = src.width(), hgt = src.height();
        if (w > 0 && hgt > 0 && int64_t{w} * hgt <= kFuzzMaxPixels) {
            px.beginImage(0);
            std::vector<RGB32_t> row32(static_cast<size_t>(w));
            std::vector<RGB64_t> row64(static_cast<size_t>(w));
            std::vector<CMY40_t> row40(static_cast<size_t>(w));
            for (int y = 0; y < hgt; ++y) {
                int flags = 0;
                px.getPix(0, y, w, row32.data(), &flags);
                px.getPix(0, y, w, row64.data(), &flags);
                px.getPix(0, y, w, row40.data(), &flags);
                px.getPix(w / 2, y, w, row32.data(), &flags);  // a run past the row end
            }
            px.endImage(0);
        }
        px.end();
    } catch (const iXERR& e) {
        px.abort(0, e);
        px.end();
    }
    io.close();
}
