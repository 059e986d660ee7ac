#pragma once
// Looking a position up in one row of a colour ramp: a mix of the two samples around it (point
// sampling) or the average over a pixel's footprint (box sampling). Positions are in samples;
// the clamped forms hold the row's ends beyond it, the wrapped form runs around the row.
//
// Any position that is not a number (a gradient of zero length, radius or half-size) counts as
// lying below 0, so no undefined value ever reaches an integer conversion.

#include <cstdint>
#include <span>

namespace JQ {

enum class RampEdges { clamped, wrapped };

// trunc((1 - f) s[n] + f s[n + 1]) with n = floor(x), f = x - n.
uint16_t pointSample(std::span<const uint16_t> row, double x, RampEdges edges);
// The average over [x, x + footprint), truncated; footprint above 1.
uint16_t boxSample(std::span<const uint16_t> row, double x, double footprint, RampEdges edges);
// Box sampling when smooth and the footprint exceeds 1, else point sampling.
uint16_t rampSample(std::span<const uint16_t> row, double x, double footprint, bool smooth,
                    RampEdges edges);

}  // namespace JQ
