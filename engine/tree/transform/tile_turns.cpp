#include "engine/tree/transform/tile_turns.h"

#include <emmintrin.h>

#include <algorithm>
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

// A quarter turn by 8 x 8 squares: each square is transposed in registers, then its columns
// become the turned tile's rows, reversed (one turn) or in reversed row order (three turns).
void turnBySquares(const uint16_t* in, uint16_t* out, bool clockwise) {
    for (int by = 0; by < kTileSide; by += 8) {
        for (int bx = 0; bx < kTileSide; bx += 8) {
            __m128i a[8], t[8], u[8];
            for (int j = 0; j < 8; ++j)
                a[j] = _mm_loadu_si128(
                    reinterpret_cast<const __m128i*>(in + (by + j) * kTileSide + bx));
            for (int j = 0; j < 8; j += 2) {
                t[j] = _mm_unpacklo_epi16(a[j], a[j + 1]);
                t[j + 1] = _mm_unpackhi_epi16(a[j], a[j + 1]);
            }
            u[0] = _mm_unpacklo_epi32(t[0], t[2]), u[1] = _mm_unpackhi_epi32(t[0], t[2]);
            u[2] = _mm_unpacklo_epi32(t[1], t[3]), u[3] = _mm_unpackhi_epi32(t[1], t[3]);
            u[4] = _mm_unpacklo_epi32(t[4], t[6]), u[5] = _mm_unpackhi_epi32(t[4], t[6]);
            u[6] = _mm_unpacklo_epi32(t[5], t[7]), u[7] = _mm_unpackhi_epi32(t[5], t[7]);
            for (int k = 0; k < 8; k += 2) {
                // Column k of the square: in(bx + k, by .. by + 7).
                const __m128i col[2] = {_mm_unpacklo_epi64(u[k / 2], u[k / 2 + 4]),
                                        _mm_unpackhi_epi64(u[k / 2], u[k / 2 + 4])};
                for (int i = 0; i < 2; ++i) {
                    const int c = bx + k + i;
                    uint16_t* at = clockwise ? out + c * kTileSide + (56 - by)
                                             : out + (63 - c) * kTileSide + by;
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                                     clockwise ? reversed8(col[i]) : col[i]);
                }
            }
        }
    }
}

}  // namespace

void turnTile(PixBlk16& tile, int turns) {
    switch (turns & 3) {
        case 1:
            return rewrite(tile,
                           [](const uint16_t* in, uint16_t* out) { turnBySquares(in, out, true); });
        case 2:
            return rewrite(tile, [](const uint16_t* in, uint16_t* out) {
                for (int y = 0; y < kTileSide; ++y)
                    reverseRow(in + y * kTileSide, out + (63 - y) * kTileSide);
            });
        case 3:
            return rewrite(
                tile, [](const uint16_t* in, uint16_t* out) { turnBySquares(in, out, false); });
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
