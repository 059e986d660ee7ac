#pragma once
// The Arrange menu: flips, quarter turns, the interactive transforms, rotation by an angle and
// scaling to a new size, each on the selection, the floats or the current path.

#include <cstdint>
#include <span>

#include "ui/view/commands/view_command_table.h"

// The engine's angle for the dialog's degrees: degrees x 0.01745328888888889 (pi taken as
// 3.141592, over 180) in extended precision, stored as a float, negated for clockwise (0).
float arrangeAngleRadians(float degrees, int32_t direction);

struct ArrangeScale {
    float x = 1.0f;
    float y = 1.0f;
};
// The factors from the size scaled from (old, inclusive pixel counts) to the chosen size:
// (new + 0.5) / old per axis; with the path tool, new / 100 (its dialog starts from 100 x 100).
ArrangeScale arrangeScaleFactors(int32_t oldWidth, int32_t oldHeight, int32_t newWidth,
                                 int32_t newHeight, bool pathTool);

std::span<const ViewCommandRow> arrangeCommandRows();
