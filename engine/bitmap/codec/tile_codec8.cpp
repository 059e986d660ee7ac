/*
 * Binds the shared block codec to 8-bit samples, for whole tiles and for 32 x 32 quarters. Body
 * readers expect the head to be consumed already, while the quarter reader takes its own.
 */
#include "engine/bitmap/codec/tile_codec8.h"

#include "engine/bitmap/codec/tile_codec_block.h"
#include "engine/bitmap/tiles/pix_blk.h"

namespace JQ {

void encodeBlock8(int width, int height, const uint8_t* samples, GrowBuffer& out, int depth,
                  int maxDepth) {
    tile_codec::BlockEncoder<uint8_t>(maxDepth).encode(samples, width, width, height, out, depth);
}

void decodeBlock8(int width, int height, uint8_t* out, ARCBase& arc) {
    tile_codec::decodeBlock<uint8_t>(out, width, width, height, arc);
}

void decodeRepeatBlock8(int count, const uint8_t* block, int32_t length, uint8_t* out) {
    tile_codec::expandRepeat<uint8_t>(count, block, length, out);
}

MaskByteExpander8 maskByteExpanders8(uint8_t mask) {
    // The table covers all 256 masks. Mask 0x81 takes literals at samples 0 and 7 and returns the
    // pointer advanced by two; the caller must have checked that they exist.
    return tile_codec::kExpanders<uint8_t>[mask];
}

void writeTileRecord8(ARCBase& arc, const uint8_t* samples, uint16_t value, uint8_t dirty,
                      uint8_t depth, int level) {
    tile_codec::writeRecord(arc, samples, kTileSide, kTileSide, {value, dirty, depth, 0},
                            level + 1);
}

void readTileBody8(ARCBase& arc, uint8_t form, uint8_t* samples) {
    tile_codec::readRecordBody(arc, form, samples, kTileSide);
}

void writeTile8(ARCBase& arc, const uint8_t* samples, uint16_t value, int qx, int qy, int level) {
    constexpr int kQuarterSide = kTileSide / 2;
    const uint8_t* quarter =
        samples ? samples + qy * kQuarterSide * kTileSide + qx * kQuarterSide : nullptr;
    tile_codec::writeRecord(arc, quarter, kTileSide, kQuarterSide,
                            {value, static_cast<uint8_t>(samples ? 1 : 0), 8, 0}, level);
}

BufferPtr<uint8_t> readTileQuarter8(ARCBase& arc, uint16_t& value) {
    return tile_codec::readQuarterRecord<uint8_t>(arc, value);
}

}  // namespace JQ
