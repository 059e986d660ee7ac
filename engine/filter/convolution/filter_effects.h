#pragma once
// The two effect filters whose row kernels are convolutions: soft focus and outline extraction.

#include <cstdint>

#include "engine/filter/buffered/filter_buff.h"

namespace JQ::Pinsel {

// Holds the window radius; margins r on each side, commit mode 2, RGB targets only (others
// reach it in their RGB form).
class FilterSoft : public FilterBuff {
  public:
    int32_t radius = 0;
    const char* className() const override { return "FilterSoft"; }
    const char* displayName() override { return "ソフトフォーカス"; }
    int32_t layoutMask() override { return layoutRGB; }
    void margins(FilterMargins& m) override {
        m = FilterMargins{radius, radius, radius, radius, 1, 2};
    }
};

class FilterSoftWithData : public FilterSoft {
  public:
    const char* className() const override { return "FilterSoftWithData"; }
    bool processRows(Engine&, const BoundRect&, const FilterRows& rows) override;
};

// Holds the invert flag and the operator (0 forward difference, 1 Roberts cross, 2 Sobel).
class FilterRoberts : public FilterBuff {
  public:
    int32_t invertOutline = 0;
    int32_t outlineOperator = 0;
    const char* className() const override { return "FilterRoberts"; }
    const char* displayName() override { return "Roberts輪郭抽出"; }
    void margins(FilterMargins& m) override { m = FilterMargins{1, 1, 1, 1, 1, 2}; }
};

class FilterOutlineSamplingWithData : public FilterRoberts {
  public:
    const char* className() const override { return "FilterOutlineSamplingWithData"; }
    bool processRows(Engine&, const BoundRect&, const FilterRows& rows) override;
};

}  // namespace JQ::Pinsel
