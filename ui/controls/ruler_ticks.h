#pragma once
// Where a ruler puts its ticks: from the unit (pixels or millimetres), the document coordinate at
// the ruler's first pixel, the zoom and the document's resolution. Free of any window so the rules
// can be checked by themselves; the ruler controls only draw what this returns.

#include <array>
#include <cstdint>
#include <vector>

enum class RulerUnit : int32_t { pixels = 0, millimetres = 1 };
enum class RulerTickKind { shortTick, mediumTick, longTick };

// The short, medium and long tick steps for a unit and zoom.
std::array<int, 3> rulerTickSteps(RulerUnit unit, float zoom);

struct RulerScale {
    RulerUnit unit = RulerUnit::pixels;
    float origin = 0.0f;  // document pixels at the ruler's first pixel
    float zoom = 1.0f;    // screen pixels per document pixel
    int32_t resolution = 72;
};

struct RulerTick {
    int position = 0;  // screen pixel along the ruler
    RulerTickKind kind = RulerTickKind::shortTick;
    int label = 0;  // shown (without sign) on long ticks
};

// A resolution below 1 (as read from a file) counts as 72.
int32_t rulerResolution(int32_t resolution);
// A zoom is usable when finite and above 0.
bool rulerZoomUsable(float zoom);

// The ticks over screen positions -labelWidth .. length - 1 (labels of ticks just before the ruler
// still show). skipAfterTick: the horizontal ruler skips the position after each tick when zoomed
// out.
std::vector<RulerTick> rulerTicks(const RulerScale& scale, int length, int labelWidth,
                                  bool skipAfterTick);

// The tick's length for a ruler thickness.
int rulerTickLength(RulerTickKind kind, int thickness);
