/*
 * Turns the picture in square cells, one row of cells per band. getMargins sets the band height
 * and the spare room to the cell size, and turnBand then moves every source pixel to its turned
 * place within the same cell. Colours are copied unchanged, while opacity is scaled by the
 * selection.
 */
#include "filters/solid/engines/filter_twist.h"

#include "filters/common/runtime_random.h"
#include "filters/solid/base/solid_cells.h"

void FilterTwist::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                             int32_t& bandRows, int32_t&) {
    top = 0;
    bottom = cellSize;
    left = 0;
    right = cellSize;
    bandRows = cellSize;
}

void FilterTwist::turnBand(const EffectBand& band) {
    const int32_t d = cellSize;
    if (d < 1 || direction < 0 || direction > kTwistRandom) return;
    // The <= adds a cell for the remainder: width 100 with d = 43 gives cells at 0, 43 and 86, the
    // last ending at column 128, inside the right margin.
    for (int32_t i = 0; i <= band.width / d; ++i) {
        const int32_t x0 = i * d;
        const int32_t turn = direction == kTwistRandom ? runtimeRandom() % 3 : direction;
        for (int32_t v = 0; v < d; ++v) {
            const uint32_t mask = band.coverage[solidAt(band, x0, v)];
            for (int32_t u = 0; u < d; ++u) {
                int32_t tx = 0, ty = 0;
                // With d = 43 a quarter turn sends the cell's top left pixel (0, 0) to (42, 0),
                // which is clockwise.
                switch (turn) {
                    case kTwist90:
                        tx = d - 1 - v;
                        ty = u;
                        break;
                    case kTwist180:
                        tx = d - 1 - u;
                        ty = d - 1 - v;
                        break;
                    default:
                        tx = v;
                        ty = d - 1 - u;
                        break;
                }
                const int64_t from = solidAt(band, x0 + u, v);
                const int64_t to = solidAt(band, x0 + tx, ty);
                for (int32_t c = 0; c < band.channels; ++c)
                    band.dst[static_cast<size_t>(c)][to] = band.src[static_cast<size_t>(c)][from];
                band.dstOpacity[to] =
                    static_cast<uint16_t>(uint32_t{band.srcOpacity[from]} * mask / 65535u);
            }
        }
    }
}
