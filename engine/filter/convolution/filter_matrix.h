#pragma once
// FilterMatrix: a buffered convolution with a rectangular kernel of 16-bit weights.

#include <cstdint>
#include <span>

#include "engine/filter/buffered/filter_buff.h"
#include "engine/filter/convolution/matrix_kernel.h"

namespace JQ::Pinsel {

class FilterMatrix : public FilterBuff {
  public:
    MatrixKernel kernel;

    FilterMatrix() = default;
    const char* className() const override { return "FilterMatrix"; }

    // Extents, commit mode, (top + bottom + 1) x (left + right + 1) weights, divisor mode and
    // divisor; returns the kernel height, 0 for negative extents or too few weights.
    virtual int32_t setKernel(int32_t top, int32_t bottom, int32_t left, int32_t right,
                              int32_t commit, std::span<const int16_t> weights, int32_t divisorMode,
                              int32_t divisor);

    // The four extents, row step 1 and the kernel's commit mode.
    void margins(FilterMargins& m) override;
    bool processRows(Engine&, const BoundRect&, const FilterRows& rows) override {
        return kernel.processRow(rows);
    }
};

}  // namespace JQ::Pinsel
