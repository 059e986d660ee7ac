#pragma once
// The footprints of the square, triangle and hexagon cells: rows of columns relative to a cell's
// origin, with the row ends written as the mean of the old value and the new one. A band's cells
// are summed on every channel at once (the sources do not change while a band is painted), then
// painted channel after channel.

#include <cstdint>
#include <vector>

#include "filters/surface/thorn_kernel.h"

// Row y, columns x0..x1 (inclusive), relative to a cell's origin.
struct MozSpan {
    int32_t y, x0, x1;
};

struct MozFootprint {
    static constexpr uint8_t kHalfFirst = 1, kHalfLast = 2;
    std::vector<MozSpan> spans;
    std::vector<uint8_t> halves;  // per span: which ends take the mean of old and new

    void clear() {
        spans.clear();
        halves.clear();
    }
    void add(MozSpan span, uint8_t half = 0) {
        spans.push_back(span);
        halves.push_back(half);
    }
};

// The averages of a band's cells, cell after cell: per channel the colour of the selected
// non-transparent pixels, and the opacity of the selected pixels. A plane without counted pixels
// is not written.
class MozFootprintAverages {
  public:
    void reset(int32_t channels);
    // Sums the footprint at origin (x0, y0) and appends the cell's averages.
    void gather(const SurfacePlanes& p, const MozFootprint& f, int32_t x0, int32_t y0);

    bool hasColour(size_t cell) const { return hasColour_[cell] != 0; }
    bool hasOpacity(size_t cell) const { return hasOpacity_[cell] != 0; }
    uint16_t colour(size_t cell, size_t channel) const {
        return colour_[cell * channels_ + channel];
    }
    uint16_t opacity(size_t cell) const { return opacity_[cell]; }

  private:
    size_t channels_ = 0;
    std::vector<uint16_t> colour_, opacity_;
    std::vector<uint8_t> hasColour_, hasOpacity_;
    std::vector<uint64_t> colourSums_;  // one cell's, in 64 bits: a hexagon may be a million pixels
    std::vector<uint16_t> colourMask_;  // per column of a span: all ones where colour counts
};

// Writes one channel of cell `cell`'s averages over its footprint at (x0, y0), opacity on
// channel 0 only. A halved end takes (old + new) >> 1: colour only when testOpacity is not 0,
// opacity always.
void mozPaintFootprint(const SurfacePlanes& p, const MozFootprint& f, int32_t x0, int32_t y0,
                       int32_t channel, const MozFootprintAverages& averages, size_t cell,
                       uint16_t testOpacity);
