#pragma once
// Lossless coding of 8-bit samples: coded blocks, whole-tile record bodies and the 32 x 32
// quarter records of the older layout. The encoder is deterministic: the same samples and
// level always give the same bytes. Decoders throw JQ::Err 100005 on any stream that does not
// fit its block and never touch memory outside it.

#include <cstdint>

#include "engine/bitmap/codec/tile_codec_record.h"
#include "engine/bitmap/runtime/jq_allocator.h"

namespace JQ {

class ARCBase;
class GrowBuffer;

// Appends the coded block of width x height samples (row by row). Callers pass depth 0; the
// smallest block split off is width >> maxDepth wide.
void encodeBlock8(int width, int height, const uint8_t* samples, GrowBuffer& out, int depth,
                  int maxDepth);
// Reads one coded block of width x height samples (at most 4096).
void decodeBlock8(int width, int height, uint8_t* out, ARCBase& arc);
// Expands the `length` bytes of a repeat payload (mask, then literals) into count samples.
void decodeRepeatBlock8(int count, const uint8_t* block, int32_t length, uint8_t* out);

// Per mask byte: expands 8 samples, returns the advanced literal pointer.
using MaskByteExpander8 = const uint8_t* (*)(uint8_t* out, const uint8_t* literals,
                                             uint8_t& current);
MaskByteExpander8 maskByteExpanders8(uint8_t mask);

// Whole-tile record: head, then no samples (null samples: four zero bytes) or a coded block
// split down to 64 >> (level + 1).
void writeTileRecord8(ARCBase& arc, const uint8_t* samples, uint16_t value, uint8_t dirty,
                      uint8_t depth, int level);
// Reads the samples behind a head whose form is 1 or 2 into 4096 samples; other forms: 100005.
void readTileBody8(ARCBase& arc, uint8_t form, uint8_t* samples);

// Quarter (qx, qy) of a tile (samples null when the tile has no block), split down to
// 32 >> level.
void writeTile8(ARCBase& arc, const uint8_t* samples, uint16_t value, int qx, int qy, int level);
// Reads a quarter record: 1024 samples, or null with the quarter's value in `value`.
BufferPtr<uint8_t> readTileQuarter8(ARCBase& arc, uint16_t& value);

}  // namespace JQ
