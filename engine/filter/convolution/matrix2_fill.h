#pragma once
// FilterMatrix2's fill between grid results one pixel apart (grid step 2), a whole row at once:
// the halfway pixel gets the mean of two opaque neighbours, the colour of the only opaque one,
// or keeps its colour between two transparent ones, and the mean of their opacities in every
// case, as the pixel-by-pixel interpolation gives.

#include "engine/filter/buffered/filter_rows.h"

namespace JQ::Pinsel {

// The pixels between grid columns g x 2 and g x 2 + 2 of the row, for the grid columns given.
void matrix2FillBetweenColumns(const FilterRows& rows, int32_t columns);

// The row above the row, between it and the grid row two above.
void matrix2FillBetweenRows(const FilterRows& rows);

}  // namespace JQ::Pinsel
