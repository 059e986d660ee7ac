#pragma once
// The cells of the polygon and gradation lattices, read through their run tables: one pass sums
// a cell's regions on every channel at once (the sources do not change while a band is
// painted), and painting writes whole runs, closing the seams that the marker opacity shows.

#include <cstdint>
#include <vector>

#include "filters/surface/mozaic_runs.h"
#include "filters/surface/thorn_kernel.h"

// Destination opacity of the rows no cell has reached yet: a painted neighbour closes the seams
// that truncated map positions leave between cells.
inline constexpr uint16_t kMozaicSeamMarker = 1;

// The averages of a band's cells, cell after cell, by region slot. A region without a counted
// pixel has no average for that plane and paints nothing there.
class MozCellAverages {
  public:
    void reset(int32_t slots, int32_t channels);
    // Sums the cell with origin (x0, y0) over the gather runs and appends its averages.
    void gather(const SurfacePlanes& p, const MozRunTable& runs, int32_t x0, int32_t y0);

    bool hasColour(size_t cell, size_t slot) const { return hasColour_[cell * slots_ + slot]; }
    bool hasOpacity(size_t cell, size_t slot) const { return hasOpacity_[cell * slots_ + slot]; }
    uint16_t colour(size_t cell, size_t slot, size_t channel) const {
        return colour_[(cell * slots_ + slot) * channels_ + channel];
    }
    uint16_t opacity(size_t cell, size_t slot) const { return opacity_[cell * slots_ + slot]; }

  private:
    size_t slots_ = 0, channels_ = 0;
    std::vector<uint16_t> colour_, opacity_;
    std::vector<uint8_t> hasColour_, hasOpacity_;
    // One cell's sums in 64 bits: a cell may cover far more than 65537 pixels.
    std::vector<uint64_t> colourSum_, colourCount_, opacitySum_, opacityCount_;
};

// Paints one channel of cell `cell` (origin (x0, y0)) over the paint runs: each run takes its
// region's colour plus shade x 256, clamped; a neighbour left or right of a run whose opacity is
// the marker takes the same colour (on channel seamChannel the left one also the opacity), and
// channel 0 writes the opacity average.
void mozPaintMapCell(const SurfacePlanes& p, const MozRunTable& runs, int32_t x0, int32_t y0,
                     int32_t channel, int32_t seamChannel, const MozCellAverages& averages,
                     size_t cell);
