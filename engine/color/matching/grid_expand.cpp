// Expansion of the grids into cell tables: each cell repeats the values at its eight corners so
// that a lookup reads one cell at one offset with no index arithmetic per corner.
#include <algorithm>

#include "engine/color/matching/color_match_tables.h"

namespace JQ {

namespace {

int32_t node3(int32_t i, int32_t j, int32_t k) {
    return (i * kGridPoints + j) * kGridPoints + k;
}

// A grid of channels bytes per node into cells of channels x 8 bytes: cell (i, j, k) with k
// innermost; corner bit 0 steps i (third input), bit 1 j, bit 2 k (first input).
void expandCells(const uint8_t* grid, int32_t channels, std::span<uint8_t> cells) {
    uint8_t* out = cells.data();
    for (int32_t i = 0; i < 16; ++i) {
        for (int32_t j = 0; j < 16; ++j) {
            for (int32_t k = 0; k < 16; ++k) {
                for (int32_t ch = 0; ch < channels; ++ch) {
                    for (int32_t corner = 0; corner < 8; ++corner) {
                        const int32_t n = node3(i + (corner & 1), j + ((corner >> 1) & 1),
                                                k + ((corner >> 2) & 1));
                        *out++ = grid[n * channels + ch];
                    }
                }
            }
        }
    }
}

// The CMYK grid into one plane per output channel: the entry of point (K, Y, M, C) holds the
// values at (M, Y), (M + 1, Y), (M, Y + 1) and (M + 1, Y + 1) of its K level, a neighbour beyond
// the last grid point repeating the edge value.
void expandCmykPlanes(const uint8_t* grid, std::span<uint8_t> planes) {
    for (int32_t ch = 0; ch < 3; ++ch) {
        uint8_t* out = planes.data() + static_cast<size_t>(ch) * kCmykPlaneBytes;
        for (int32_t kk = 0; kk < kGridPoints; ++kk) {
            for (int32_t y = 0; y < kGridPoints; ++y) {
                const int32_t y1 = std::min(y + 1, kGridPoints - 1);
                for (int32_t m = 0; m < kGridPoints; ++m) {
                    const int32_t m1 = std::min(m + 1, kGridPoints - 1);
                    for (int32_t c = 0; c < kGridPoints; ++c) {
                        auto at = [&](int32_t yy, int32_t mm) {
                            const int32_t n =
                                ((kk * kGridPoints + yy) * kGridPoints + mm) * kGridPoints + c;
                            return grid[n * 3 + ch];
                        };
                        *out++ = at(y, m);
                        *out++ = at(y, m1);
                        *out++ = at(y1, m);
                        *out++ = at(y1, m1);
                    }
                }
            }
        }
    }
}

}  // namespace

void ColorMatchTables::expandInto(const ColorMatchCells& cells) const {
    expandCells(monitorGrid.data(), 3, cells.monitor);
    expandCells(scannerGrid.data(), 3, cells.scanner);
    expandCells(printerGrid.data(), 3, cells.printer);
    expandCells(rgbRoundTrip.data(), 3, cells.roundTrip);
    expandCells(gamutError.data(), 1, cells.gamut);
    expandCells(rgbToCmyk.data(), 4, cells.rgbToCmyk);
    expandCmykPlanes(cmykToRgb.data(), cells.cmykPlanes);
}

}  // namespace JQ
