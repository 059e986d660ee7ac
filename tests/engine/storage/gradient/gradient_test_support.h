#pragma once
// Gradients over hand-written ramps for the gradient tests.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bitmap/tiles/tile_list.h"
#include "engine/storage/gradient/gradient_drawing.h"
#include "engine/tree/multi/fbitmap_rgb.h"

namespace gradtest {

// A one-row 16-bit plane holding the samples.
inline JQ::FBitmap* planeRamp(const std::vector<uint16_t>& samples) {
    const auto n = static_cast<int32_t>(samples.size());
    JQ::FBitmap* ramp = JQ::FBitmap::createPlane(n, 1, 0, 16, nullptr);
    std::vector<uint16_t> row(samples);
    uint16_t* p = row.data();
    ramp->putRow({0, 0}, n, &p, false);
    return ramp;
}

// samples[i] = i x step for i in 0 .. length - 1.
inline std::vector<uint16_t> risingRow(int32_t length, int32_t step) {
    std::vector<uint16_t> row;
    for (int32_t i = 0; i < length; ++i) row.push_back(static_cast<uint16_t>(i * step));
    return row;
}

inline void addOpequeRow(JQ::FBitmap& ramp, const std::vector<uint16_t>& samples) {
    ramp.newOpeque(0, 16);
    std::vector<uint16_t> row(samples);
    uint16_t* p = row.data();
    ramp.opequePlane->putRow({0, 0}, ramp.width, &p, false);
}

// A bounded gradient of the size over the ramp (owned by the gradient).
inline std::unique_ptr<JQ::FBitmapGrad> gradientOver(JQ::FBitmap* ramp, int32_t w, int32_t h) {
    JQ::installGradientDrawing();
    JQ::FBitmapGrad model;
    std::unique_ptr<JQ::FBitmapGrad> grad(
        static_cast<JQ::FBitmapGrad*>(model.createEmpty(w, h, 0)));
    JQ::initRamp(*grad, ramp);
    return grad;
}

// Channel c of the pixel, read through the tile at its block.
inline uint16_t colourAt(JQ::FBitmapGrad& grad, int32_t x, int32_t y, int32_t c = 0) {
    JQ::TileList tiles;
    const IntPoint origin{JQ::floorDiv(x, 64) * 64, JQ::floorDiv(y, 64) * 64};
    grad.getTiles(tiles, origin);
    if (c >= tiles.size()) return 0xBEEF;  // no tiles: a value no ramp here holds
    return tiles[c].getPix(x - origin.x, y - origin.y);
}

inline uint16_t opequeAt(JQ::FBitmapGrad& grad, int32_t x, int32_t y) {
    JQ::PixBlk16 tile(0xBEEF);
    const IntPoint origin{JQ::floorDiv(x, 64) * 64, JQ::floorDiv(y, 64) * 64};
    if (!grad.readOwnOpequeTile(tile, origin)) return 0xBEEF;
    return tile.getPix(x - origin.x, y - origin.y);
}

}  // namespace gradtest
