/*
 * Computes ruler ticks by walking the screen positions one by one while carrying along the
 * matching document coordinate. The zoom and unit first select three step sizes; a position then
 * gets a tick when its value has just reached a multiple of one of them. Zoomed in, neighbouring
 * positions can share a value, so a change of value is what counts. Zoomed out, a position can
 * jump over whole values, so a multiple is accepted within a window about as wide as the jump.
 */
#include "ui/controls/ruler_ticks.h"

#include <cmath>
#include <cstdlib>

namespace {

// The truncated value, less 1 when that lies above v (with a small tolerance for float drift).
int rulerFloor(double v) {
    // The cast truncates towards zero: -0.5 gives 0, which lies above it, so the result is -1. A
    // drifted -2.00005 stays -2 thanks to the tolerance.
    const int t = static_cast<int>(v);
    return t > v + 0.0001 ? t - 1 : t;
}

std::array<int, 3> rulerPixelSteps(float zoom) {
    if (zoom >= 1.0f) {
        // Rounded to the nearest whole zoom: 3.0 selects {2, 10, 20}, which puts the short ticks 6
        // screen pixels apart.
        const int r = static_cast<int>(zoom + 0.5f);
        if (r <= 1) return {5, 10, 50};
        if (r == 2) return {5, 10, 20};
        if (r <= 4) return {2, 10, 20};
        return {1, 5, 10};
    }
    // Document pixels per screen pixel, rounded up from a fraction of about a third: zoom 0.75
    // gives 1.33 + 0.67 and so 2, while zoom 0.8 gives 1.25 + 0.67 and so 1.
    const int d = static_cast<int>(1.0f / zoom + 0.67f);
    if (d <= 1) return {5, 10, 50};
    if (d == 2) return {10, 50, 100};
    if (d <= 4) return {20, 100, 200};
    if (d == 5) return {50, 100, 200};
    if (d <= 8) return {50, 100, 500};
    return {100, 500, 1000};
}

std::array<int, 3> rulerMillimetreSteps(float zoom) {
    if (zoom >= 1.0f) {
        const int r = static_cast<int>(zoom + 0.5f);
        return r <= 1 ? std::array<int, 3>{2, 10, 20} : std::array<int, 3>{1, 5, 10};
    }
    const int d = static_cast<int>(1.0f / zoom + 0.67f);
    if (d <= 1) return {2, 10, 20};
    if (d == 2) return {5, 10, 50};
    if (d <= 5) return {10, 50, 100};
    if (d <= 9) return {50, 100, 200};
    return {50, 100, 500};
}

// Tick kind for a whole value on steps (s1, s2, s3); false when no step divides it.
bool rulerMultipleKind(int value, const std::array<int, 3>& steps, RulerTickKind& kind) {
    // Coarsest step first, so a value that several steps divide gets the longest tick. Negative
    // values work too, as their remainder is 0 on a multiple.
    if (value % steps[2] == 0)
        kind = RulerTickKind::longTick;
    else if (value % steps[1] == 0)
        kind = RulerTickKind::mediumTick;
    else if (value % steps[0] == 0)
        kind = RulerTickKind::shortTick;
    else
        return false;
    return true;
}

}  // namespace

std::array<int, 3> rulerTickSteps(RulerUnit unit, float zoom) {
    return unit == RulerUnit::millimetres ? rulerMillimetreSteps(zoom) : rulerPixelSteps(zoom);
}

int32_t rulerResolution(int32_t resolution) {
    return resolution < 1 ? 72 : resolution;
}

bool rulerZoomUsable(float zoom) {
    return std::isfinite(zoom) && zoom > 0.0f;
}

int rulerTickLength(RulerTickKind kind, int thickness) {
    // Integer division: a 16-pixel ruler gets ticks of 16, 5 and 3 pixels.
    switch (kind) {
        case RulerTickKind::longTick:
            return thickness;
        case RulerTickKind::mediumTick:
            return thickness / 3;
        case RulerTickKind::shortTick:
            return thickness / 5;
    }
    return 0;
}

std::vector<RulerTick> rulerTicks(const RulerScale& scale, int length, int labelWidth,
                                  bool skipAfterTick) {
    std::vector<RulerTick> ticks;
    const float zoom = scale.zoom;
    if (!rulerZoomUsable(zoom)) return ticks;
    const std::array<int, 3> steps = rulerTickSteps(scale.unit, zoom);
    const float stepPerPixel = 1.0f / zoom;
    // At 72 pixels per inch a document pixel is about 0.353 mm. rulerResolution keeps the divisor
    // at 1 or more.
    const double mmPerPixel = 25.4 / rulerResolution(scale.resolution);
    const bool millimetres = scale.unit == RulerUnit::millimetres;
    const bool zoomedOut = zoom < 1.0f;

    // The document coordinate at position -labelWidth. It must advance together with p, or ticks
    // drift from the document.
    float c = scale.origin + static_cast<float>(-labelWidth) / zoom;
    // Value at the previous position; the first position only seeds it.
    int previous = 0;
    bool first = true;
    int lastMultiple = 0;
    for (int p = -labelWidth; p < length; ++p, c += stepPerPixel) {
        if (millimetres && zoomedOut) {
            const int floored = rulerFloor(mmPerPixel * c);
            if (first) {
                lastMultiple = floored;
                first = false;
                continue;
            }
            const int m = std::abs(floored);
            // The accepted remainder, at least 1 here because the zoom is below 1. At zoom 0.5 it
            // is 2, so 10 and 11 both count as the multiple 10, and lastMultiple keeps the second
            // from adding another tick.
            const int k = static_cast<int>(stepPerPixel);
            for (int level = 2; level >= 0; --level) {
                const int s = steps[static_cast<size_t>(level)];
                if (m % s >= k) continue;
                const int multiple = m - m % s;
                // Values just either side of zero fold onto multiple 0, so the zero tick also
                // needs a document coordinate less than one pixel from 0.
                const bool atZero = level == 2 && multiple == 0;
                if ((!atZero || static_cast<int>(c) == 0) && multiple != lastMultiple) {
                    ticks.push_back({p, static_cast<RulerTickKind>(level), multiple});
                    lastMultiple = multiple;
                }
                // Leaves after the coarsest matching level even when no tick was added, so a finer
                // level cannot mark the same position.
                break;
            }
            continue;
        }
        if (!millimetres && zoomedOut) {
            // The offset keeps the sum positive for coordinates above -100000, so the cast rounds
            // in one direction and remainders are not negative. It is a multiple of the pixel
            // steps used below zoom 1, so it does not shift the ticks.
            const int g = static_cast<int>(c + 100000.0f + 0.5f);
            if (!first && g != previous) {
                RulerTickKind kind{};
                bool drawn = true;
                // At zoom 0.25 the value moves by 4 per position and may go from 99998 to 100002.
                // The remainder of 2 is below 4, so the long tick for 0 still appears.
                if (g % steps[2] < stepPerPixel)
                    kind = RulerTickKind::longTick;
                else if (g % steps[1] < stepPerPixel)
                    kind = RulerTickKind::mediumTick;
                else if (g % steps[0] < stepPerPixel)
                    kind = RulerTickKind::shortTick;
                else
                    drawn = false;
                if (drawn) {
                    // The label is rounded down to the long step: 100002 becomes 0. On shorter
                    // ticks it names the long step below them.
                    ticks.push_back({p, kind, g - g % steps[2] - 100000});
                    previous = g;
                    if (skipAfterTick) {
                        // p and c move together here; the loop header then advances both once
                        // more.
                        ++p;
                        c += stepPerPixel;
                    }
                    continue;
                }
            }
            previous = g;
            first = false;
            continue;
        }
        const int v = millimetres ? rulerFloor(mmPerPixel * c) : rulerFloor(c);
        // A tick sits at the first position showing a new value; at zoom 4 the next three
        // positions repeat it.
        if (!first && v != previous) {
            RulerTickKind kind{};
            if (rulerMultipleKind(v, steps, kind)) ticks.push_back({p, kind, v});
        }
        previous = v;
        first = false;
    }
    return ticks;
}
