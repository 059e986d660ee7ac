/*
 * Maps a screen tile to its 16.16 document position and to the block of 64 x 64 document tiles it
 * needs.
 */
#include "engine/tree/render/scaled_geometry.h"

namespace JQ {

namespace {

int64_t floorShift16(int64_t v) {
    return v >> 16;  // arithmetic: rounds toward minus infinity
}

int32_t tileOf(int32_t pixel) {
    return floorDiv(pixel, 64);
}

}  // namespace

int64_t scaledStep(float scale) {
    return static_cast<int64_t>(65536.0f / scale);
}

ScaledPoint scaledTilePosition(IntPoint screen, int32_t count, float scale) {
    if (count != 0) return {int64_t{screen.x} * count * 65536, int64_t{screen.y} * count * 65536};
    const int64_t d = scaledStep(scale);
    return {d * screen.x, d * screen.y};
}

ScaledSource scaledSourceRect(ScaledPoint p, int32_t count, float scale) {
    const auto ox = static_cast<int32_t>(floorShift16(p.x));
    const auto oy = static_cast<int32_t>(floorShift16(p.y));
    int32_t right = 0;
    int32_t bottom = 0;
    if (count != 0) {
        // With count 3 and ox 192 this gives 3 * (64 + 64) - 1 = 383, so 192..383 spans three tile
        // columns.
        right = count * (floorDiv(ox, count) + 64) - 1;
        bottom = count * (floorDiv(oy, count) + 64) - 1;
    } else {
        // The extra pixel makes up for the fraction of p dropped by the floor: scale 0.75 has step
        // 87381, and 64 steps cover 85 whole pixels, so span is 86.
        const auto span = static_cast<int32_t>((scaledStep(scale) * 64) >> 16) + 1;
        right = ox + span - 1;
        bottom = oy + span - 1;
    }
    ScaledSource s;
    s.pixels.set(ox, oy, right, bottom, false);
    s.firstTile = {tileOf(ox) * 64, tileOf(oy) * 64};
    s.columns = tileOf(right) - tileOf(ox) + 1;
    s.rows = tileOf(bottom) - tileOf(oy) + 1;
    return s;
}

}  // namespace JQ
