#pragma once
// The colour-matching grid builders' view of an ICC profile: device <-> XYZ and CMYK <-> XYZ
// through IccProfile's transforms. A transform the profile cannot do gives black (XYZ 0, device
// zeros), as an empty grid node would.

#include <cstdint>
#include <memory>

#include "engine/color/matching/color_match_tables.h"

namespace JQ {

// Loads the profile at path for intent (-1: the profile's own); null when the reader refuses it.
std::unique_ptr<ProfileTransforms> loadIccProfileTransforms(const char* path, int32_t intent);

}  // namespace JQ
