/*
 * Draws a thumbnail resource into a preview after checking the sizes the file claims. The data is
 * read whole into one buffer. JPEG data then goes to ThumbJpeg, while raw and indexed rows are
 * converted here pixel by pixel.
 */
#include "imgcore/formats/jpeg/thumb_preview.h"

#include <vector>

#include "imgcore/core/dibmp.h"
#include "imgcore/formats/common/jq_stdio.h"
#include "imgcore/formats/jpeg/thumb_jpeg.h"

namespace {

// Largest embedded thumbnail read for a preview.
constexpr long kMaxThumbBytes = 4L << 20;

}  // namespace

void drawPsThumbnail(JQstdio& io, const PsThumbInfo& t, DIBmp& preview) {
    if (t.width != preview.info.width || t.height != preview.info.height || !preview.row0) return;
    const long fileLen = io.seek(0, 2);
    // Tested before the buffer is allocated, so a false size cannot request more than
    // kMaxThumbBytes.
    if (t.compressedSize <= 0 || t.compressedSize > kMaxThumbBytes || t.dataPos < 0 ||
        t.dataPos + static_cast<long>(t.compressedSize) > fileLen)
        return;
    std::vector<uint8_t> buf(static_cast<size_t>(t.compressedSize) + 4, 0);
    io.read(buf.data(), static_cast<unsigned long>(t.compressedSize),
            static_cast<unsigned long>(t.compressedSize), t.dataPos);
    if (t.format == 1) {
        ThumbJpeg tj;
        tj.decode(preview, buf.data(), static_cast<size_t>(t.compressedSize), t.rgb);
        return;
    }
    if (t.format != 0 && t.format != 2) return;
    const int w = t.width, h = t.height;
    const bool pal = t.format == 2;
    // Every row must hold its pixels, and every row must lie inside the data read.
    if (w <= 0 || h <= 0 || t.rowBytes < (pal ? w : 3 * w) ||
        static_cast<long>(t.rowBytes) * h + (pal ? 768 : 0) > t.compressedSize)
        return;
    for (int y = 0; y < h; ++y) {
        auto* o = reinterpret_cast<RGB32_t*>(preview.row(y));
        const uint8_t* r = buf.data() + (pal ? 768 : 0) + static_cast<size_t>(y) * t.rowBytes;
        for (int x = 0; x < w; ++x) {
            // The table holds three bytes per colour; index 255 reads bytes 765 to 767, still
            // inside the 768 required above.
            const uint8_t* s = pal ? buf.data() + 3 * r[x] : r + 3 * x;
            // RGB32_t takes blue first, so R,G,B sources are read backwards; table colours ignore
            // the rgb flag.
            o[x] = t.rgb || pal ? RGB32_t{s[2], s[1], s[0], 255} : RGB32_t{s[0], s[1], s[2], 255};
        }
    }
}
