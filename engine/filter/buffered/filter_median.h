#pragma once
// Noise removal: each colour sample becomes the median of the opaque samples of its window x
// window neighbourhood (0 when none is opaque); the opacity is kept. Pixels of a layer tile that
// is entirely transparent keep their values.

#include <cstdint>
#include <vector>

#include "engine/filter/buffered/filter_buff.h"

namespace JQ::Pinsel {

class FilterMedian : public FilterBuff {
  public:
    int32_t fixedWindow = 1;  // 1: the window is always the full 3 x 3
    int32_t window = 3;       // the window's side, odd
    int32_t windowArea = 9;

    FilterMedian() = default;
    const char* className() const override { return "FilterMedian"; }
    const char* displayName() override { return "ﾉｲｽﾞ除去"; }
    void margins(FilterMargins& m) override;
    bool processRows(Engine& engine, const BoundRect& work, const FilterRows& rows) override;

    int32_t bandCount() const { return bands_; }

  private:
    // The side actually used: odd, within 1..31 so the scratch stays small whatever was set.
    int32_t side() const;
    // Per tile column of the current tile row: 1 when the layer tile has an opaque pixel.
    void scanTileRow(const FilterRows& rows);

    std::vector<uint16_t> scratch_;
    std::vector<uint8_t> tileOpaque_;
    int64_t tileRowOfFlags_ = INT64_MIN;
    int32_t bands_ = 0;
};

}  // namespace JQ::Pinsel
