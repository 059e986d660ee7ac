/*
 * Packs a DIB into "image/bmp" bytes and unpacks it again, and bounds the size of bitmap that may
 * be offered. Going out, the pixel offset is worked out from the DIB's own header fields and
 * written into a 14-byte file header; coming back, that header is only checked and skipped. Reads
 * past the end of the data give 0.
 */
#include "platform/host/clipboard_dib.h"

#include <algorithm>

namespace JQ {

namespace {

constexpr int64_t kClipboardByteLimit = 0xFF0000;
constexpr size_t kBmpFileHeaderBytes = 14;

uint32_t dibU32(std::span<const uint8_t> b, size_t at) {
    if (at + 4 > b.size()) return 0;
    // The top byte is widened first, since shifting a promoted int by 24 could reach its sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t dibU16(std::span<const uint8_t> b, size_t at) {
    if (at + 2 > b.size()) return 0;
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

void putLe(QByteArray& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Bytes from the start of the packed DIB to its pixels.
uint64_t dibPixelOffset(std::span<const uint8_t> dib) {
    // A 12-byte header has 3-byte colour entries: at 8 bits, 12 + 256 * 3 = 780.
    const uint32_t headerSize = dibU32(dib, 0);
    if (headerSize == 12) {
        const uint16_t bits = dibU16(dib, 10);
        return headerSize + (bits <= 8 ? (uint64_t{1} << bits) * 3 : 0);
    }
    const uint16_t bits = dibU16(dib, 14);
    const uint32_t compression = dibU32(dib, 16);
    const uint32_t used = dibU32(dib, 32);
    constexpr uint32_t kBitfields = 3;
    // Only a 40-byte header is followed by separate masks.
    const uint64_t masks = headerSize == 40 && compression == kBitfields ? 12 : 0;
    // A zero count means the full table: 40 + 256 * 4 = 1064 at 8 bits.
    const uint64_t entries = used ? used : bits <= 8 ? uint64_t{1} << bits : 0;
    return headerSize + masks + entries * 4;
}

}  // namespace

bool fitsClipboard(int32_t width, int32_t height) {
    if (width < 0 || height < 0) return false;
    // Width 5 takes 15 bytes, rounded up to 16.
    const int64_t rowBytes = (int64_t{3} * width + 3) / 4 * 4;
    // Divided, not multiplied: the largest sizes overflow even 64 bits.
    return rowBytes == 0 || height <= (kClipboardByteLimit - 1) / rowBytes;
}

QByteArray bmpFileFromDib(std::span<const uint8_t> dib) {
    // Clamped, because a damaged header may claim a table longer than the data.
    const uint64_t offset = std::min<uint64_t>(dibPixelOffset(dib), dib.size());
    QByteArray file;
    file.reserve(static_cast<qsizetype>(kBmpFileHeaderBytes + dib.size()));
    file.append("BM");
    putLe(file, static_cast<uint32_t>(kBmpFileHeaderBytes + dib.size()), 4);
    putLe(file, 0, 4);
    putLe(file, static_cast<uint32_t>(kBmpFileHeaderBytes + offset), 4);
    file.append(reinterpret_cast<const char*>(dib.data()), static_cast<qsizetype>(dib.size()));
    return file;
}

std::span<const uint8_t> dibFromBmpFile(const QByteArray& file) {
    // A bare file header is refused too, so an empty DIB does not survive the round trip.
    if (file.size() <= static_cast<qsizetype>(kBmpFileHeaderBytes) || file[0] != 'B' ||
        file[1] != 'M')
        return {};
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.constData());
    return {bytes + kBmpFileHeaderBytes, static_cast<size_t>(file.size()) - kBmpFileHeaderBytes};
}

}  // namespace JQ
