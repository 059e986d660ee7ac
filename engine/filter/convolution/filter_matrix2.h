#pragma once
// FilterMatrix2: the FilterMatrix convolution on a coarse grid with interpolation and an
// unsharp finish; FilterOutFocus3 builds its round blur kernel from a radius.

#include <cstdint>

#include "engine/filter/convolution/filter_matrix.h"
#include "engine/filter/convolution/matrix2_kernel.h"

namespace JQ::Pinsel {

class FilterMatrix2 : public FilterMatrix {
  public:
    Matrix2Kernel grid2;

    FilterMatrix2(int32_t stepXMinus1 = 0, int32_t stepYMinus1 = 0);
    const char* className() const override { return "FilterMatrix2"; }

    bool begin(DocImageState* doc, Engine& engine) override;
    // Steps from the grid fields; one extra column and row when a step exceeds 1.
    void grid(FilterGrid& g) override;
    bool dispatchRows(Engine&, const BoundRect& work, const FilterRows& rows) override {
        return grid2.processRow(kernel, rows, work.top);
    }
};

class FilterOutFocus3 : public FilterMatrix2 {
  public:
    float radius = 2.0f;
    int32_t blurCommitMode = 1;

    using FilterMatrix2::FilterMatrix2;
    const char* className() const override { return "FilterOutFocus3"; }
    // Builds and sets the round kernel of the radius (clamped into 0..500 first).
    void buildBlurKernel();
};

class FilterUnsharp : public FilterOutFocus3 {
  public:
    FilterUnsharp(int32_t stepXMinus1 = 0, int32_t stepYMinus1 = 0);
    const char* className() const override { return "FilterUnsharp"; }
};

}  // namespace JQ::Pinsel
