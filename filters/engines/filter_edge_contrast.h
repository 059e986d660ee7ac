#pragma once
// Edge emphasis: the contrast of every covered, opaque sample around the middle grey is raised
// by the strength s in 1/256: v' = (v - 32768) x (s + 256) / 256 + 32768, clamped.

#include <cstdint>

#include "engine/filter/buffered/filter_buff.h"

namespace JQ::Pinsel {

// The buffered base of edge emphasis: a strength and one extra pixel of margin on every side.
class FilterEdgeContrast : public FilterBuff {
  public:
    int32_t strength = 2;
    const char* className() const override { return "FilterEdgeContrast"; }
    const char* displayName() override { return "エッジ強調"; }
    // One pixel on every side plus the extra-margin pixel; channels only.
    void margins(FilterMargins& m) override { m = FilterMargins{2, 2, 2, 2, 1, 2}; }
};

}  // namespace JQ::Pinsel

// 64-bit, so any strength gives the clamped result instead of a wrapped product.
uint16_t edgeEmphasisValue(uint16_t v, int32_t strength);

class FilterOutlineEmphasisWithData : public JQ::Pinsel::FilterEdgeContrast {
  public:
    explicit FilterOutlineEmphasisWithData(int32_t s) { strength = s; }
    // Replaces the per-call dispatch: the band's work is this point operation.
    bool dispatchRows(JQ::Pinsel::Engine&, const ::BoundRect&,
                      const JQ::Pinsel::FilterRows& rows) override;
};
