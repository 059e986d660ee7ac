#pragma once
// Sample access of the three tile types in the form the planes need: every value is 16-bit at
// this interface. Writers expect the tile's memory to exist and be unshared (prepare()).

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk8.h"

namespace JQ::plane_ops {

inline uint16_t quantize16(uint16_t v) {
    return v;
}
inline uint16_t quantize8(uint16_t v) {
    return static_cast<uint16_t>((v >> 8) * 257);
}
inline uint16_t quantize1(uint16_t v) {
    return (v & 0x8000) ? 0xFFFF : 0;
}

// ---- 16- and 8-bit: samples stored as the tile's Sample, read back on the 16-bit scale ----
template <class T>
concept BlockTile = std::derived_from<T, PixBlk>;
template <BlockTile T>
using SampleOf = std::remove_pointer_t<decltype(T::data)>;

template <BlockTile T>
bool hasMemory(const T& t) {
    return t.hasBlock();
}
template <BlockTile T>
uint16_t get(const T& t, int x, int y) {
    return t.getPix(x, y);
}
template <BlockTile T>
void prepare(T& t) {
    t.writableData();
}
template <BlockTile T>
void put(T& t, int x, int y, uint16_t v) {
    t.data[y * kTileSide + x] = T::sampleOf(v);
}
template <BlockTile T>
void putSpan(T& t, int x, int y, int n, const uint16_t* v) {
    auto* d = t.data + y * kTileSide + x;
    for (int i = 0; i < n; ++i) d[i] = T::sampleOf(v[i]);
}
template <BlockTile T>
void fillSpan(T& t, int x, int y, int n, uint16_t v) {
    std::fill_n(t.data + y * kTileSide + x, n, T::sampleOf(v));
}
template <BlockTile T>
void getSpan(const T& t, int x, int y, int n, uint16_t* out) {
    if (!t.data) {
        std::fill_n(out, n, t.value);
        return;
    }
    const auto* s = t.data + y * kTileSide + x;
    for (int i = 0; i < n; ++i) out[i] = T::valueOf(s[i]);
}
template <BlockTile T>
void invertTile(T& t) {
    if (!t.hasBlock()) {
        t.value = T::valueOf(T::sampleOf(static_cast<uint16_t>(~t.value)));
        return;
    }
    auto* d = t.writableData();
    for (int i = 0; i < kTileSamples; ++i) d[i] = static_cast<SampleOf<T>>(~d[i]);
}
template <BlockTile T>
int64_t tileBytes(const T& t) {
    return t.hasBlock() ? 20 + static_cast<int64_t>(sizeof(SampleOf<T>)) * kTileSamples : 20;
}

// ---- 1-bit ----
inline bool hasMemory(const PixBlk1& t) {
    return t.hasBits();
}
inline uint16_t get(const PixBlk1& t, int x, int y) {
    return t.getPixel(x, y);
}
inline void prepare(PixBlk1& t) {
    t.materialize();
}
inline void put(PixBlk1& t, int x, int y, uint16_t v) {
    uint8_t& byte = t.bits[y * 8 + (x >> 3)];
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    byte = (v & 0x8000) ? (byte | bit) : (byte & ~bit);
}
inline void putSpan(PixBlk1& t, int x, int y, int n, const uint16_t* v) {
    for (int i = 0; i < n; ++i) put(t, x + i, y, v[i]);
}
// Byte-wise range fill: partial first byte, whole bytes, partial last byte.
inline void fillSpan(PixBlk1& t, int x, int y, int n, uint16_t v) {
    if (n <= 0) return;
    uint8_t* row = t.bits + y * 8;
    const bool set = (v & 0x8000) != 0;
    const int end = x + n;  // exclusive
    for (int b = x >> 3; b <= (end - 1) >> 3; ++b) {
        const int lo = std::max(x, b * 8) - b * 8;
        const int hi = std::min(end, b * 8 + 8) - b * 8;  // exclusive
        const uint8_t mask = static_cast<uint8_t>((0xFFu >> lo) & (0xFFu << (8 - hi)));
        row[b] = set ? (row[b] | mask) : (row[b] & ~mask);
    }
}
inline void getSpan(const PixBlk1& t, int x, int y, int n, uint16_t* out) {
    for (int i = 0; i < n; ++i) out[i] = t.getPixel(x + i, y);
}
inline void invertTile(PixBlk1& t) {
    if (!t.bits) {
        t.value ^= 0xFFFF;
        return;
    }
    for (int i = 0; i < PixBlk1::kBytes; ++i) t.bits[i] = static_cast<uint8_t>(~t.bits[i]);
}
inline int64_t tileBytes(const PixBlk1& t) {
    return t.hasBits() ? 520 : 8;
}

// Compaction over all samples or the inside part.
template <BlockTile T>
bool compactArea(T& t, int w, int h) {
    return (w >= 64 && h >= 64) ? t.compact() : t.compactArea(w, h);
}
inline bool compactArea(PixBlk1& t, int w, int h) {
    return (w >= 64 && h >= 64) ? t.compact() : t.compactRegion(w, h);
}

template <class T>
void setDirty(T& t) {
    t.dirty = 1;
}

}  // namespace JQ::plane_ops
