#pragma once
// Device-independent bitmaps in memory blocks. A GlobalBlock stands for a clipboard or resource
// memory handle: a block of bytes whose size is known, so every read is checked against it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace JQ {

using GlobalBlock = std::vector<uint8_t>;

inline constexpr int kDibHeaderBytes = 40;
inline constexpr int kDibCoreHeaderBytes = 12;
inline constexpr uint32_t kBiRgb = 0;
inline constexpr uint32_t kBiBitfields = 3;

// The fields of a BITMAPINFOHEADER, read little-endian from its 40 bytes.
struct DibHeader {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;  // negative: rows stored top first
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t colorsUsed = 0;
    uint32_t colorsImportant = 0;

    static DibHeader parse(std::span<const uint8_t, kDibHeaderBytes> bytes);
    void store(std::span<uint8_t, kDibHeaderBytes> bytes) const;
};

// A little-endian 32-bit field at an offset the caller has checked against the bytes.
uint32_t dibLoad32(std::span<const uint8_t> bytes, size_t at);

// Colour-table entries a header implies: a core header by its own bit count field, any other by
// colours used when set, else the full table of its bit count (2, 16, 256; 0 above 8 bits).
uint16_t dibColorCount(std::span<const uint8_t, kDibHeaderBytes> header);
// Bytes of that table: 3 per entry after a core header, 4 otherwise.
int32_t dibPaletteBytes(std::span<const uint8_t, kDibHeaderBytes> header);

// Copies the first 40 bytes of the block into header (a shorter block is read as if padded
// with zeros) and fills an image size and colour count left 0. The image size uses the
// height's magnitude, so a top-down image does not get a negative size. 0 for a null block.
int32_t readDibHeader(const GlobalBlock* dib, std::span<uint8_t, kDibHeaderBytes> header);

}  // namespace JQ
