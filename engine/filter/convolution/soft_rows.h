#pragma once
// Row kernel of the soft focus (FilterSoftWithData on FilterSoft): brightens a pixel to the
// average of its (2r + 1)^2 window when that average is brighter.

#include <cstdint>

#include "engine/filter/buffered/filter_rows.h"

namespace JQ::Pinsel {

// Radii below 0 or above 1000 change nothing; only three-channel rows are worked on.
void softFocusRow(const FilterRows& rows, int32_t radius);

}  // namespace JQ::Pinsel
