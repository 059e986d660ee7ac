// The tile reads and the conversion of gradient bitmaps, installed into FBitmapGrad.
#include <array>
#include <memory>
#include <span>

#include "engine/storage/gradient/gradient_drawing.h"
#include "engine/storage/gradient/gradient_shapes.h"
#include "engine/storage/gradient/ramp_sampling.h"
#include "engine/storage/gradient/tile_ramp.h"
#include "engine/tree/multi/node_duplicate.h"

namespace JQ {

namespace {

// Relies on the codes from linear (2) to edge distance (8) being consecutive. Both callers deal
// with the fixed direction before asking.
bool isLookupShape(int32_t shape) {
    return shape >= FBitmapGrad::shapeLinear && shape <= FBitmapGrad::shapeEdgeDistance;
}

using BlockPositions = std::array<RampPosition, kTileSamples>;

// Positions depend on the pixel and the geometry but not on the channel, so one block serves all
// channels of a tile. The origin is in the gradient's own space, and d.rampLength must already be
// set.
void blockPositions(const FBitmapGrad& grad, const GradientDrawing& d, IntPoint origin,
                    BlockPositions& out) {
    for (int y = 0; y < kTileSide; ++y) {
        for (int x = 0; x < kTileSide; ++x)
            out[static_cast<size_t>(y * kTileSide + x)] =
                shapePosition(grad.shape, d, origin.x + x, origin.y + y, d.rampLength);
    }
}

// One tile of the ramp row looked up at the block's positions.
void sampleTile(std::span<const uint16_t> row, const BlockPositions& positions, bool smooth,
                RampEdges edges, PixBlk16& out) {
    uint16_t* samples = out.overwritableData();
    for (size_t i = 0; i < positions.size(); ++i)
        samples[i] = rampSample(row, positions[i].position, positions[i].footprint, smooth, edges);
    out.dirty = 1;
    out.compact();
}

void gradientTiles(FBitmapGrad& grad, TileList& out, IntPoint origin) {
    if (grad.shape == FBitmapGrad::shapeFixedDirection) {
        // Fixed directions use prebuilt tiles instead of positions; the null argument means that
        // only the colours are wanted here.
        readTileRamp(grad, &out, nullptr, origin);
        return;
    }
    // buildRampRows must come before the positions are worked out, because it sets the ramp length
    // they are scaled by. Without a usable ramp, out is left as it was passed in.
    if (!isLookupShape(grad.shape) || !buildRampRows(grad)) return;
    const GradientDrawing& d = gradientDrawing(grad);
    // Two doubles for each pixel of the tile, kept on the heap to spare the stack.
    auto positions = std::make_unique<BlockPositions>();
    blockPositions(grad, d, origin, *positions);
    // A full turn leads back to its start, so angular positions below 0 or past the end continue
    // at the other end of the ramp; other shapes hold the end colour.
    const RampEdges edges =
        grad.shape == FBitmapGrad::shapeAngular ? RampEdges::wrapped : RampEdges::clamped;
    const auto length = static_cast<size_t>(d.rampLength);
    out.resize(d.rampChannels);
    for (int32_t c = 0; c < d.rampChannels; ++c) {
        const std::span<const uint16_t> row(d.rampRows.data() + static_cast<size_t>(c) * length,
                                            length);
        sampleTile(row, *positions, d.smooth != 0, edges, out[c]);
    }
}

bool gradientOpequeTile(FBitmapGrad& grad, PixBlk16& out, IntPoint origin) {
    if (grad.shape == FBitmapGrad::shapeFixedDirection)
        return readTileRamp(grad, nullptr, &out, origin);
    if (!isLookupShape(grad.shape) || !buildRampRows(grad)) return false;
    uint16_t uniform = 0;
    // With one opacity along the whole ramp the position of a pixel makes no difference, so the
    // lookup is skipped. contentPlane cannot be null here, since buildRampRows returned true.
    if (grad.contentPlane->uniformOpeque(uniform)) {
        out.setUniform(uniform);
        return true;
    }
    const GradientDrawing& d = gradientDrawing(grad);
    auto positions = std::make_unique<BlockPositions>();
    blockPositions(grad, d, origin, *positions);
    // The opacity clamps at the ramp's ends for every shape, the angular one too.
    sampleTile(d.rampOpeque, *positions, d.smooth != 0, RampEdges::clamped, out);
    return true;
}

FBitmap* convertGradient(FBitmapGrad& grad, FBitmap* context, int32_t model, int32_t bits,
                         bool withOpeque, bool withMask, bool withChildren, bool withEditList) {
    // Owns the copy until the final release, so an exception while the ramp is duplicated frees
    // it.
    std::unique_ptr<FBitmapGrad> copy(
        static_cast<FBitmapGrad*>(grad.createEmpty(grad.width, grad.height, grad.tag)));
    copy->unbounded = grad.unbounded;
    // This resets the drawing state, the shape and the mode, so it has to run before those are
    // copied over below.
    initRamp(*copy, nullptr);
    if (grad.contentPlane) {
        // Only the ramp holds samples to convert; the gradient itself is carried over as geometry
        // and settings.
        FBitmap* ramp = duplicateAs(*grad.contentPlane, context, model, bits, withOpeque, withMask,
                                    withChildren, withEditList);
        copy->setPlane(0, ramp);
        copy->notify(20, copy.get(), ramp, 0);
    }
    // The lookup rows and tiles are not copied, because they hold samples of the unconverted ramp.
    // The copy's rampLength is still 0, which makes buildRampRows read the new ramp on first use.
    const GradientDrawing& from = gradientDrawing(grad);
    GradientDrawing& to = gradientDrawing(*copy);
    to.placed = from.placed;
    to.smooth = from.smooth;
    to.geometry = from.geometry;
    copy->shape = grad.shape;
    copy->gradFlags = grad.gradFlags;
    return copy.release();
}

}  // namespace

// Must run before gradients are read or converted through the hooks. Running it again only stores
// the same functions.
void installGradientDrawing() {
    FBitmapGrad::DrawingHooks& hooks = FBitmapGrad::drawingHooks();
    hooks.getTiles = gradientTiles;
    hooks.readOwnOpequeTile = gradientOpequeTile;
    hooks.convert = convertGradient;
}

}  // namespace JQ
