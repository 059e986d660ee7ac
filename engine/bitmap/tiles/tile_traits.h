#pragma once
// The one place where the three tile types meet generic code: planes and super-tiles are written
// once over TileTraits<Tile>, which maps each operation onto the type's own members. Values cross
// this interface on the 16-bit scale; writers expect the tile's memory to exist and be unshared
// (prepare()).

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk1_ops.h"
#include "engine/bitmap/tiles/pix_blk8.h"

namespace JQ {

class ARCBase;

template <class Tile>
struct TileTraits;

// The 16- and 8-bit tiles share every operation; they differ in sample type and depth tag.
template <class Tile, uint8_t Tag>
struct BlockTileTraits {
    using Sample = std::remove_pointer_t<decltype(Tile::data)>;
    static constexpr uint8_t kTag = Tag;  // depth tag in a super-tile's word
    static constexpr int kBits = static_cast<int>(sizeof(Sample)) * 8;

    // The value a sample of this depth keeps of v.
    static uint16_t quantize(uint16_t v) { return Tile::valueOf(Tile::sampleOf(v)); }

    static bool hasMemory(const Tile& t) { return t.hasBlock(); }
    // Bytes the tile accounts for in a plane's memory size.
    static int64_t memoryBytes(const Tile& t) {
        return t.hasBlock() ? 20 + static_cast<int64_t>(sizeof(Sample)) * kTileSamples : 20;
    }
    static void makeUniform(Tile& t, uint16_t v) { t.setUniform(v); }
    static bool compact(Tile& t) { return t.compact(); }
    // Compaction over the inside w x h part of a tile at a plane's edge.
    static bool compactArea(Tile& t, int w, int h) {
        return (w >= kTileSide && h >= kTileSide) ? t.compact() : t.compactArea(w, h);
    }

    static uint16_t get(const Tile& t, int x, int y) { return t.getPix(x, y); }
    static void getSpan(const Tile& t, int x, int y, int n, uint16_t* out) {
        if (!t.data) {
            std::fill_n(out, n, t.value);
            return;
        }
        const Sample* s = t.data + y * kTileSide + x;
        for (int i = 0; i < n; ++i) out[i] = Tile::valueOf(s[i]);
    }

    static void prepare(Tile& t) { t.writableData(); }
    static void put(Tile& t, int x, int y, uint16_t v) {
        t.data[y * kTileSide + x] = Tile::sampleOf(v);
    }
    static void putSpan(Tile& t, int x, int y, int n, const uint16_t* v) {
        Sample* d = t.data + y * kTileSide + x;
        for (int i = 0; i < n; ++i) d[i] = Tile::sampleOf(v[i]);
    }
    static void fillSpan(Tile& t, int x, int y, int n, uint16_t v) {
        std::fill_n(t.data + y * kTileSide + x, n, Tile::sampleOf(v));
    }
    // Complements every sample (copy on write), or the value of a uniform tile.
    static void invert(Tile& t) {
        if (!t.hasBlock()) {
            t.value = Tile::valueOf(Tile::sampleOf(static_cast<uint16_t>(~t.value)));
            return;
        }
        Sample* d = t.writableData();
        for (int i = 0; i < kTileSamples; ++i) d[i] = static_cast<Sample>(~d[i]);
    }

    // The tile as 8-bit samples (the high byte of each 16-bit one), for the quarter records.
    static void toEight(const Tile& t, PixBlk8& out) {
        if constexpr (std::is_same_v<Tile, PixBlk8>)
            out = t;
        else
            out.convertFrom16(t);
    }
    static void write(const Tile& t, ARCBase& arc, int level) { t.write(arc, level); }
    static void read(Tile& t, ARCBase& arc) { t.read(arc); }
};

template <>
struct TileTraits<PixBlk16> : BlockTileTraits<PixBlk16, 0> {};

template <>
struct TileTraits<PixBlk8> : BlockTileTraits<PixBlk8, 8> {};

template <>
struct TileTraits<PixBlk1> {
    static constexpr uint8_t kTag = 1;
    static constexpr int kBits = 1;

    static uint16_t quantize(uint16_t v) { return (v & 0x8000) ? 0xFFFF : 0; }

    static bool hasMemory(const PixBlk1& t) { return t.hasBits(); }
    static int64_t memoryBytes(const PixBlk1& t) { return t.hasBits() ? 520 : 8; }
    static void makeUniform(PixBlk1& t, uint16_t v) {
        t.freeBits();
        t.value = quantize(v);
        t.dirty = 0;
    }
    static bool compact(PixBlk1& t) { return t.compact(); }
    static bool compactArea(PixBlk1& t, int w, int h) {
        return (w >= kTileSide && h >= kTileSide) ? t.compact() : t.compactRegion(w, h);
    }

    static uint16_t get(const PixBlk1& t, int x, int y) { return t.getPixel(x, y); }
    static void getSpan(const PixBlk1& t, int x, int y, int n, uint16_t* out) {
        for (int i = 0; i < n; ++i) out[i] = t.getPixel(x + i, y);
    }

    static void prepare(PixBlk1& t) { t.materialize(); }
    static void put(PixBlk1& t, int x, int y, uint16_t v) {
        uint8_t& byte = t.bits[y * 8 + (x >> 3)];
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        byte = (v & 0x8000) ? (byte | bit) : (byte & ~bit);
    }
    static void putSpan(PixBlk1& t, int x, int y, int n, const uint16_t* v) {
        for (int i = 0; i < n; ++i) put(t, x + i, y, v[i]);
    }
    // Byte-wise range fill: partial first byte, whole bytes, partial last byte.
    static void fillSpan(PixBlk1& t, int x, int y, int n, uint16_t v) {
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
    static void invert(PixBlk1& t) {
        if (!t.bits) {
            t.value ^= 0xFFFF;
            return;
        }
        for (int i = 0; i < PixBlk1::kBytes; ++i) t.bits[i] = static_cast<uint8_t>(~t.bits[i]);
    }

    static void toEight(const PixBlk1& t, PixBlk8& out) { out.convertFrom1(t); }
    // The one-bit record has a single form: the level is not used.
    static void write(const PixBlk1& t, ARCBase& arc, int /*level*/) { PixBlk1Ops::write(t, arc); }
    static void read(PixBlk1& t, ARCBase& arc) { PixBlk1Ops::read(t, arc); }
};

}  // namespace JQ
