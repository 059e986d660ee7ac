/*
 * Writes and reads the records of 16-bit tiles on top of the shared block codec. A tile whose
 * samples all fit in a byte goes out as a 16-bit head followed by a complete 8-bit record; other
 * tiles get one coded block. Reading follows the form in the head, which the caller must already
 * have taken from the archive.
 */
#include "engine/bitmap/codec/tile_codec16.h"

#include "engine/bitmap/codec/tile_codec8.h"
#include "engine/bitmap/codec/tile_codec_block.h"
#include "engine/bitmap/tiles/pix_blk.h"

namespace JQ {

void encodeBlock16(int width, int height, const uint16_t* samples, GrowBuffer& out, int depth,
                   int maxDepth) {
    tile_codec::BlockEncoder<uint16_t>(maxDepth).encode(samples, width, width, height, out, depth);
}

void decodeBlock16(int width, int height, uint16_t* out, ARCBase& arc, int /*depth*/) {
    tile_codec::decodeBlock<uint16_t>(out, width, width, height, arc);
}

void decodeRepeatBlock16(int count, const uint8_t* block, int32_t length, uint16_t* out) {
    // For 16 samples the mask takes 2 bytes; three set flags then need 6 bytes of values, so a
    // length below 8 throws.
    tile_codec::expandRepeat<uint16_t>(count, block, length, out);
}

MaskByteExpander16 maskByteExpanders16(uint8_t mask) {
    return tile_codec::kExpanders<uint16_t>[mask];
}

bool hasByteSamples16(const uint16_t* samples) {
    bool ok = true;
    // Equal halves mean the sample is b * 257, as 0x1212 is 0x12 * 257, so dropping the low byte
    // loses nothing.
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
        // The inner value must be a doubled byte as well: 0x1234 becomes 0x1212. The level goes on
        // unchanged because writeTileRecord8 adds the one itself.
        writeTileRecord8(arc, bytes, static_cast<uint16_t>((value >> 8) * 257), 1, 8, level);
        return;
    }
    tile_codec::writeRecord(arc, samples, kTileSide, kTileSide, {value, dirty, depth, 0},
                            level + 1);
}

bool readTileBody16(ARCBase& arc, TileRecordHead& head, uint16_t* samples) {
    if (head.form != tile_form::kEightBit) {
        tile_codec::readRecordBody(arc, head.form, samples, kTileSide);
        return true;
    }
    const TileRecordHead inner = readTileHead(arc);
    head.value = inner.value;
    head.dirty = inner.dirty;
    if (inner.form == tile_form::kNone) {
        // An empty record ends in four zero bytes and the head took the first as its form. The
        // samples stay unwritten, so the caller has to use head.value.
        arc.skip(3);
        return false;
    }
    uint8_t bytes[kTileSamples];
    // An inner form 18 is refused here, so records can't nest further.
    readTileBody8(arc, inner.form, bytes);
    for (int i = 0; i < kTileSamples; ++i) samples[i] = static_cast<uint16_t>(bytes[i] * 257);
    return true;
}

BufferPtr<uint16_t> readTileQuarter16(ARCBase& arc, uint16_t& value) {
    return tile_codec::readQuarterRecord<uint16_t>(arc, value);
}

}  // namespace JQ
