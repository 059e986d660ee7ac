#pragma once
// Row kernel of the outline extraction (FilterOutlineSamplingWithData on FilterRoberts).

#include <cstdint>

#include "engine/filter/buffered/filter_rows.h"

namespace JQ::Pinsel {

enum class OutlineOperator : int32_t { forwardDifference = 0, robertsCross = 1, sobel = 2 };

// Gradient magnitude per channel of the covered, active pixels; with invert every result
// sample of the row is inverted afterwards, computed or not.
void outlineRow(const FilterRows& rows, int32_t op, bool invert);

}  // namespace JQ::Pinsel
