#pragma once
// Multiply then divide with a 64-bit intermediate product, rounded to the nearest integer (halves
// away from zero). A zero divisor or a result outside 32 bits gives -1, as the host's call does.

#include <cstdint>

namespace platform {

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

}  // namespace platform
