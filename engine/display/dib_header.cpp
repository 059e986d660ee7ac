/*
 * Reads and writes the 40-byte bitmap header as explicit little-endian bytes, so neither host byte
 * order nor struct padding matters. parse and store mirror each other offset for offset, and
 * readDibHeader runs a block through both to complete it. dibColorCount and dibPaletteBytes work
 * on the raw bytes instead, because the 12-byte core header puts its fields elsewhere.
 */
#include "engine/display/dib_header.h"

#include <algorithm>
#include <cstdlib>

namespace JQ {

uint32_t dibLoad32(std::span<const uint8_t> b, size_t at) {
    // Each byte is widened before its shift: as a promoted int, a top byte of 0x80 or more shifted
    // by 24 would reach the sign bit. The caller guarantees at + 3 lies inside b.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

namespace {

uint16_t dibLoad16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

void dibStore32(std::span<uint8_t> b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void dibStore16(std::span<uint8_t> b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

uint16_t fullTableOf(uint32_t bitCount) {
    switch (bitCount) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

}  // namespace

DibHeader DibHeader::parse(std::span<const uint8_t, kDibHeaderBytes> b) {
    DibHeader h;
    h.size = dibLoad32(b, 0);
    h.width = static_cast<int32_t>(dibLoad32(b, 4));
    h.height = static_cast<int32_t>(dibLoad32(b, 8));
    h.planes = dibLoad16(b, 12);
    h.bitCount = dibLoad16(b, 14);
    h.compression = dibLoad32(b, 16);
    h.imageSize = dibLoad32(b, 20);
    h.xPelsPerMeter = static_cast<int32_t>(dibLoad32(b, 24));
    h.yPelsPerMeter = static_cast<int32_t>(dibLoad32(b, 28));
    h.colorsUsed = dibLoad32(b, 32);
    h.colorsImportant = dibLoad32(b, 36);
    return h;
}

void DibHeader::store(std::span<uint8_t, kDibHeaderBytes> b) const {
    dibStore32(b, 0, size);
    dibStore32(b, 4, static_cast<uint32_t>(width));
    dibStore32(b, 8, static_cast<uint32_t>(height));
    dibStore16(b, 12, planes);
    dibStore16(b, 14, bitCount);
    dibStore32(b, 16, compression);
    dibStore32(b, 20, imageSize);
    dibStore32(b, 24, static_cast<uint32_t>(xPelsPerMeter));
    dibStore32(b, 28, static_cast<uint32_t>(yPelsPerMeter));
    dibStore32(b, 32, colorsUsed);
    dibStore32(b, 36, colorsImportant);
}

uint16_t dibColorCount(std::span<const uint8_t, kDibHeaderBytes> header) {
    // A core header has its 16-bit depth at offset 10 and no colours-used field, so this test must
    // come before offset 32 is read.
    if (dibLoad32(header, 0) == kDibCoreHeaderBytes) return fullTableOf(dibLoad16(header, 10));
    const uint32_t used = dibLoad32(header, 32);
    if (used != 0) return static_cast<uint16_t>(used);
    return fullTableOf(dibLoad16(header, 14));
}

int32_t dibPaletteBytes(std::span<const uint8_t, kDibHeaderBytes> header) {
    const int32_t entry = dibLoad32(header, 0) == kDibCoreHeaderBytes ? 3 : 4;
    return dibColorCount(header) * entry;
}

int32_t readDibHeader(const GlobalBlock* dib, std::span<uint8_t, kDibHeaderBytes> header) {
    if (dib == nullptr) return 0;
    std::fill(header.begin(), header.end(), uint8_t{0});
    std::copy_n(dib->begin(), std::min<size_t>(dib->size(), kDibHeaderBytes), header.begin());
    // Core headers go back as copied; filling in the 40-byte fields would write over bytes that
    // mean something else there.
    if (dibLoad32(header, 0) == kDibCoreHeaderBytes) return 1;
    DibHeader h = DibHeader::parse(header);
    if (h.imageSize == 0) {
        // 64-bit arithmetic with the row clamped below 2^32 first: a hostile width, depth or
        // height can neither overflow nor wrap into a small size.
        const int64_t rowBytes =
            std::clamp<int64_t>((int64_t{h.bitCount} * h.width + 31) / 32 * 4, 0, UINT32_MAX);
        // Rows are padded to 4 bytes: 24 bits at width 5 give (120 + 31) / 32 * 4 = 16, and a
        // height of -3 then makes 48.
        const int64_t size = rowBytes * std::llabs(int64_t{h.height});
        h.imageSize = static_cast<uint32_t>(std::clamp<int64_t>(size, 0, UINT32_MAX));
    }
    // The raw header still holds 0 at offset 32 here, so the depth decides: 8 bits give 256, 24
    // bits leave 0.
    if (h.colorsUsed == 0) h.colorsUsed = dibColorCount(header);
    h.store(header);
    return 1;
}

}  // namespace JQ
