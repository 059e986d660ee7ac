// Paste: a packed DIB into a new bitmap. The header, the masks, the colour table and every row
// are checked against the block before they are read.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/display/dib_convert.h"
#include "engine/tree/multi/fbitmap_rgb.h"

namespace JQ {

namespace {

// Widest and tallest picture a paste accepts; the rows must also lie in the block.
constexpr int64_t kMaxPasteSide = 1 << 20;

// One channel of a bit-field pixel: its bits repeated from the top down to fill 8 bits, which
// for widths 4..8 is (c << (8 - n)) | (c >> (2n - 8)); wider channels keep their top 8 bits.
struct ChannelField {
    uint32_t mask = 0;
    int32_t shift = 0;
    int32_t width = 0;

    uint16_t sample(uint32_t pixel) const {
        const uint32_t c = (pixel & mask) >> shift;
        uint32_t v = 0;
        for (int32_t at = 8 - width;; at -= width) {
            v |= at >= 0 ? c << at : c >> -at;
            if (at <= 0) break;
        }
        return static_cast<uint16_t>((v & 0xFF) * 257);
    }
};

// Where the parts of a DIB lie, each checked against the block.
struct DibLayout {
    DibHeader header;
    int32_t width = 0;
    int32_t height = 0;  // magnitude
    bool topDown = false;
    size_t tableAt = 0;
    size_t tableEntries = 0;
    size_t pixelsAt = 0;
    size_t stride = 0;
    std::array<ChannelField, 3> fields;  // red, green, blue of 16-bit pixels
};

bool fieldFrom(uint32_t mask, ChannelField& out) {
    if (mask == 0) return false;
    out.mask = mask;
    maskShiftAndWidth(mask, &out.shift, &out.width);
    // Bits above the run would be read into the sample: only one contiguous run is sound.
    return (mask >> out.shift) == (out.width >= 32 ? ~0u : (1u << out.width) - 1);
}

bool layoutOf(std::span<const uint8_t> block, DibLayout& l) {
    if (block.size() < kDibHeaderBytes) return false;
    l.header = DibHeader::parse(block.first<kDibHeaderBytes>());
    const DibHeader& h = l.header;
    // A core header (or anything shorter than 40 bytes) has other fields at these places.
    if (h.size < kDibHeaderBytes || h.size > block.size()) return false;
    if (h.bitCount != 8 && h.bitCount != 16 && h.bitCount != 24 && h.bitCount != 32) return false;
    const bool bitfields = h.compression == kBiBitfields;
    if (h.compression != kBiRgb && !(bitfields && h.bitCount != 8)) return false;
    if (h.width <= 0 || h.width > kMaxPasteSide || h.height == 0) return false;
    const int64_t height = std::llabs(int64_t{h.height});
    if (height > kMaxPasteSide) return false;
    l.width = h.width;
    l.height = static_cast<int32_t>(height);
    l.topDown = h.height < 0;

    // Masks follow a 40-byte header; a larger header holds them at the same place itself.
    size_t masksEnd = h.size;
    if (bitfields && h.size < kDibHeaderBytes + 12) masksEnd = kDibHeaderBytes + 12;
    if (masksEnd > block.size()) return false;
    l.tableAt = h.size;
    l.tableEntries = h.colorsUsed != 0 ? h.colorsUsed : (h.bitCount == 8 ? 256 : 0);
    if (l.tableEntries > block.size() / 4) return false;
    l.pixelsAt = l.tableAt + l.tableEntries * 4;
    if (bitfields && h.size < kDibHeaderBytes + 12) l.pixelsAt += 12;
    l.stride = (size_t(h.bitCount / 8) * l.width + 3) / 4 * 4;
    if (l.pixelsAt > block.size() || (block.size() - l.pixelsAt) / l.stride < size_t(l.height))
        return false;

    if (h.bitCount == 16) {
        std::array<uint32_t, 3> masks{0x7C00, 0x03E0, 0x001F};
        if (bitfields)
            for (int i = 0; i < 3; ++i)
                masks[i] = dibLoad32(block, kDibHeaderBytes + 4 * i) & 0xFFFF;
        for (int i = 0; i < 3; ++i)
            if (!fieldFrom(masks[i], l.fields[i])) return false;
    }
    return true;
}

bool isGreyTable(std::span<const uint8_t> block, const DibLayout& l) {
    if (l.tableEntries != 256) return false;
    for (size_t i = 0; i < 256; ++i) {
        const uint8_t* e = &block[l.tableAt + 4 * i];
        if (e[0] != i || e[1] != i || e[2] != i) return false;
    }
    return true;
}

// Stored row holding image row y (rows are stored bottom first unless the height is negative).
std::span<const uint8_t> storedRow(std::span<const uint8_t> block, const DibLayout& l, int32_t y) {
    const size_t stored = l.topDown ? size_t(y) : size_t(l.height - 1 - y);
    return block.subspan(l.pixelsAt + stored * l.stride, l.stride);
}

void convertRgbRow(std::span<const uint8_t> block, const DibLayout& l, std::span<const uint8_t> row,
                   std::array<std::vector<uint16_t>, 3>& out) {
    const int32_t bytes = l.header.bitCount / 8;
    for (int32_t x = 0; x < l.width; ++x) {
        const uint8_t* p = &row[size_t(x) * bytes];
        uint16_t rgb[3];
        if (bytes == 1) {
            if (p[0] < l.tableEntries) {
                const uint8_t* e = &block[l.tableAt + 4 * size_t(p[0])];
                rgb[0] = e[2] * 257, rgb[1] = e[1] * 257, rgb[2] = e[0] * 257;
            } else {
                rgb[0] = rgb[1] = rgb[2] = static_cast<uint16_t>(p[0] * 257);
            }
        } else if (bytes == 2) {
            const uint32_t pixel = p[0] | p[1] << 8;
            for (int c = 0; c < 3; ++c) rgb[c] = l.fields[c].sample(pixel);
        } else {
            rgb[0] = p[2] * 257, rgb[1] = p[1] * 257, rgb[2] = p[0] * 257;
        }
        for (int c = 0; c < 3; ++c) out[c][x] = rgb[c];
    }
}

}  // namespace

void maskShiftAndWidth(uint32_t mask, int32_t* shift, int32_t* width) {
    int32_t s = 0;
    int32_t w = 0;
    if (mask != 0) {
        while (!(mask >> s & 1)) ++s;
        while (s + w < 32 && (mask >> (s + w) & 1)) ++w;
    }
    if (shift) *shift = s;
    if (width) *width = w;
}

FBitmap* fromGlobalDib(const GlobalBlock* dib, int32_t* resolution) {
    if (dib == nullptr) return nullptr;
    const std::span<const uint8_t> block(*dib);
    DibLayout l;
    if (!layoutOf(block, l)) return nullptr;

    std::unique_ptr<FBitmap> bitmap;
    const bool grey = l.header.bitCount == 8 && isGreyTable(block, l);
    if (grey) {
        bitmap.reset(FBitmap::createPlane(l.width, l.height, 0, 8, nullptr));
        bitmap->setColorValue(FColorValue(uint16_t{0xFFFF}));
        bitmap->invalidateAll(false);
    } else {
        bitmap = std::make_unique<FBitmapRGB>(l.width, l.height, 0, 8, true);
    }

    std::array<std::vector<uint16_t>, 3> rows;
    for (auto& r : rows) r.resize(size_t(l.width));
    uint16_t* const pointers[3] = {rows[0].data(), rows[1].data(), rows[2].data()};
    for (int32_t y = 0; y < l.height; ++y) {
        const std::span<const uint8_t> row = storedRow(block, l, y);
        if (grey) {
            for (int32_t x = 0; x < l.width; ++x) rows[0][x] = static_cast<uint16_t>(row[x] * 257);
        } else {
            convertRgbRow(block, l, row, rows);
        }
        bitmap->putRowChecked({0, y}, l.width, pointers, false);
    }
    if (resolution) *resolution = dpiFromPixelsPerMeter(l.header.xPelsPerMeter);
    bitmap->compact();
    return bitmap.release();
}

bool dibInfo(const GlobalBlock* dib, int32_t* width, int32_t* height, int32_t* resolution,
             int32_t* bitCount) {
    std::array<uint8_t, kDibHeaderBytes> bytes{};
    if (!readDibHeader(dib, bytes)) return false;
    const DibHeader h = DibHeader::parse(bytes);
    if (width) *width = h.width;
    // A top-down DIB stores its height negated; its picture is as tall either way.
    if (height)
        *height = h.height < 0
                      ? static_cast<int32_t>(std::min<int64_t>(-int64_t{h.height}, INT32_MAX))
                      : h.height;
    if (resolution) *resolution = infoDpiFromPixelsPerMeter(h.xPelsPerMeter);
    if (bitCount) *bitCount = h.bitCount;
    return true;
}

}  // namespace JQ
