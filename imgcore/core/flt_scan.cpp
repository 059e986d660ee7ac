/*
 * Reads the upstream once and sorts its pixels by alpha into opaque, transparent and partial; the
 * sink is not used. setup must supply the result before run, which otherwise returns at once. run
 * first fills in an all-opaque answer, then replaces it with the real counts if the image has
 * alpha and the path carries it. Row flags let a uniform row be counted without looking at its
 * pixels.
 */
#include "imgcore/core/flt_scan.h"

#include <algorithm>
#include <cstdint>
#include <vector>

int JQiFltScan::setup(ScanResult_t* result, int mode, const COLOR_t& background) {
    m_result = result;
    // Mirroring and the write order cannot change the counts, so those bits are dropped.
    m_mode = mode & (COPY_FLIP | COPY_FLIP_READ);
    m_bkg = background;
    return 1;
}

namespace {

struct Counts {
    int64_t opaque = 0, transparent = 0, partial = 0;
    void byValue(int a, int max) {
        if (a == max)
            ++opaque;
        else if (a == 0)
            ++transparent;
        else
            ++partial;
    }
};

// A flagged row adds n at once, and its samples are not consulted. Otherwise each alpha is
// compared with max, 255 or 0xFFFF by layout: at 255, a value of 254 is partial.
template <typename T>
void countRow(const std::vector<T>& row, int n, int flags, int max, Counts& c) {
    if (flags & ROW_OPAQUE)
        c.opaque += n;
    else if (flags & ROW_TRANSPARENT)
        c.transparent += n;
    else
        for (int i = 0; i < n; ++i) c.byValue(row[i].a, max);
}

// Alpha-only reads report uniform rows through flags of their own, so they cannot share countRow.
template <typename T>
void countAlpha(const std::vector<T>& row, int n, int flags, int max, Counts& c) {
    if (flags & ROW_ALPHA_FULL)
        c.opaque += n;
    else if (flags & ROW_ALPHA_TRANSPARENT)
        c.transparent += n;
    else
        for (int i = 0; i < n; ++i) c.byValue(row[i], max);
}

}  // namespace

int JQiFltScan::run(const PixLink_t&, XferPath path) {
    if (!m_result) return 1;
    const int w = m_up.info.width;
    const int h = m_up.info.height;
    ScanResult_t& r = *m_result;
    // Counts saturate rather than wrap for images beyond 2^31 pixels.
    auto clampCount = [](int64_t v) { return int(std::min<int64_t>(v, INT32_MAX)); };
    // This answer stands for images without alpha and for paths that carry none, and also if
    // progress throws midway. The product is taken in 64 bits: 70000 by 70000 is 4.9 billion and
    // is stored as INT32_MAX. Negative sizes count as 0.
    r.total = r.opaque = clampCount(int64_t(std::max(w, 0)) * std::max(h, 0));
    r.transparent = r.partial = 0;
    if (m_up.info.hasAlpha == 0) return 1;
    switch (path) {
        case PATH_RGB32:
        case PATH_RGB64:
        case PATH_CMY40:
        case PATH_CMY80:
        case PATH_ALPHA8:
        case PATH_ALPHA16:
            break;
        default:
            return 1;
    }
    const bool bottomUp = (m_mode & COPY_FLIP) && (m_mode & COPY_FLIP_READ);
    std::vector<RGB32_t> rgb32;
    std::vector<RGB64_t> rgb64;
    std::vector<CMY40_t> cmy40;
    std::vector<CMY80_t> cmy80;
    std::vector<unsigned char> a8;
    std::vector<unsigned short> a16;
    Counts c;
    progress(0);
    for (int i = 0; i < h; ++i) {
        const int y = bottomUp ? h - 1 - i : i;
        // Cleared for each row, so that a uniform row's flag cannot carry over to the next.
        int flags = 0;
        // A row of a colour form, counted by its alpha samples.
        auto scanRow = [&](auto& buf, int max) {
            // Only the buffer of the chosen path ever grows; after the first row the size is
            // unchanged and nothing is allocated.
            buf.resize(w);
            m_up.io->getPix(0, y, w, buf.data(), &flags);
            countRow(buf, w, flags, max, c);
        };
        // A row of the alpha channel alone.
        auto scanAlpha = [&](auto& buf, int max) {
            buf.resize(w);
            m_up.io->getPix(0, y, PIXBITS_ALPHA, w, buf.data(), &flags);
            countAlpha(buf, w, flags, max, c);
        };
        switch (path) {
            case PATH_RGB32:
                scanRow(rgb32, 255);
                break;
            case PATH_RGB64:
                scanRow(rgb64, 0xFFFF);
                break;
            case PATH_CMY40:
                scanRow(cmy40, 255);
                break;
            case PATH_CMY80:
                scanRow(cmy80, 0xFFFF);
                break;
            case PATH_ALPHA8:
                scanAlpha(a8, 255);
                break;
            default:
                scanAlpha(a16, 0xFFFF);
                break;
        }
        progress(i);
    }
    progress(h);
    r.opaque = clampCount(c.opaque);
    r.transparent = clampCount(c.transparent);
    r.partial = clampCount(c.partial);
    return 1;
}
