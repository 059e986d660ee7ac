#pragma once
// Passes of the buffered driver over its flat buffers: the weighting of the effect over loaded
// rows, and the active and uniform maps of a tile row.

#include <cstdint>
#include <span>

#include "engine/filter/buffered/filter_buff_geometry.h"

namespace JQ::Pinsel {

// The buffers the weighting reads and changes; all share the stride.
struct WeightingBuffers {
    int64_t stride = 0;  // samples per row (buffer width in tiles x 64)
    int64_t rows = 0;    // rows held
    uint16_t* coverage = nullptr;
    uint16_t* sourceOpacity = nullptr;
    uint16_t* resultOpacity = nullptr;
    std::span<const uint16_t* const> source;  // one plane per channel
};

struct WeightingSettings {
    int32_t maskMode = 0;
    bool invert = false;
    uint16_t tolerance = 0xFFFF;
    std::span<const uint16_t> reference;  // mode 5: the reference colour's values
};

// Weights rows firstRow..lastRow (clipped to 1..rows - 2) and columns 1..stride - 2 in row
// order: modes 1-4 multiply the coverage by the edge strength, mode 5 both opacities by the
// similarity to the reference.
void applyWeighting(const WeightingBuffers& b, const WeightingSettings& s, int64_t firstRow,
                    int64_t lastRow);

// Tiles of the buffer, the margin tiles around a column's window included.
struct TileWindow {
    int32_t widthTiles = 0;
    int32_t heightTiles = 0;
    int32_t top = 0, bottom = 0, left = 0, right = 0;  // margins in tiles
};

// Active map of tile row r: 64 bytes per tile column, 0 where no tile in the column's window
// has any opacity (tileFlags: a byte per buffer tile, row by row).
void buildActiveMap(const TileWindow& w, std::span<const uint8_t> tileFlags, int32_t r,
                    std::span<uint8_t> out);

// Uniform map of tile row r: (planes) bytes per column, opacity first; 1 where every tile of
// the window is uniform in that plane with one value. uniformInfo holds per tile and plane the
// pair (1, value) or (0, 0).
void buildUniformMap(const TileWindow& w, std::span<const uint16_t> uniformInfo, int32_t planes,
                     int32_t r, std::span<uint8_t> out);

}  // namespace JQ::Pinsel
