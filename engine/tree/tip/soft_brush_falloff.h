#pragma once
// Coverage of a soft dab: full inside the hard core, a Gaussian fade out to the radius.

#include <cstdint>

namespace JQ {

// 0 beyond the radius (and for a distance that is not a number); fullValue within
// hardness percent of the radius; between them a fade that never reaches 0.
int32_t softBrushFalloff(double distance, double radius, int32_t hardness, int32_t fullValue);

}  // namespace JQ
