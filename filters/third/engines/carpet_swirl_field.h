#pragma once
// The swirl field of the carpet and winding filters: each swirl turns the points within its
// radius about its centre, most strongly half-way out, and the field at a point is the sum of
// the displacements the swirls give it. Coordinates are relative to the work area's corner.

#include <cstdint>
#include <span>

struct CarpetSwirl {
    int32_t x = 0;
    int32_t y = 0;
    int32_t radius = 100;
    int32_t spare = 100;  // carried in the record, never read
    int32_t twist = 90;   // degrees
};

struct SwirlShift {
    double x = 0;
    double y = 0;
};

// Degrees to radians as the swirl formulas take them (pi as 3.1415927).
inline constexpr double kSwirlDegree = 0.01745329277777778;

// The summed displacement of the point (x, y) by the swirls whose radius reaches it.
SwirlShift swirlShiftAt(std::span<const CarpetSwirl> swirls, int32_t x, int32_t y);

// The carpet's stroke vector of length l at a point with that displacement: along the larger
// component, the other scaled; (l, l) where the field is still.
struct StrokeDirection {
    float x = 0;
    float y = 0;
};
StrokeDirection swirlStrokeDirection(const SwirlShift& shift, int32_t length);
