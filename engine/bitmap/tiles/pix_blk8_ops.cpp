// Operations on 8-bit tiles: conversion from 16-bit tiles, shifted copies between 8- and 16-bit
// tiles, masked blends.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/bitmap/tiles/tile_chunk.h"

namespace JQ {

namespace {

// One blended sample on the 16-bit scale; mask 0 keeps d, mask 255 gives s.
inline uint8_t blendByte(uint8_t d, uint8_t s, uint32_t weight) {
    const int32_t d16 = d * 257, s16 = s * 257;
    const int64_t mixed = d16 + ((static_cast<int64_t>(weight) * (s16 - d16)) >> 16);
    return static_cast<uint8_t>(mixed >> 8);
}

inline uint32_t blendWeight(uint8_t m) {
    return m * 257u + (m >= 128 ? 1u : 0u);
}

}  // namespace

void PixBlk8::convertFrom16(const PixBlk16& src) {
    // Pin the source: it may share this tile's block state through an alias.
    const PixBlk16 keep(src);
    value = static_cast<uint16_t>((keep.value >> 8) * 257);
    dirty = 1;
    release();
    if (!keep.chunk) return;
    takeBlock();
    const uint16_t* from = keep.data;
    uint8_t* to = data;
    int i = 0;
#if defined(__SSE2__)
    // The high bytes of sixteen samples at a time: the same bytes as the loop below.
    for (; i + 16 <= kTileSamples; i += 16) {
        const __m128i a =
            _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)), 8);
        const __m128i b =
            _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < kTileSamples; ++i) to[i] = static_cast<uint8_t>(from[i] >> 8);
}

void PixBlk8::copyShiftedTo16(PixBlk16& dst, int dx, int dy) const {
    if (dx == 0 && dy == 0) {
        dst.copyFrom(*this);
        return;
    }
    shiftInto(dst, dx, dy);
}

void PixBlk8::copyShiftedFrom16(const PixBlk16& src, int dx, int dy) {
    if (dx == 0 && dy == 0) {
        convertFrom16(src);
        return;
    }
    unshare();  // the destination becomes its own even when nothing lands on it
    // Source (x, y) lands on (x + dx, y + dy): the source's shifted copy the other way.
    src.copyShiftedTo8(*this, -dx, -dy);
}

void PixBlk8::blendMasked(const PixBlk8& src, const PixBlk8& mask) {
    if (!mask.chunk) {
        if (mask.value == 0) return;
        if (mask.value == 0xFFFF) {
            *this = src;
            return;
        }
        const uint32_t weight = mask.value + (mask.value >> 15u);
        const PixBlk8 s(src);  // may be this tile
        if (!s.chunk && !chunk) {
            value = static_cast<uint16_t>(blendByte(value >> 8, s.value >> 8, weight) * 257);
        } else if (!s.chunk) {
            unshare();
            const uint8_t sv = s.value >> 8;
            for (int i = 0; i < kTileSamples; ++i) data[i] = blendByte(data[i], sv, weight);
        } else {
            writableData();
            for (int i = 0; i < kTileSamples; ++i) data[i] = blendByte(data[i], s.data[i], weight);
        }
        dirty = 1;
        return;
    }
    const PixBlk8 s(src), m(mask);
    writableData();
    const uint8_t sv = s.value >> 8;
    for (int i = 0; i < kTileSamples; ++i) {
        const uint8_t mv = m.data[i];
        if (mv == 0) continue;
        data[i] = blendByte(data[i], s.data ? s.data[i] : sv, blendWeight(mv));
    }
    dirty = 1;
}
}  // namespace JQ
