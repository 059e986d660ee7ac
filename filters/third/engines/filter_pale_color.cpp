/*
 * Turns a picture into pastel colours in two passes that walk the area one row per band. Pass 0
 * gathers the high bytes of the source in colorMap_ and blurs them once the last row is in. Pass 1
 * no longer reads the source: paintRow takes both the pale fill and the edge test from the blurred
 * map, so pass 0 must have run over the whole area first. rowCounter_ tells both passes which map
 * row a band stands for, and the two derived values from setParams steer the colours and the edge
 * test.
 */
#include "filters/third/engines/filter_pale_color.h"

#include <algorithm>
#include <cstdlib>

#include "engine/storage/ramp/color_hsv.h"
#include "filters/third/base/height_map_blur.h"
#include "filters/third/base/hsv_to_rgb.h"

namespace {

// Brightness is not clamped, so a derived saturation can leave the percent range: brightness 11
// gives 109, which is held to 100 here.
float paleLimitPercent(double v) {
    return static_cast<float>(std::clamp(v, 0.0, 100.0));
}

int64_t paleLuminance(const std::array<uint16_t, 3>& c) {
    return (76 * int64_t{c[0]} + 151 * int64_t{c[1]} + 29 * int64_t{c[2]}) >> 8;
}

}  // namespace

// Brightness 5 gives a saturation of 9 * 5 + 10 = 55. Edge 5 gives a threshold of 5 * 6144 / 10 =
// 3072, and edge 10 gives 0, so a higher edge value marks more pixels.
void FilterPaleColor::setParams(int32_t brightness, int32_t edge) {
    brightness_ = brightness;
    edge_ = edge;
    saturation_ = 9 * int64_t{brightness} + 10;
    edgeThreshold_ = (10 - int64_t{edge}) * 6144 / 10;
}

void FilterPaleColor::getMargins(int32_t&, int32_t&, int32_t&, int32_t&, int32_t& bandRows,
                                 int32_t&) {
    // processBand moves its counter by one per band, so a band must be exactly one row.
    bandRows = 1;
    rowCounter_ = 0;
}

int64_t FilterPaleColor::mapLuminance(int64_t x, int64_t y) const {
    // The edge test asks for up to two pixels beyond the map. Without the clamp, a column of -1
    // would read the end of the row above and a row past the last would read the next plane.
    x = std::clamp<int64_t>(x, 0, width_ - 1);
    y = std::clamp<int64_t>(y, 0, height_ - 1);
    const auto plane = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    const auto at = static_cast<size_t>(y * width_ + x);
    // The map colour is each byte times 256: the luminance of those is exactly 76 r + 151 g +
    // 29 b of the bytes.
    return 76 * int64_t{colorMap_[at]} + 151 * int64_t{colorMap_[plane + at]} +
           29 * int64_t{colorMap_[2 * plane + at]};
}

void FilterPaleColor::paintRow(const EffectBand& band, int64_t y) {
    const auto w = static_cast<size_t>(width_);
    const auto plane = w * static_cast<size_t>(height_);
    const uint8_t* red = colorMap_.data() + static_cast<size_t>(y) * w;
    const uint8_t* green = red + plane;
    const uint8_t* blue = green + plane;
    // Neighbours often share their blurred colour: the last one's pale colour is reused.
    std::array<uint16_t, 3> lastMap{}, lastPale{};
    bool haveLast = false;
    for (size_t x = 0; x < w; ++x) {
        const std::array<uint16_t, 3> colour{static_cast<uint16_t>(red[x] * 256),
                                             static_cast<uint16_t>(green[x] * 256),
                                             static_cast<uint16_t>(blue[x] * 256)};
        if (!haveLast || colour != lastMap) {
            lastMap = colour;
            lastPale = pastelColor(colour);
            haveLast = true;
        }
        for (size_t c = 0; c < 3; ++c) band.dst[c][x] = lastPale[c];
    }

    // The luminance of rows y - 2 .. y + 2 (held at the map's edges), each with two columns
    // held at either end.
    constexpr int32_t kReach = 2;
    const size_t padded = w + 2 * kReach;
    luminanceRows_.resize(padded * (2 * kReach + 1));
    for (int32_t d = -kReach; d <= kReach; ++d) {
        int64_t* row = luminanceRows_.data() + static_cast<size_t>(d + kReach) * padded;
        for (int64_t x = -kReach; x < width_ + kReach; ++x)
            row[static_cast<size_t>(x + kReach)] = mapLuminance(x, y + d);
    }
    const auto lum = [&](int32_t dy, int64_t x) {
        return luminanceRows_[static_cast<size_t>(dy + kReach) * padded +
                              static_cast<size_t>(x + kReach)];
    };
    std::array<uint16_t, 3> lastPastel{}, lastTint{};
    bool haveTint = false;
    for (int64_t x = 0; x < width_; ++x) {
        const int64_t centre = lum(0, x);
        const int64_t around = lum(0, x + 1) + lum(0, x - 1) + lum(1, x) + lum(-1, x) +
                               lum(0, x + 2) + lum(0, x - 2) + lum(2, x) + lum(-2, x);
        // This compares a pixel with eight others in a cross of reach two, and only a pixel
        // brighter than them passes. With threshold 3072, a grey of byte 100 among bytes of 98
        // gives 8 * 2 * 256 = 4096 and is an edge; among bytes of 99 it gives 2048 and keeps its
        // pastel.
        if (8 * centre - around <= edgeThreshold_) continue;
        const auto at = static_cast<size_t>(x);
        const std::array<uint16_t, 3> pastel{band.dst[0][at], band.dst[1][at], band.dst[2][at]};
        if (!haveTint || pastel != lastPastel) {
            lastPastel = pastel;
            lastTint = edgeColor(pastel);
            haveTint = true;
        }
        for (size_t c = 0; c < 3; ++c) band.dst[c][at] = lastTint[c];
    }
}

std::array<uint16_t, 3> FilterPaleColor::pastelColor(const std::array<uint16_t, 3>& c) const {
    JQ::ColorHSV hsv = JQ::rgbToHsvFloat(c[0], c[1], c[2]);
    const float full = paleLimitPercent(static_cast<double>(saturation_));
    // Colours that are nearly black go to the other branch and turn blue. The rest keep their hue,
    // except bright greys, which have no useful hue and turn yellow.
    if (hsv.value > 1.0f && paleLuminance(c) >= 4096) {
        if (hsv.saturation > 1.0f || hsv.value < 50.0f) {
            hsv.saturation = full;
        } else {
            hsv.hue = 60.0f;
            hsv.normalizeHue();
            const double half = static_cast<double>(saturation_ / 2);
            // The yellow deepens with the value: at saturation 55 half is 27, so a value of 50
            // gives 27 percent and a value of 100 gives 54.
            hsv.saturation = paleLimitPercent((hsv.value - 50.0f) * half * 0.02 + half);
        }
    } else {
        hsv.hue = 240.0f;
        hsv.normalizeHue();
        hsv.saturation = full;
    }
    hsv.value = 100.0f;
    return hsvToRgb(hsv);
}

std::array<uint16_t, 3> FilterPaleColor::edgeColor(const std::array<uint16_t, 3>& c) const {
    JQ::ColorHSV hsv = JQ::rgbToHsvFloat(c[0], c[1], c[2]);
    // The edge saturation runs against the fill's: a fill of 55 gives 45 * 80 / 90 + 10 = 50, a
    // fill of 10 gives 90 and a fill of 100 gives 10.
    hsv.saturation =
        paleLimitPercent(static_cast<float>(100 - saturation_) * 80.0f * 0.011111111f + 10.0f);
    hsv.value = 100.0f;
    return hsvToRgb(hsv);
}

bool FilterPaleColor::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    // Each pass starts again at the area's top row, so pass 1 finds the same map rows that pass 0
    // filled.
    if (band.originY == band.area.top) rowCounter_ = 0;
    if (band.channels < 3) return true;
    if (passIndex == 0 && rowCounter_ == 0) {
        // Right and bottom are inclusive, hence the + 1: columns 10 to 19 make a width of 10. Pass
        // 1 reuses this size and the map.
        width_ = std::abs(band.area.right - band.area.left) + 1;
        height_ = std::abs(band.area.bottom - band.area.top) + 1;
        colorMap_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3, 0);
    }
    const int64_t y = rowCounter_;
    // Rows beyond the map's height are counted but neither stored nor painted, which keeps every
    // index inside the planes.
    if (y < height_) {
        const auto plane = static_cast<size_t>(width_) * static_cast<size_t>(height_);
        if (passIndex == 0) {
            for (size_t c = 0; c < 3; ++c)
                for (int32_t x = 0; x < width_; ++x)
                    colorMap_[c * plane + static_cast<size_t>(y * width_ + x)] =
                        static_cast<uint8_t>(band.src[c][x] >> 8);
            // The three planes blur as one map, so they bleed into each other at their seams.
            if (y + 1 == height_) blurHeightMap(colorMap_.values(), width_, 3 * height_, 6, 8);
        } else {
            paintRow(band, y);
        }
    }
    ++rowCounter_;
    return true;
}
