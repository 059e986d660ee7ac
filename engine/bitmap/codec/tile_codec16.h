#pragma once
// Lossless coding of 16-bit samples: coded blocks, whole-tile record bodies (including the
// form that stores an 8-bit record when every sample is b * 257) and the read-only 32 x 32
// quarter records of the older layout. Decoders throw JQ::Err 100005 on any stream that does
// not fit its block and never touch memory outside it.

#include <cstdint>

#include "engine/bitmap/codec/tile_codec_record.h"
#include "engine/bitmap/runtime/jq_allocator.h"

namespace JQ {

class ARCBase;
class GrowBuffer;

// Appends the coded block of width x height samples (row by row); callers pass depth 0.
void encodeBlock16(int width, int height, const uint16_t* samples, GrowBuffer& out, int depth,
                   int maxDepth);
// Reads one coded block of width x height samples (at most 4096). Depth is informational.
void decodeBlock16(int width, int height, uint16_t* out, ARCBase& arc, int depth = 0);
// Expands the `length` bytes of a repeat payload (mask, then u16 run values).
void decodeRepeatBlock16(int count, const uint8_t* block, int32_t length, uint16_t* out);

using MaskByteExpander16 = const uint8_t* (*)(uint16_t* out, const uint8_t* values,
                                              uint16_t& current);
MaskByteExpander16 maskByteExpanders16(uint8_t mask);

// True when every one of the 4096 samples has equal high and low bytes.
bool hasByteSamples16(const uint16_t* samples);

// Whole-tile record: head, then no samples (null samples: four zero bytes), an 8-bit record of
// the high bytes (form 18) or a coded block split down to 64 >> (level + 1).
void writeTileRecord16(ARCBase& arc, const uint16_t* samples, uint16_t value, uint8_t dirty,
                       uint8_t depth, int level);
// Reads the samples behind a head whose form is 1, 2 or 18 into 4096 samples. For form 18 the
// head takes the inner record's value and modified byte, and false means that record held no
// samples (the tile is uniform). Other forms: 100005.
bool readTileBody16(ARCBase& arc, TileRecordHead& head, uint16_t* samples);

// Reads a quarter record: 1024 samples, or null with the quarter's value in `value`.
BufferPtr<uint16_t> readTileQuarter16(ARCBase& arc, uint16_t& value);

}  // namespace JQ
