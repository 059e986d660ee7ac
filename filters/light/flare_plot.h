#pragma once
// The flare plot: a colour screened onto the result planes with a coverage, mixed with what the
// pixel already shows by the ratio of the old opacity to the coverage. Lens flare and cross
// light paint every stage through it.

#include <array>
#include <cstdint>

#include "filters/engines/effect_region.h"

using FlareColour = std::array<uint16_t, 3>;

// Paints colour with coverage h (0 .. 1) at (x, y) of the three result channels and the result
// opacity; pixels outside the region are left alone.
void flarePlot(const EffectRegion& p, int64_t x, int64_t y, const FlareColour& colour, float h);

// One channel of the plot: the new value of d under opacity a for colour e and coverage m
// (m = trunc(h * 65535)).
uint16_t flarePlotChannel(uint16_t e, float h, uint16_t d, uint16_t a, uint16_t m);
// The opacity after the plot.
uint16_t flarePlotOpacity(uint16_t a, uint16_t m);
