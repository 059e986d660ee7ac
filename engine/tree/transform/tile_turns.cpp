#include "engine/tree/transform/tile_turns.h"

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

// out(x, y) = in(f(x, y)) in 8 x 8 squares, so the strided side stays within few cache lines.
template <class Index>
void transpose(const uint16_t* in, uint16_t* out, Index sourceIndex) {
    constexpr int kSquare = 8;
    for (int by = 0; by < kTileSide; by += kSquare)
        for (int bx = 0; bx < kTileSide; bx += kSquare)
            for (int y = by; y < by + kSquare; ++y)
                for (int x = bx; x < bx + kSquare; ++x)
                    out[y * kTileSide + x] = in[sourceIndex(x, y)];
}

}  // namespace

void turnTile(PixBlk16& tile, int turns) {
    switch (turns & 3) {
        case 1:
            return rewrite(tile, [](const uint16_t* in, uint16_t* out) {
                transpose(in, out, [](int x, int y) { return (63 - x) * kTileSide + y; });
            });
        case 2:
            return rewrite(tile, [](const uint16_t* in, uint16_t* out) {
                std::reverse_copy(in, in + kTileSamples, out);
            });
        case 3:
            return rewrite(tile, [](const uint16_t* in, uint16_t* out) {
                transpose(in, out, [](int x, int y) { return x * kTileSide + (63 - y); });
            });
        default:
            return;
    }
}

void mirrorTile(PixBlk16& tile, bool leftRight) {
    rewrite(tile, [leftRight](const uint16_t* in, uint16_t* out) {
        for (int y = 0; y < kTileSide; ++y) {
            const uint16_t* row = in + y * kTileSide;
            if (leftRight)
                std::reverse_copy(row, row + kTileSide, out + y * kTileSide);
            else
                std::memcpy(out + (63 - y) * kTileSide, row, kTileSide * sizeof(uint16_t));
        }
    });
}

}  // namespace JQ
