#pragma once
// The mosaic brush's per-tile kernel: every cell of a tile takes the average of its masked
// samples, and its extra parameter record. The filter engine's mosaic class runs it tile by tile
// inside the filter compositor's coverage.

#include <cstdint>
#include <span>

namespace JQ {
class ARCBase;
class PixBlk16;
}  // namespace JQ

namespace JQ::Pinsel {

class FilterMozaic3 {
  public:
    static constexpr const char* kDisplayName = "モザイク";

    int32_t columns = 8;  // cells across a 64-pixel tile
    int32_t rows = 8;

    // Averages each cell of every colour tile over the pixels where opacity x coverage is not
    // 0, then the opacity tile over the pixels the coverage covers. Cells with no such pixel
    // stay as they are.
    void block(std::span<PixBlk16* const> colour, PixBlk16& opacity,
               const PixBlk16& coverage) const;
    // columns, rows, then 99999998 and 0 in writing mode 1, else 99999999.
    void writeExtra(ARCBase& arc, int32_t writingMode) const;
};

}  // namespace JQ::Pinsel
