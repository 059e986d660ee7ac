// ThumbJpeg's entries over the library's types: the file reader and pixel maps.
#include "imgcore/core/pixmap.h"
#include "imgcore/formats/common/byte_reader.h"
#include "imgcore/formats/jpeg/thumb_jpeg.h"

// Finds a thumbnail's size by walking its JPEG markers, and passes a pixel map's rows to the
// plain-memory decoder. The walk skips segments by length and ends at the first frame header, the
// end marker or a reader error.
int ThumbJpeg::readHeader(ByteReader& rd, long offset, int* width, int* height, int* bits) {
    *width = *height = *bits = 0;
    int found = 0;
    rd.seek(offset, 0);
    try {
        for (bool scanning = true; scanning;) {
            if (rd.getByte() != 0xFF) continue;
            int m = rd.getByte();
            while (m == 0xFF) m = rd.getByte();
            if (m == 0xD8 || m == 0x00 || (m >= 0xD0 && m <= 0xD7)) continue;
            if (m == 0xD9) break;
            const int len = rd.readU16();
            if (m >= 0xC0 && m <= 0xC2) {
                if (rd.getByte() != 8) break;
                *height = rd.readU16();
                *width = rd.readU16();
                *bits = rd.getByte() == 1 ? 8 : 24;
                found = 1;
                break;
            }
            // The length counts its own two bytes: 16 skips 14 more.
            if (len > 1) rd.seek(len - 2, 1);
        }
    } catch (const iXERR&) {
    }
    // An error inside the frame header can strike after height is set, so partial sizes are
    // cleared.
    if (!found) *width = *height = *bits = 0;
    rd.seek(offset, 0);
    return found;
}

int ThumbJpeg::decode(pixmap_t& target, const uint8_t* buf, size_t len, int rgbFlag) {
    if (!target.row0) return 0;
    return decode(target.row0, target.stride, target.info.width, target.info.height, buf, len,
                  rgbFlag);
}
