#pragma once
// Converting a value between a dialog's units and a filter's stored units. Rounding to the
// nearest makes a value typed in the dialog come back as typed after a trip through the filter,
// which truncation in either direction does not.

#include <cstdint>

// value x numerator / denominator in 64 bits, rounded half away from zero and clamped to int32
// (stored values may come from a file). The denominator must be positive.
int32_t scaleRounded(int64_t value, int64_t numerator, int64_t denominator);
