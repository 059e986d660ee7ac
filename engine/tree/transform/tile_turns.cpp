#include "engine/tree/transform/tile_turns.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace JQ {

namespace {

// Replaces the tile's samples by what fill writes from the old ones.
template <class Fill>
void rewrite(PixBlk16& tile, Fill fill) {
    if (!tile.hasBlock()) return;
    const PixBlk16 source = tile;  // keeps the old block while the tile takes a fresh one
    tile.setUniform(0);
    uint16_t* out = tile.overwritableData();
    fill(source.data, out);
    tile.dirty = source.dirty;  // as uniform as before
}

// Eight samples in reverse order.
__m128i reversed8(__m128i v) {
    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    return _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
}

// One row of 64 samples reversed into out, eight samples to a register (SSE2, present on every
// x86-64 processor): the same samples as std::reverse_copy.
void reverseRow(const uint16_t* in, uint16_t* out) {
    for (int i = 0; i < kTileSide; i += 8) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kTileSide - 8 - i), reversed8(v));
    }
}

__m128i loadSamples(const uint16_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

void storeSamples(uint16_t* at, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
}

// Column c of a square (its samples from top to bottom) written as a row of the turned tile:
// reversed at the row's far end for one turn, at the row's near end for three.
template <bool Clockwise>
void storeColumn(uint16_t* out, int c, int by, __m128i column) {
    if constexpr (Clockwise)
        storeSamples(out + c * kTileSide + (56 - by), reversed8(column));
    else
        storeSamples(out + (63 - c) * kTileSide + by, column);
}

// A quarter turn by 8 x 8 squares: each square is transposed in registers (written out in
// full, so nothing goes through memory), then its columns become the turned tile's rows.
template <bool Clockwise>
void turnBySquares(const uint16_t* in, uint16_t* out) {
    for (int by = 0; by < kTileSide; by += 8) {
        for (int bx = 0; bx < kTileSide; bx += 8) {
            const uint16_t* s = in + by * kTileSide + bx;
            const __m128i r0 = loadSamples(s), r1 = loadSamples(s + kTileSide);
            const __m128i r2 = loadSamples(s + 2 * kTileSide), r3 = loadSamples(s + 3 * kTileSide);
            const __m128i r4 = loadSamples(s + 4 * kTileSide), r5 = loadSamples(s + 5 * kTileSide);
            const __m128i r6 = loadSamples(s + 6 * kTileSide), r7 = loadSamples(s + 7 * kTileSide);
            // Pairs of rows interleaved, then pairs of pairs: u0 holds columns 0 and 1 of rows
            // 0 .. 3, u4 the same of rows 4 .. 7, and so on.
            const __m128i t0 = _mm_unpacklo_epi16(r0, r1), t1 = _mm_unpackhi_epi16(r0, r1);
            const __m128i t2 = _mm_unpacklo_epi16(r2, r3), t3 = _mm_unpackhi_epi16(r2, r3);
            const __m128i t4 = _mm_unpacklo_epi16(r4, r5), t5 = _mm_unpackhi_epi16(r4, r5);
            const __m128i t6 = _mm_unpacklo_epi16(r6, r7), t7 = _mm_unpackhi_epi16(r6, r7);
            const __m128i u0 = _mm_unpacklo_epi32(t0, t2), u1 = _mm_unpackhi_epi32(t0, t2);
            const __m128i u2 = _mm_unpacklo_epi32(t1, t3), u3 = _mm_unpackhi_epi32(t1, t3);
            const __m128i u4 = _mm_unpacklo_epi32(t4, t6), u5 = _mm_unpackhi_epi32(t4, t6);
            const __m128i u6 = _mm_unpacklo_epi32(t5, t7), u7 = _mm_unpackhi_epi32(t5, t7);
            storeColumn<Clockwise>(out, bx, by, _mm_unpacklo_epi64(u0, u4));
            storeColumn<Clockwise>(out, bx + 1, by, _mm_unpackhi_epi64(u0, u4));
            storeColumn<Clockwise>(out, bx + 2, by, _mm_unpacklo_epi64(u1, u5));
            storeColumn<Clockwise>(out, bx + 3, by, _mm_unpackhi_epi64(u1, u5));
            storeColumn<Clockwise>(out, bx + 4, by, _mm_unpacklo_epi64(u2, u6));
            storeColumn<Clockwise>(out, bx + 5, by, _mm_unpackhi_epi64(u2, u6));
            storeColumn<Clockwise>(out, bx + 6, by, _mm_unpacklo_epi64(u3, u7));
            storeColumn<Clockwise>(out, bx + 7, by, _mm_unpackhi_epi64(u3, u7));
        }
    }
}

// A half turn: rows reversed into the rows in reversed order.
void halfTurn(const uint16_t* in, uint16_t* out) {
    for (int y = 0; y < kTileSide; ++y) reverseRow(in + y * kTileSide, out + (63 - y) * kTileSide);
}

// The same with whole rows written in sequence past the cache where the block allows, so the
// source's reads keep the memory bandwidth.
void halfTurnPastCache(const uint16_t* in, uint16_t* out) {
    if ((reinterpret_cast<uintptr_t>(out) & 15) != 0) {
        halfTurn(in, out);
        return;
    }
    for (int y = 0; y < kTileSide; ++y) {
        const uint16_t* row = in + y * kTileSide;
        uint16_t* to = out + (63 - y) * kTileSide;
        for (int i = 0; i < kTileSide; i += 8)
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + kTileSide - 8 - i),
                             reversed8(loadSamples(row + i)));
    }
    _mm_sfence();
}

}  // namespace

void turnTile(PixBlk16& tile, int turns, TurnStores stores) {
    switch (turns & 3) {
        case 1:
            return rewrite(tile, turnBySquares<true>);
        case 2:
            return rewrite(tile, stores == TurnStores::PastCache ? halfTurnPastCache : halfTurn);
        case 3:
            return rewrite(tile, turnBySquares<false>);
        default:
            return;
    }
}

void mirrorTile(PixBlk16& tile, bool leftRight) {
    rewrite(tile, [leftRight](const uint16_t* in, uint16_t* out) {
        for (int y = 0; y < kTileSide; ++y) {
            const uint16_t* row = in + y * kTileSide;
            if (leftRight)
                reverseRow(row, out + y * kTileSide);
            else
                std::memcpy(out + (63 - y) * kTileSide, row, kTileSide * sizeof(uint16_t));
        }
    });
}

}  // namespace JQ
