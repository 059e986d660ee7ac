/*
 * Gives the 16-, 8- and 1-bit tiles one set of overloaded functions, so code written over a tile
 * type can read, write, invert, measure and compact it without knowing how samples are stored. A
 * change runs in a fixed order: prepare() the tile, write with put(), putSpan() or fillSpan(),
 * then setDirty(), after which compactArea() may drop the memory again. Reading needs no
 * preparation.
 */
#pragma once
// Sample access of the three tile types in the form the planes need: every value is 16-bit at
// this interface. Writers expect the tile's memory to exist and be unshared (prepare()).

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/bitmap/pix_blk1.h"
#include "engine/bitmap/pix_blk16.h"
#include "engine/bitmap/pix_blk8.h"

namespace JQ::plane_ops {

inline uint16_t quantize16(uint16_t v) {
    return v;
}
// Predicts what getSpan() returns after a write: 0x12FF is stored as 0x12 and comes back as
// 0x1212.
inline uint16_t quantize8(uint16_t v) {
    return static_cast<uint16_t>((v >> 8) * 257);
}
// Uses the same top-bit test as the 1-bit put(): 0x8000 gives 0xFFFF, 0x7FFF gives 0.
inline uint16_t quantize1(uint16_t v) {
    return (v & 0x8000) ? 0xFFFF : 0;
}

// ---- 16-bit ----
inline bool hasMemory(const PixBlk16& t) {
    return t.hasBlock();
}
inline uint16_t get(const PixBlk16& t, int x, int y) {
    return t.getPix(x, y);
}
inline void prepare(PixBlk16& t) {
    t.writableData();
}
inline void put(PixBlk16& t, int x, int y, uint16_t v) {
    t.data[y * kTileSide + x] = v;
}
inline void putSpan(PixBlk16& t, int x, int y, int n, const uint16_t* v) {
    std::memcpy(t.data + y * kTileSide + x, v, n * sizeof(uint16_t));
}
inline void fillSpan(PixBlk16& t, int x, int y, int n, uint16_t v) {
    std::fill_n(t.data + y * kTileSide + x, n, v);
}
// A tile without a block reads as n copies of its uniform value.
inline void getSpan(const PixBlk16& t, int x, int y, int n, uint16_t* out) {
    if (t.data)
        std::memcpy(out, t.data + y * kTileSide + x, n * sizeof(uint16_t));
    else
        std::fill_n(out, n, t.value);
}
inline void invertTile(PixBlk16& t) {
    t.invert();
}
// The 8192 bytes are 64 * 64 samples of two bytes. A block shared by several tiles is counted in
// full for each of them.
inline int64_t tileBytes(const PixBlk16& t) {
    return t.hasBlock() ? 20 + 8192 : 20;
}

// ---- 8-bit ----
inline bool hasMemory(const PixBlk8& t) {
    return t.hasBlock();
}
inline uint16_t get(const PixBlk8& t, int x, int y) {
    return t.getPix(x, y);
}
inline void prepare(PixBlk8& t) {
    t.writableData();
}
inline void put(PixBlk8& t, int x, int y, uint16_t v) {
    t.data[y * kTileSide + x] = static_cast<uint8_t>(v >> 8);
}
inline void putSpan(PixBlk8& t, int x, int y, int n, const uint16_t* v) {
    uint8_t* d = t.data + y * kTileSide + x;
    for (int i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(v[i] >> 8);
}
inline void fillSpan(PixBlk8& t, int x, int y, int n, uint16_t v) {
    std::memset(t.data + y * kTileSide + x, v >> 8, n);
}
inline void getSpan(const PixBlk8& t, int x, int y, int n, uint16_t* out) {
    if (!t.data) {
        std::fill_n(out, n, t.value);
        return;
    }
    const uint8_t* s = t.data + y * kTileSide + x;
    for (int i = 0; i < n; ++i) out[i] = static_cast<uint16_t>(s[i] * 257);
}
// A uniform tile stays uniform and takes no block: 0x1212 becomes (255 - 0x12) * 257 = 0xEDED. An
// existing block is unshared first, so other tiles holding it keep their samples.
inline void invertTile(PixBlk8& t) {
    if (!t.hasBlock()) {
        t.value = static_cast<uint16_t>((255 - (t.value >> 8)) * 257);
        return;
    }
    uint8_t* d = t.writableData();
    for (int i = 0; i < kTileSamples; ++i) d[i] = static_cast<uint8_t>(~d[i]);
}
inline int64_t tileBytes(const PixBlk8& t) {
    return t.hasBlock() ? 20 + 4096 : 20;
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
    // A row of 64 samples takes 8 bytes, with the leftmost sample in the highest bit: x = 10 is
    // bit 0x20 of the row's second byte.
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
        // lo and hi are bit positions within byte b. For x = 5 and n = 6 the first byte gets mask
        // 0x07 (samples 5 to 7) and the second 0xE0 (samples 8 to 10).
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
inline bool compactArea(PixBlk16& t, int w, int h) {
    return (w >= 64 && h >= 64) ? t.compact() : t.compactArea(w, h);
}
// When the area is smaller than the tile, only its top-left w by h part is compared, so differing
// samples beyond it do not keep the block alive.
inline bool compactArea(PixBlk8& t, int w, int h) {
    return (w >= 64 && h >= 64) ? t.compact() : t.compactArea(w, h);
}
inline bool compactArea(PixBlk1& t, int w, int h) {
    return (w >= 64 && h >= 64) ? t.compact() : t.compactRegion(w, h);
}

inline void setDirty(PixBlk16& t) {
    t.dirty = 1;
}
// The 8-bit compact() and compactArea() pass over a tile that is not dirty, and the put and fill
// functions here leave the flag alone, so the caller has to set it.
inline void setDirty(PixBlk8& t) {
    t.dirty = 1;
}
inline void setDirty(PixBlk1& t) {
    t.dirty = 1;
}

}  // namespace JQ::plane_ops
