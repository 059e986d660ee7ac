#pragma once
// The path-text dialog's 128-byte parameter block (little-endian): the shown style without its
// face at 0..47, background 48, show actual 52, alignment 56, vertical 60, the face (CP932,
// NUL-terminated within 32 bytes) at 61. The layout is kept in the dialog store and in
// recorder files, so it never changes.

#include <cstdint>
#include <span>

#include "engine/stroke/text/glyph_line.h"

struct AttrStringParams {
    static constexpr int32_t kSize = 128;
    static constexpr int kFaceOffset = 61;
    static constexpr int kFaceField = 32;

    JQ::FStroke::CharStyle shown;
    uint32_t background = 0xFFFFFF;  // 0x00BBGGRR
    uint8_t showActual = 1;
    int32_t alignment = 0;
    uint8_t vertical = 0;
};

// False, out untouched, for another size or a value the dialog's controls cannot hold: a face
// without its NUL in its field, flags other than 0/1, an alignment outside 0..3, a size outside
// 1..500 or a spacing outside -500..500 (or not a number), a colour with a high byte.
bool readAttrStringParams(std::span<const uint8_t> block, AttrStringParams& out);
// False, nothing written, for another size. A face too long for its field is cut at 31 bytes.
bool writeAttrStringParams(const AttrStringParams& in, std::span<uint8_t> block);
