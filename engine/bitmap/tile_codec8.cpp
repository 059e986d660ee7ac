/*
 * Reads and writes tile records of 8-bit samples, either for a whole tile or for one 32 by 32
 * quarter. Both sizes go through writeRecord and readBody, which differ only in the side and
 * stride they are given. Records without samples carry just a value, and the quarter reader
 * handles those before it calls readBody.
 */
#include "engine/bitmap/tile_codec8.h"

#include "engine/bitmap/pix_blk.h"
#include "engine/bitmap/tile_codec_block.h"

namespace JQ {

namespace {

constexpr int kQuarterSide = 32;
constexpr int kQuarterSamples = kQuarterSide * kQuarterSide;

// The stride is separate from the side so that a quarter can be encoded in place inside a full
// tile. head.form is not used: the form byte follows from whether samples is null.
void writeRecord(ARCBase& arc, const uint8_t* samples, ptrdiff_t stride, int side,
                 const TileRecordHead& head, int maxDepth) {
    GrowBuffer out;
    out.appendShort(head.value);
    out.appendByte(head.dirty);
    out.appendByte(head.depth);
    if (samples == nullptr) {
        out.append("\0\0\0\0", 4);
    } else {
        out.appendByte(tile_form::kCoded);
        tile_codec::BlockEncoder<uint8_t>(maxDepth).encode(samples, stride, side, side, out, 0);
    }
    arc.write(out.data(), out.length());
}

// Handles only bodies that hold samples; kNone ends in malformed(), so callers must test for it
// first.
void readBody(ARCBase& arc, uint8_t form, uint8_t* samples, int side) {
    if (form == tile_form::kRaw) {
        arc.skip(3);
        arc.read(samples, side * side);
    } else if (form == tile_form::kCoded) {
        tile_codec::decodeBlock<uint8_t>(samples, side, side, side, arc);
    } else {
        tile_codec::malformed();
    }
}

}  // namespace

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
    return tile_codec::kExpanders<uint8_t>[mask];
}

void writeTileRecord8(ARCBase& arc, const uint8_t* samples, uint16_t value, uint8_t dirty,
                      uint8_t depth, int level) {
    // The encoder's depth limit is one more than level here, whereas writeTile8 passes level
    // unchanged.
    writeRecord(arc, samples, kTileSide, kTileSide, {value, dirty, depth, 0}, level + 1);
}

void readTileBody8(ARCBase& arc, uint8_t form, uint8_t* samples) {
    readBody(arc, form, samples, kTileSide);
}

// Writes quarter (qx, qy) of a full tile. With a tile side of 64, quarter (1, 1) starts at 1 * 32
// * 64 + 1 * 32 = 2080. Null samples give a record with dirty 0 and only the value.
void writeTile8(ARCBase& arc, const uint8_t* samples, uint16_t value, int qx, int qy, int level) {
    const uint8_t* quarter =
        samples ? samples + qy * kQuarterSide * kTileSide + qx * kQuarterSide : nullptr;
    writeRecord(arc, quarter, kTileSide, kQuarterSide,
                {value, static_cast<uint8_t>(samples ? 1 : 0), 8, 0}, level);
}

// Returns null for a uniform quarter, whose sample is then in value; otherwise the caller owns the
// 32 by 32 samples.
std::unique_ptr<uint8_t[]> readTileQuarter8(ARCBase& arc, uint16_t& value) {
    const TileRecordHead head = readTileHead(arc);
    value = head.value;
    if (head.form == tile_form::kNone) {
        arc.skip(3);
        return nullptr;
    }
    auto quarter = std::make_unique_for_overwrite<uint8_t[]>(kQuarterSamples);
    readBody(arc, head.form, quarter.get(), kQuarterSide);
    return quarter;
}

}  // namespace JQ
