#pragma once
// FilterOutFocusColor: the round blur that softens one colour. Every pixel takes the blur in
// proportion to how close its own colour is to the reference colour (the similarity weight of
// weighting mode 5, stretched by the tolerance): a pixel of that colour takes the whole blur, a
// pixel of a far colour keeps its values. The opacity is kept as it was.
//
// The colour blur's settings as they come (weighting flag 5, kernel mode 5) would select a
// kernel commit that computes nothing; they are read as this weighting of the blurred channels
// over the ordinary blur (channels and opacity computed, opacity restored).

#include <cstdint>

#include "engine/filter/convolution/filter_matrix2.h"

namespace JQ::Pinsel {

class FilterOutFocusColor : public FilterOutFocus3 {
  public:
    static constexpr int32_t kColourWeighting = 5;

    FilterOutFocusColor() : FilterOutFocus3(0, 0) {}
    const char* className() const override { return "FilterOutFocusColor"; }
    const char* displayName() override { return "色指定ぼかし"; }

    // The radius clamped into 2..50 (NaN: 10), the kernel built for it and the grid
    // steps trunc(radius / 10) + 1 on both axes, sampled on the grid only.
    void setBlurRadius(float radius);
    static float clampColourBlurRadius(float radius);

    bool begin(DocImageState* doc, Engine& engine) override;
    // The blur of the row, then the closeness mix of the rows it finished.
    bool dispatchRows(Engine& engine, const BoundRect& work, const FilterRows& rows) override;
};

}  // namespace JQ::Pinsel
