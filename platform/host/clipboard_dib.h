#pragma once
// The clipboard's image: a device-independent bitmap, carried as "image/bmp" (a BMP file
// header before the packed DIB) and converted to and from bitmaps by the display code.

#include <cstdint>
#include <span>
#include <vector>

#include <QByteArray>

namespace JQ {

class FBitmap;

// The conversions the clipboard needs; the display code installs them, tests install fakes.
// A missing conversion offers or reads no image.
struct ClipboardDibCodec {
    // Packed DIB (header, table, rows) of the bitmap flattened over opaque white, carrying the
    // resolution in dots per inch (below 1: the clipboard's default).
    std::vector<uint8_t> (*toDib)(FBitmap& bitmap, int32_t dpi) = nullptr;
    // A new bitmap (owned by the caller) from a packed DIB; null when it cannot be read.
    FBitmap* (*fromDib)(std::span<const uint8_t> dib) = nullptr;
    // Width, height and resolution in dots per inch of a packed DIB; false when unreadable.
    bool (*dibInfo)(std::span<const uint8_t> dib, int32_t& width, int32_t& height,
                    int32_t& dpi) = nullptr;
};

// Whether a bitmap of this size may go to the clipboard: its 24-bit rows, rounded up to four
// bytes, times its height stay below 0xFF0000 bytes. Computed in 64 bits.
bool fitsClipboard(int32_t width, int32_t height);

// "image/bmp" bytes of a packed DIB: the 14-byte file header with the pixel offset after the
// header, masks and colour table.
QByteArray bmpFileFromDib(std::span<const uint8_t> dib);
// The packed DIB inside "image/bmp" bytes (a view into them); empty when they are no BMP file.
std::span<const uint8_t> dibFromBmpFile(const QByteArray& file);

}  // namespace JQ
