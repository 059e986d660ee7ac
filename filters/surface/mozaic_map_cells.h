#pragma once
// The cells of the polygon and gradation lattices, read through run tables of the scaled map.
// A band's cells are summed on every channel at once (the sources do not change while a band is
// painted), then painted channel after channel. Both sweeps go row by row: a cell's writes on
// one row touch only that row, so each row sees the cells' writes in the order cell after cell
// within channel after channel, as a cell-by-cell walk would give, while staying in cache.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "filters/surface/mozaic_runs.h"
#include "filters/surface/mozaic_shape.h"
#include "filters/surface/thorn_kernel.h"

// Destination opacity of the rows no cell has reached yet: a painted neighbour closes the seams
// that truncated map positions leave between cells.
inline constexpr uint16_t kMozaicSeamMarker = 1;

// Where each cell row and column reads the map, for gathering and for painting: offsets of map
// rows into the region bytes, and map columns.
struct MozMapPositions {
    std::vector<size_t> gatherRows, gatherColumns, paintRows, paintColumns;
};

class MozMapCells {
  public:
    // Takes the map (regions row by row, shades beside them) and where the cells read it.
    void setMap(std::span<const uint8_t> regions, std::span<const int8_t> shades,
                const MozMapPositions& positions);

    // The band's cells by origin, in painting order; cells sharing an origin row are
    // consecutive with rising x. Each cell takes, per region, the average colour of its selected
    // non-transparent pixels plus shade x 256 (clamped) and the average opacity of its selected
    // pixels; a plane without counted pixels is left. A neighbour left or right of a run whose
    // opacity is the marker takes the run's colour (on seamChannel the left one also its
    // opacity); channel 0 writes the opacity.
    void paintBand(const SurfacePlanes& p, std::span<const std::array<int32_t, 2>> cells,
                   int32_t seamChannel);

  private:
    // Cells sharing an origin row: [first, end) of the band's list.
    struct CellRow {
        int32_t y;
        size_t first, end;
    };
    void gatherBand(const SurfacePlanes& p, std::span<const std::array<int32_t, 2>> cells);
    void prefixRow(const SurfacePlanes& p, int32_t y, int32_t x0, int32_t x1);

    MozRunTable gatherRuns_, paintRuns_;
    size_t slots_ = 0;  // regions present in the map, numbered densely
    int32_t cellWidth_ = 0;
    std::vector<CellRow> cellRows_;

    size_t channels_ = 0;
    // Running sums along one row from its first column, wrapping in 32 bits: a run is at most
    // 65536 columns long, so the difference of two is its exact sum. Opacity, selected count,
    // colour count, then each channel's colour.
    std::vector<uint32_t> prefix_;
    size_t prefixWidth_ = 0;
    std::vector<uint16_t> colourMask_;  // per column of the row: all ones where colour counts
    // Per cell and slot: the sums in the prefix order, in 64 bits for large cells.
    std::vector<uint64_t> sums_;
    // Per cell and slot: the colour averages by channel and the opacity average, and whether
    // colour and opacity have counted pixels.
    std::vector<uint16_t> colour_, opacity_;
    std::vector<uint8_t> hasColour_, hasOpacity_;
    // Whether an opacity average is the marker value. Without one, channel 0 has left no marker
    // under a run of a counted opacity by the time the seam channel paints it.
    bool markerAverage_ = false;
};
