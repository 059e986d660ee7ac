#pragma once
// The tables of a fresh installation, before any profile is chosen: identity RGB grids, no gamut
// error, and CMYK grids sampled from the library's plain RGB <-> CMYK rules.

#include "engine/color/matching/color_match_tables.h"

namespace JQ {

void fillDefaultColorMatchTables(ColorMatchTables& tables);

}  // namespace JQ
