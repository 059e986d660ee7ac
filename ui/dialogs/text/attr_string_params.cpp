/*
 * Converts the dialog's parameter block to and from its struct, field by field at fixed byte
 * offsets. Reading checks the size and the limited fields first and fills the result last, so a
 * refused block changes nothing. Writing clears the block and then sets the same offsets, so the
 * two functions must be changed together.
 */
#include "ui/dialogs/text/attr_string_params.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Puts the value together byte by byte, so neither the machine's byte order nor the alignment of
// the offset matters. The helpers check no bounds; the callers' size test covers their offsets.
uint32_t paramU32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
uint16_t paramU16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
float paramF32(std::span<const uint8_t> b, size_t at) {
    const uint32_t bits = paramU32(b, at);
    float f;
    // Copies the bit pattern; a cast would convert the number instead.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
void putU32(std::span<uint8_t> b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void putU16(std::span<uint8_t> b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void putF32(std::span<uint8_t> b, size_t at, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    putU32(b, at, bits);
}

}  // namespace

bool readAttrStringParams(std::span<const uint8_t> b, AttrStringParams& out) {
    if (b.size() != AttrStringParams::kSize) return false;
    const auto faceField = b.subspan(AttrStringParams::kFaceOffset, AttrStringParams::kFaceField);
    // The search stays inside the 32-byte field, so a face without its NUL is refused and never
    // read on into the bytes behind it.
    const auto nul = std::find(faceField.begin(), faceField.end(), uint8_t{0});
    if (nul == faceField.end()) return false;
    const float size = paramF32(b, 28);
    const float spacing = paramF32(b, 32);
    const uint32_t background = paramU32(b, 48);
    const auto alignment = static_cast<int32_t>(paramU32(b, 56));
    if (b[12] > 1 || b[52] > 1 || b[60] > 1) return false;
    if (alignment < 0 || alignment > 3) return false;
    // Written as negated range tests because every comparison with a NaN is false: a NaN fails the
    // range and is refused, where testing for size < 1 or size > 500 would let it pass.
    if (!(size >= 1.0f && size <= 500.0f) || !(spacing >= -500.0f && spacing <= 500.0f))
        return false;
    if ((background & 0xFF000000u) != 0) return false;

    // Filled apart from out, which is assigned once at the end.
    AttrStringParams p;
    p.shown.code = paramU16(b, 0);
    p.shown.opacity = paramU16(b, 2);
    p.shown.colour = {paramU16(b, 4), paramU16(b, 6), paramU16(b, 8), paramU16(b, 10)};
    p.shown.italic = b[12];
    p.shown.size = size;
    p.shown.spacing = spacing;
    p.shown.height = static_cast<int32_t>(paramU32(b, 36));
    p.shown.advance = static_cast<int32_t>(paramU32(b, 40));
    p.shown.sameMask = static_cast<int32_t>(paramU32(b, 44));
    const std::string face(faceField.begin(), nul);
    p.shown.face = face.empty() ? nullptr : face.c_str();
    p.background = background;
    p.showActual = b[52];
    p.alignment = alignment;
    p.vertical = b[60];
    out = std::move(p);
    return true;
}

bool writeAttrStringParams(const AttrStringParams& in, std::span<uint8_t> b) {
    if (b.size() != AttrStringParams::kSize) return false;
    // Bytes 13..27, 53..55 and 93..127 belong to no field and stay zero from this fill, so equal
    // parameters give equal blocks.
    std::fill(b.begin(), b.end(), uint8_t{0});
    const auto& s = in.shown;
    putU16(b, 0, s.code);
    putU16(b, 2, s.opacity);
    putU16(b, 4, s.colour.red);
    putU16(b, 6, s.colour.green);
    putU16(b, 8, s.colour.blue);
    putU16(b, 10, s.colour.alpha);
    b[12] = s.italic;
    putF32(b, 28, s.size);
    putF32(b, 32, s.spacing);
    putU32(b, 36, static_cast<uint32_t>(s.height));
    putU32(b, 40, static_cast<uint32_t>(s.advance));
    putU32(b, 44, static_cast<uint32_t>(s.sameMask));
    putU32(b, 48, in.background);
    b[52] = in.showActual;
    putU32(b, 56, static_cast<uint32_t>(in.alignment));
    b[60] = in.vertical;
    const char* face = s.face.c_str();
    // Stopping at 31 bytes leaves the last byte of the field at zero as the NUL. A face of 5 bytes
    // fills 61..65 and is ended by the zero at 66.
    const size_t n = std::min(std::strlen(face), size_t{AttrStringParams::kFaceField - 1});
    std::copy(face, face + n, b.begin() + AttrStringParams::kFaceOffset);
    return true;
}
