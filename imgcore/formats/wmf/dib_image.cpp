/*
 * Turns a device-independent bitmap into a top-down 32-bit QImage. readDibShape() checks the
 * header and works out the size, channel masks, colour count and end of the colour table;
 * dibToImage() runs it first, then checks that the rows are long enough before it decodes a pixel.
 * packedDibToImage() runs it once more beforehand, since the end of the table is where a packed
 * bitmap's rows begin. Bad input yields a null image.
 */
#include "imgcore/formats/wmf/dib_image.h"

#include <bit>
#include <cstdlib>

#include "imgcore/formats/common/format_io.h"

namespace {

enum : uint32_t { kBiRgb = 0, kBiBitfields = 3 };
constexpr int64_t kMaxDibPixels = int64_t{1} << 26;

// A channel of a bit-field pixel scaled to 8 bits.
int dibChannel(uint32_t px, uint32_t mask) {
    if (!mask) return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t v = (px & mask) >> shift, max = mask >> shift;
    // Adding max / 2 rounds to nearest: mask 0x7C00 and px 0x4000 give v = 16, max = 31 and (4080
    // + 15) / 31 = 132.
    return static_cast<int>((v * 255 + max / 2) / max);
}

struct DibShape {
    int width = 0, height = 0, bitCount = 0, colours = 0;
    bool bottomUp = true;
    uint32_t compression = kBiRgb;
    uint32_t masks[3] = {};
    size_t headerSize = 0;  // header and colour table
};

bool readDibShape(std::span<const uint8_t> info, DibShape& s) {
    if (info.size() < 40) return false;
    const uint8_t* h = info.data();
    const uint32_t size = getLE32(h);
    if (size < 40 || size > info.size()) return false;
    s.width = static_cast<int32_t>(getLE32(h + 4));
    const int32_t hgt = static_cast<int32_t>(getLE32(h + 8));
    s.bitCount = static_cast<int>(getLE16(h + 14));
    s.compression = getLE32(h + 16);
    const uint32_t used = getLE32(h + 32);
    // INT32_MIN is refused because std::abs() below cannot represent its positive value.
    if (s.width <= 0 || hgt == 0 || hgt == INT32_MIN) return false;
    s.bottomUp = hgt > 0;
    s.height = std::abs(hgt);
    if (int64_t{s.width} * s.height > kMaxDibPixels) return false;
    size_t pos = size;
    if (s.compression == kBiBitfields && (s.bitCount == 16 || s.bitCount == 32)) {
        if (info.size() < 52) return false;
        for (int i = 0; i < 3; ++i) s.masks[i] = getLE32(h + 40 + 4 * i);
        pos = std::max<size_t>(size, 52);  // the masks follow a plain header, or lie in a V4/V5 one
    } else if (s.compression != kBiRgb) {
        return false;
    } else if (s.bitCount == 16) {
        s.masks[0] = 0x7C00, s.masks[1] = 0x03E0, s.masks[2] = 0x001F;
    } else if (s.bitCount == 32) {
        s.masks[0] = 0xFF0000, s.masks[1] = 0xFF00, s.masks[2] = 0xFF;
    }
    switch (s.bitCount) {
        case 1:
        case 4:
        case 8:
            // A colour count of 0 means a full table; a larger count than the depth can index is
            // cut, so 8 bits never exceed the 256 entries of dibToImage()'s table.
            s.colours = used ? static_cast<int>(std::min<uint32_t>(used, 1u << s.bitCount))
                             : 1 << s.bitCount;
            break;
        case 16:
        case 24:
        case 32:
            break;
        default:
            return false;
    }
    s.headerSize = pos + 4 * static_cast<size_t>(s.colours);
    return s.headerSize <= info.size();
}

}  // namespace

QImage dibToImage(std::span<const uint8_t> info, std::span<const uint8_t> bits, bool* bottomUp) {
    DibShape s;
    if (!readDibShape(info, s)) return {};
    if (bottomUp) *bottomUp = s.bottomUp;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, 16
    // bytes.
    const size_t stride = ((static_cast<size_t>(s.width) * s.bitCount + 31) / 32) * 4;
    // Dividing instead of multiplying avoids overflow; stride is at least 4 because the width is
    // positive.
    if (bits.size() / stride < static_cast<size_t>(s.height)) return {};
    QImage img(s.width, s.height, QImage::Format_RGB32);
    if (img.isNull()) return {};
    QRgb table[256] = {};
    const uint8_t* colours = info.data() + s.headerSize - 4 * static_cast<size_t>(s.colours);
    for (int i = 0; i < s.colours; ++i) {
        const uint8_t* c = colours + 4 * i;
        table[i] = qRgb(c[2], c[1], c[0]);
    }
    for (int y = 0; y < s.height; ++y) {
        const uint8_t* row = bits.data() + stride * (s.bottomUp ? s.height - 1 - y : y);
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < s.width; ++x) {
            switch (s.bitCount) {
                case 1:
                case 4:
                case 8: {
                    const int perByte = 8 / s.bitCount;
                    // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4
                    // and x = 1 by 0.
                    const int shift = 8 - s.bitCount * (x % perByte + 1);
                    const int index = (row[x / perByte] >> shift) & ((1 << s.bitCount) - 1);
                    // A short table leaves indices without a colour; they become black.
                    out[x] = index < s.colours ? table[index] : qRgb(0, 0, 0);
                    break;
                }
                case 16:
                case 32: {
                    const uint32_t px =
                        s.bitCount == 16 ? getLE16(row + 2 * x) : getLE32(row + 4 * x);
                    out[x] = qRgb(dibChannel(px, s.masks[0]), dibChannel(px, s.masks[1]),
                                  dibChannel(px, s.masks[2]));
                    break;
                }
                default:
                    out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            }
        }
    }
    return img;
}

QImage packedDibToImage(std::span<const uint8_t> dib, bool* bottomUp) {
    DibShape s;
    if (!readDibShape(dib, s)) return {};
    return dibToImage(dib.first(s.headerSize), dib.subspan(s.headerSize), bottomUp);
}
