/*
 * Prebuilds a gradient's ramp as a strip of tiles and serves blocks of the gradient by copying
 * from it. readTileRamp calls buildTileRamp each time; that reuses the strip kept in the
 * gradient's GradientDrawing or repaints it from rows stretched by the installed resampler.
 * stripTile then maps a block to a strip tile, and assembleBlock joins the tiles a block touches.
 * The painting in buildTileRamp and the mapping in stripTile must agree for each direction, so a
 * change to one needs the matching change in the other.
 */
#include "engine/storage/gradient/tile_ramp.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace JQ {

namespace {

RampResizer installedResizer = nullptr;

int32_t directionOf(const FBitmapGrad& grad) {
    return grad.gradFlags & 3;
}

// Number of ramp positions. On the diagonals, x + y and x - y + height - 1 run from 0 to width +
// height - 2, so the sum of the sides covers them.
int32_t stretchLength(const FBitmapGrad& grad) {
    switch (directionOf(grad)) {
        case directionAcross:
            return grad.width;
        case directionDown:
            return grad.height;
        default:
            return grad.width + grad.height;
    }
}

// Where the anti-diagonal's strip is shifted: (height - 1) split into whole tiles and the rest.
int32_t antiDiagonalTiles(const FBitmapGrad& grad) {
    // For height 100 this is 99 div 64 = 1 tile, with a shift of 35 left over.
    return floorDiv(grad.height - 1, kTileSide);
}
int32_t antiDiagonalShift(const FBitmapGrad& grad) {
    return floorMod(grad.height - 1, kTileSide);
}

// The ramp's rows, mirrored as the mode asks, stretched to length samples: channel rows one
// after the other, then the opacity row. Empty when the resampler gives nothing.
std::vector<uint16_t> stretchedRows(FBitmapGrad& grad, const GradientDrawing& d, int32_t length) {
    FBitmap& ramp = *grad.contentPlane;
    const int32_t L = d.rampLength;
    const auto rampLength = static_cast<size_t>(L);
    std::vector<uint16_t> colour(d.rampRows);
    std::vector<uint16_t> opeque(d.rampOpeque);
    const bool reversed = (grad.gradFlags & kReversedMode) != 0;
    // The anti-diagonal has the opposite default: its row is mirrored when the reversed bit is
    // clear and left alone when it is set. Colour and opacity turn together so they stay matched.
    if (reversed != (directionOf(grad) == directionAntiDiagonal)) {
        for (int32_t c = 0; c < d.rampChannels; ++c) {
            auto first = colour.begin() + static_cast<ptrdiff_t>(c * rampLength);
            std::reverse(first, first + L);
        }
        std::reverse(opeque.begin(), opeque.end());
    }
    std::unique_ptr<FBitmap> row(ramp.createEmpty(L, 1, ramp.tag));
    std::vector<uint16_t*> pointers;
    for (int32_t c = 0; c < d.rampChannels; ++c) pointers.push_back(colour.data() + c * rampLength);
    row->putRow({0, 0}, L, pointers.data(), false);
    row->newOpeque(0xFFFF, 16);
    uint16_t* opequeRow = opeque.data();
    row->opequePlane->putRow({0, 0}, L, &opequeRow, false);

    std::unique_ptr<FBitmap> stretched(installedResizer(*row, length, 1));
    if (!stretched || stretched->width < length) return {};
    const auto n = static_cast<size_t>(length);
    // Starting at 0xFFFF leaves the opacity row fully opaque when the stretched bitmap has no
    // opacity plane.
    std::vector<uint16_t> out((static_cast<size_t>(d.rampChannels) + 1) * n, 0xFFFF);
    pointers.clear();
    for (int32_t c = 0; c < d.rampChannels; ++c) pointers.push_back(out.data() + c * n);
    stretched->getRow({0, 0}, length, pointers.data());
    if (stretched->opequePlane) {
        uint16_t* target = out.data() + static_cast<size_t>(d.rampChannels) * n;
        stretched->opequePlane->getRow({0, 0}, length, &target);
    }
    return out;
}

}  // namespace

void setRampResizer(RampResizer resizer) {
    installedResizer = resizer;
}

bool rampResizerInstalled() {
    return installedResizer != nullptr;
}

bool buildTileRamp(FBitmapGrad& grad) {
    if (!grad.contentPlane || !installedResizer) return false;
    // Read before buildRampRows, so that the strip is repainted even if that call resets the flag.
    const bool stale = grad.rampStale != 0;
    if (!buildRampRows(grad)) return false;
    GradientDrawing& d = gradientDrawing(grad);
    const int32_t length = stretchLength(grad);
    if (!stale && d.tileRampMode == grad.gradFlags && d.tileRampLength == length &&
        !d.tileRampOpeque.empty())
        return true;
    // Cleared before anything below can fail: the reuse test above needs a non-empty opacity list,
    // so a failed build is tried again on the next call.
    d.tileRamp.clear();
    d.tileRampOpeque.clear();
    if (length <= 0) return false;
    const std::vector<uint16_t> rows = stretchedRows(grad, d, length);
    if (rows.empty()) return false;

    const int32_t direction = directionOf(grad);
    const int32_t shift = direction == directionAntiDiagonal ? antiDiagonalShift(grad) : 0;
    // The diagonals' runs reach one tile past the last position.
    const int32_t tiles = (length + shift + kTileSide - 1) / kTileSide + 1;
    const int32_t planes = d.rampChannels + 1;  // the opacity last
    // One sample buffer per tile and plane, at index tile * planes + plane. Cells that no position
    // reaches keep 0, in the opacity plane too.
    std::vector<std::vector<uint16_t>> samples(static_cast<size_t>(tiles * planes),
                                               std::vector<uint16_t>(kTileSamples, 0));
    // Writes one position into all planes at a strip column. Columns outside the strip are
    // dropped, because the diagonal runs can start left of it for small positions.
    auto paint = [&](int32_t stripX, int32_t y, int32_t position) {
        if (stripX < 0) return;
        const int32_t tile = stripX / kTileSide;
        if (tile >= tiles) return;
        const int32_t cell = y * kTileSide + stripX % kTileSide;
        for (int32_t p = 0; p < planes; ++p)
            samples[static_cast<size_t>(tile * planes + p)][static_cast<size_t>(cell)] =
                rows[static_cast<size_t>(p) * static_cast<size_t>(length) +
                     static_cast<size_t>(position)];
    };
    for (int32_t i = 0; i < length; ++i) {
        if (direction == directionDown) {
            // Row i mod 64 of tile i div 64, all across.
            const int32_t left = (i / kTileSide) * kTileSide;
            for (int32_t x = 0; x < kTileSide; ++x) paint(left + x, i % kTileSide, i);
            continue;
        }
        // A column (across), or a run moving one column per row down the strip: left for the
        // diagonal, right for the anti-diagonal.
        for (int32_t r = 0; r < kTileSide; ++r) {
            // Diagonal: position 70 in row 10 goes to column 60, where x + y is 70 again.
            // Anti-diagonal with height 100 (shift 35): position 99 in row 0 goes to column 64,
            // the first column of tile 1, which is the tile stripTile gives for block (0, 0).
            const int32_t x = direction == directionAcross     ? i
                              : direction == directionDiagonal ? i - r
                                                               : i - shift + r;
            paint(x, r, i);
        }
    }
    d.tileRamp.resize(static_cast<size_t>(tiles));
    d.tileRampOpeque.resize(static_cast<size_t>(tiles));
    for (int32_t t = 0; t < tiles; ++t) {
        TileList& list = d.tileRamp[static_cast<size_t>(t)];
        list.resize(d.rampChannels);
        for (int32_t p = 0; p < planes; ++p) {
            PixBlk16& tile =
                p < d.rampChannels ? list[p] : d.tileRampOpeque[static_cast<size_t>(t)];
            tile.load(samples[static_cast<size_t>(t * planes + p)].data(), 0);
            tile.dirty = 1;
            tile.compact();
        }
    }
    d.tileRampMode = grad.gradFlags;
    d.tileRampLength = length;
    return true;
}

namespace {

// Strip tile of the aligned block (bx, by).
int32_t stripTile(const FBitmapGrad& grad, int32_t bx, int32_t by) {
    switch (directionOf(grad)) {
        case directionAcross:
            return bx;
        case directionDiagonal:
            return bx + by;
        case directionDown:
            return by;
        default:
            return bx - by + antiDiagonalTiles(grad);
    }
}

// out = the block at origin assembled from the strip tiles under it (empty outside the strip).
template <class TileOf>
void assembleBlock(const FBitmapGrad& grad, int32_t tiles, IntPoint origin, TileOf tileOf,
                   PixBlk16& out) {
    // floorDiv keeps dx and dy in 0 .. 63 for negative origins too: origin.x = -10 gives bx = -1
    // and dx = 54.
    const int32_t bx = floorDiv(origin.x, kTileSide);
    const int32_t by = floorDiv(origin.y, kTileSide);
    const int32_t dx = origin.x - bx * kTileSide;
    const int32_t dy = origin.y - by * kTileSide;
    auto source = [&](int32_t ax, int32_t ay) -> const PixBlk16& {
        const int32_t t = stripTile(grad, ax, ay);
        return t >= 0 && t < tiles ? tileOf(t) : PixBlk16::emptyTile();
    };
    if (dx == 0 && dy == 0) {
        out = source(bx, by);
        return;
    }
    // An unaligned block straddles two or four aligned ones. With dx = 10 the left tile is copied
    // at offset 10 and its right neighbour at 10 - 64 = -54; a neighbour is fetched only when the
    // block reaches into it.
    out.setUniform(0);
    source(bx, by).copyShifted(out, dx, dy);
    if (dx) source(bx + 1, by).copyShifted(out, dx - kTileSide, dy);
    if (dy) source(bx, by + 1).copyShifted(out, dx, dy - kTileSide);
    if (dx && dy) source(bx + 1, by + 1).copyShifted(out, dx - kTileSide, dy - kTileSide);
}

}  // namespace

bool readTileRamp(FBitmapGrad& grad, TileList* colour, PixBlk16* opeque, IntPoint origin) {
    // The strip must be current before its tile count is read; on failure both outputs are left as
    // they were.
    if (!buildTileRamp(grad)) return false;
    const GradientDrawing& d = gradientDrawing(grad);
    const auto tiles = static_cast<int32_t>(d.tileRamp.size());
    if (colour) {
        colour->resize(d.rampChannels);
        for (int32_t c = 0; c < d.rampChannels; ++c) {
            assembleBlock(
                grad, tiles, origin,
                [&](int32_t t) -> const PixBlk16& { return d.tileRamp[static_cast<size_t>(t)][c]; },
                (*colour)[c]);
        }
    }
    if (opeque) {
        assembleBlock(
            grad, tiles, origin,
            [&](int32_t t) -> const PixBlk16& { return d.tileRampOpeque[static_cast<size_t>(t)]; },
            *opeque);
    }
    return true;
}

}  // namespace JQ
