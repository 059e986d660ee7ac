/*
 * Draws a picture as pen strokes, one band of L rows at a time, L being the stroke length.
 * getMargins runs first: it asks for rows and columns around the band and seeds the random
 * numbers. processBand then keeps the band and its place in the area in members that the reading
 * and stroke helpers use, so those helpers work only during that call. It covers the darkest
 * pixels with two-pixel strokes first and scatters random strokes over them afterwards, so later
 * strokes overwrite earlier ones.
 */
#include "filters/third/engines/filter_g_pen.h"

#include <algorithm>

#include "engine/storage/ramp/color_hsv.h"
#include "filters/common/filter_seed_source.h"
#include "filters/common/runtime_random.h"
#include "filters/third/base/hsv_to_rgb.h"

float FilterGPen::toneFactorOf(int32_t lineAmount) {
    // Falls as the line amount rises, so more pixels count as dark: 1 gives 2.0, 50 gives 1.02 and
    // 100 gives 0.02.
    return 2.02f - 0.02f * static_cast<float>(lineAmount);
}

int32_t FilterGPen::penBrightness(float toneFactor, uint16_t red, uint16_t green, uint16_t blue) {
    const int32_t mean = (int32_t{red} + green + blue) / 3;
    const auto y = static_cast<int32_t>(toneFactor * static_cast<float>(mean));
    // Leaves a gap between dark and light: 32768 becomes 21845, while 32769 becomes 49153.
    return y <= 32768 ? static_cast<int32_t>(y * 2.0 / 3.0) : static_cast<int32_t>(y * 1.5);
}

bool FilterGPen::initialColor(JQ::FBitmap*, JQ::FBitmap*, JQ::FColorValue& colour,
                              uint16_t& opacity) {
    colour = JQ::FColorValue(JQ::FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
    opacity = 0xFFFF;
    return true;
}

void FilterGPen::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                            int32_t& bandRows, int32_t& writeMode) {
    // Strokes never run upwards, so L rows above are enough; one starting on the band's last row
    // needs further rows below.
    top = strokeLength;
    bottom = 2 * strokeLength;
    left = right = strokeLength;
    bandRows = strokeLength;
    writeMode = 1;
    seedRuntimeRandom(static_cast<uint32_t>(filterTimeSeconds()));
    bandIndex_ = 0;
}

std::array<uint16_t, 3> FilterGPen::sourceAt(int32_t c, int32_t r) const {
    const int64_t at = r * band_->stride + c;
    return {band_->src[0][at], band_->src[1][at], band_->src[2][at]};
}

int32_t FilterGPen::brightnessAt(int32_t c, int32_t r) const {
    const auto s = sourceAt(c, r);
    return penBrightness(toneFactor, s[0], s[1], s[2]);
}

void FilterGPen::stroke(int32_t c, int32_t r, int32_t n, int32_t t, bool dark,
                        const std::array<uint16_t, 3>& colour) {
    int32_t dx = -1, dy = 1;
    if (direction == gPenDownRight) dx = 1;
    if (direction == gPenVertical) dx = 0;
    if (direction == gPenHorizontal) dx = 1, dy = 0;
    const int32_t l = strokeLength;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t x = c + k * dx, y = r + k * dy;
        // Reads stay within the margins the band holds (L columns either side, L rows above,
        // 2L below); a stroke leaving them ends there.
        if (x < -l || x >= areaWidth_ + l || y < -l || y >= 3 * l) return;
        // The start pixel is not tested, as t is its own brightness; later pixels are compared
        // with t, not with their neighbour.
        if (k > 0) {
            const int32_t p = brightnessAt(x, y);
            if (dark ? p > t : p < t) return;
        }
        const int64_t areaRow = int64_t{bandStart_} + y;
        // Outside the area the stroke writes nothing but goes on, so a light stroke started above
        // the first row can still enter it.
        if (x < 0 || x >= areaWidth_ || areaRow < 0 || areaRow >= areaHeight_) continue;
        const int64_t at = y * band_->stride + x;
        for (size_t i = 0; i < 3; ++i) band_->dst[i][at] = colour[i];
    }
}

bool FilterGPen::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    band_ = &band;
    areaWidth_ = band.width;
    areaHeight_ = band.area.bottom - band.area.top + 1;
    bandStart_ = band.originY - band.area.top;
    const int32_t l = strokeLength;
    const std::array<uint16_t, 3> black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
    const bool colourInk = inkType == 1;

    auto darkStroke = [&](int32_t c, int32_t r, int32_t n, int32_t t) {
        if (bandStart_ + r < 0) return;
        stroke(c, r, n, t, true, colourInk ? sourceAt(c, r) : black);
    };
    for (int32_t r = 0; r < l; ++r)
        for (int32_t c = 0; c < areaWidth_; ++c) {
            const int32_t t = brightnessAt(c, r);
            // With a line amount of 50, this takes pixels whose mean is at most 3011.
            if (t < 2048) darkStroke(c, r, 2, t);
        }
    for (int32_t rep = 0; rep < std::max(l / 4, 1); ++rep)
        for (int32_t k = 0; k < areaWidth_; ++k) {
            // Starts may lie up to L rows above the band. L must be at least 1 for the remainder,
            // and the order of the draws decides the picture a seed gives.
            const int32_t r = runtimeRandom() % (2 * l) - l;
            const int32_t c = runtimeRandom() % areaWidth_;
            const int32_t t = brightnessAt(c, r);
            const int32_t q = 2 * runtimeRandom();
            // The threshold is drawn anew each time, so the darker the pixel, the likelier the
            // ink.
            if (t < q) {
                darkStroke(c, r, l, t);
                continue;
            }
            std::array<uint16_t, 3> colour = white;
            if (colourInk) {
                const int32_t m = runtimeRandom() % 3;
                if (m < 2) {
                    const auto s = sourceAt(c, r);
                    JQ::ColorHSV hsv = JQ::rgbToHsvFloat(s[0], s[1], s[2]);
                    // One draw in three stays white; the others pale the source colour. A value of
                    // 40 rises to 70 with keep 0.5 and to 85 with 0.25, while saturation is
                    // multiplied by keep.
                    const float keep = m == 0 ? 0.5f : 0.25f;
                    hsv.saturation = std::clamp(hsv.saturation * keep, 0.0f, 100.0f);
                    hsv.value =
                        std::clamp(hsv.value + (100.0f - hsv.value) * (1.0f - keep), 0.0f, 100.0f);
                    colour = hsvToRgb(hsv);
                }
            }
            stroke(c, r, l, t, false, colour);
        }
    ++bandIndex_;
    return true;
}
