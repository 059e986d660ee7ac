/*
 * Reads and writes tile records of 16-bit samples, with the block coding itself left to the
 * tile_codec templates. The form byte in the head selects how the body is read: no samples, raw,
 * coded, or a nested 8-bit record. The writer picks the nested form when every sample has two
 * equal bytes, and the reader widens those bytes again. readTileBody16 expects the head to have
 * been read already, while readTileQuarter16 reads its own.
 */
#include "engine/bitmap/tile_codec16.h"

#include "engine/bitmap/pix_blk.h"
#include "engine/bitmap/tile_codec8.h"
#include "engine/bitmap/tile_codec_block.h"

namespace JQ {

namespace {

constexpr int kQuarterSide = 32;
constexpr int kQuarterSamples = kQuarterSide * kQuarterSide;

void readRawSamples(ARCBase& arc, uint16_t* samples, int count) {
    // A raw body has three more bytes between the form byte and its samples; a coded body has
    // none.
    arc.skip(3);
    auto bytes = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(count) * 2);
    arc.read(bytes.get(), count * 2);
    for (int i = 0; i < count; ++i) samples[i] = loadLE16(bytes.get() + 2 * i);
}

}  // namespace

void encodeBlock16(int width, int height, const uint16_t* samples, GrowBuffer& out, int depth,
                   int maxDepth) {
    tile_codec::BlockEncoder<uint16_t>(maxDepth).encode(samples, width, width, height, out, depth);
}

void decodeBlock16(int width, int height, uint16_t* out, ARCBase& arc, int /*depth*/) {
    tile_codec::decodeBlock<uint16_t>(out, width, width, height, arc);
}

void decodeRepeatBlock16(int count, const uint8_t* block, int32_t length, uint16_t* out) {
    tile_codec::expandRepeat<uint16_t>(count, block, length, out);
}

MaskByteExpander16 maskByteExpanders16(uint8_t mask) {
    return tile_codec::kExpanders<uint16_t>[mask];
}

// True when each sample is a byte times 257, so that its high byte alone restores it: 0x7F7F
// passes, 0x7F80 does not.
bool hasByteSamples16(const uint16_t* samples) {
    bool ok = true;
    for (int i = 0; i < kTileSamples; ++i) ok &= (samples[i] >> 8) == (samples[i] & 0xFF);
    return ok;
}

void writeTileRecord16(ARCBase& arc, const uint16_t* samples, uint16_t value, uint8_t dirty,
                       uint8_t depth, int level) {
    if (samples != nullptr && hasByteSamples16(samples)) {
        // The 8-bit record of the high bytes, as a converted 8-bit tile writes it.
        writeTileHead(arc, {value, dirty, depth, tile_form::kEightBit});
        uint8_t bytes[kTileSamples];
        for (int i = 0; i < kTileSamples; ++i) bytes[i] = static_cast<uint8_t>(samples[i] >> 8);
        // The nested value is reduced to two equal bytes: 0x1234 gives 0x12 * 257 = 0x1212. On
        // reading, this value replaces the one in the outer head.
        writeTileRecord8(arc, bytes, static_cast<uint16_t>((value >> 8) * 257), 1, 8, level);
        return;
    }
    GrowBuffer out;
    out.appendShort(value);
    out.appendByte(dirty);
    out.appendByte(depth);
    if (samples == nullptr) {
        // The form byte and the three bytes that readers skip when a tile has no samples.
        out.append("\0\0\0\0", 4);
    } else {
        out.appendByte(tile_form::kCoded);
        tile_codec::BlockEncoder<uint16_t>(level + 1).encode(samples, kTileSide, kTileSide,
                                                             kTileSide, out, 0);
    }
    arc.write(out.data(), out.length());
}

// Returns false when the nested 8-bit record has no samples; samples is then untouched and
// head.value describes the tile. An outer head of form kNone ends in malformed(), so callers must
// deal with it first.
bool readTileBody16(ARCBase& arc, TileRecordHead& head, uint16_t* samples) {
    switch (head.form) {
        case tile_form::kRaw:
            readRawSamples(arc, samples, kTileSamples);
            return true;
        case tile_form::kCoded:
            tile_codec::decodeBlock<uint16_t>(samples, kTileSide, kTileSide, kTileSide, arc);
            return true;
        case tile_form::kEightBit: {
            const TileRecordHead inner = readTileHead(arc);
            head.value = inner.value;
            head.dirty = inner.dirty;
            if (inner.form == tile_form::kNone) {
                arc.skip(3);
                return false;
            }
            uint8_t bytes[kTileSamples];
            readTileBody8(arc, inner.form, bytes);
            // Multiplying by 257 repeats the byte in both halves: 0xAB becomes 0xABAB.
            for (int i = 0; i < kTileSamples; ++i)
                samples[i] = static_cast<uint16_t>(bytes[i] * 257);
            return true;
        }
        default:
            tile_codec::malformed();
    }
}

// Null means the quarter is uniform and value holds its sample. A nested 8-bit record is not
// accepted here, unlike in readTileBody16.
std::unique_ptr<uint16_t[]> readTileQuarter16(ARCBase& arc, uint16_t& value) {
    const TileRecordHead head = readTileHead(arc);
    value = head.value;
    if (head.form == tile_form::kNone) {
        arc.skip(3);
        return nullptr;
    }
    auto quarter = std::make_unique_for_overwrite<uint16_t[]>(kQuarterSamples);
    if (head.form == tile_form::kRaw) {
        readRawSamples(arc, quarter.get(), kQuarterSamples);
    } else if (head.form == tile_form::kCoded) {
        tile_codec::decodeBlock<uint16_t>(quarter.get(), kQuarterSide, kQuarterSide, kQuarterSide,
                                          arc);
    } else {
        tile_codec::malformed();
    }
    return quarter;
}

}  // namespace JQ
