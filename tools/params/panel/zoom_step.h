#pragma once
// The zoom tool's stepping: the next scale up or down from the current one, in steps of the
// zoom tool record's step setting.

#include <cstdint>

namespace JQ {

// Percent steps indexed by the step setting 0..4.
inline constexpr int32_t kZoomStepTable[5] = {50, 100, 200, 300, 400};

// A step setting outside 0..4 (a loupe block from a recorder may carry one) takes the nearest
// end. Results are clamped to 1/16 .. 16, except the fixed fractions of a step down from 1.
double nextZoomFactor(double scale, bool up, int32_t stepSetting);

}  // namespace JQ
