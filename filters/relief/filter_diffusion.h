#pragma once
// The diffusion: every pixel takes the values of a random selected pixel up to r rows and
// columns away, so the picture scatters into dots.

#include <cstdint>

#include "filters/engines/filter_common_buff.h"

class FilterDiffusion : public FilterCommonBuff {
  public:
    int32_t radius = 10;

    using FilterCommonBuff::FilterCommonBuff;
    void margins(JQ::Pinsel::FilterMargins& m) override {
        m.top = radius;
        m.bottom = radius;
    }
    // Two numbers of the thread's generator per pixel: the column offset, then the row offset.
    bool processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override;
};

// The engine of the diffusion command: the strength clamped to 1..400 is the radius.
class FilterDiffusionWithData : public FilterDiffusion {
  public:
    explicit FilterDiffusionWithData(int32_t strength);
    // Laid over the whole layer; the selection only masks what is written back.
    bool clipToSelection() override { return false; }
};
