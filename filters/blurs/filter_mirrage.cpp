#include "filters/blurs/filter_mirrage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/blurs/blur_angles.h"

std::array<int32_t, 10> FilterMirrage::echoWeights() const {
    std::array<int32_t, 10> weights{};
    for (int32_t i = 0; i < 10; ++i) weights[static_cast<size_t>(i)] = std::max(count - i, 0);
    return weights;
}

int32_t FilterMirrage::centreWeight() const {
    return count + 1 + 2 * (count + 1) * (weightStep - 1) / 9;
}

void FilterMirrage::renderRegion(const EffectRegion& region, EffectProgress& progress) {
    const int32_t w = region.width, h = region.height;
    const int32_t channels = std::min(region.channelCount(), 3);
    const std::array<int32_t, 10> weight = echoWeights();
    const auto centre = static_cast<uint64_t>(centreWeight());
    const auto displacement = static_cast<int32_t>(int64_t{std::max(w, h)} * width / 100);
    const double a = direction * kBlurDegree;
    const auto dx = static_cast<int32_t>(-displacement * std::sin(a));
    const auto dy = static_cast<int32_t>(displacement * std::cos(a));
    const int32_t echoes = std::clamp(count, 0, 10);
    std::array<int32_t, 10> ox{}, oy{};
    for (int32_t i = 0; i < echoes; ++i) {
        ox[static_cast<size_t>(i)] = (i + 1) * dx / count;
        oy[static_cast<size_t>(i)] = (i + 1) * dy / count;
    }

    progress.begin(h);
    std::array<uint64_t, 3> sum{};
    std::array<uint32_t, 3> colour{};
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const int64_t p = region.at(x, y);
            if (region.mask[p] == 0) continue;
            const uint32_t a0 = region.sourceOpacity[p];
            uint64_t alphaSum = uint64_t{a0} * centre, alphaWeight = centre, colourWeight = 0;
            sum.fill(0);
            if (a0 != 0) {
                for (int32_t k = 0; k < channels; ++k) sum[k] = centre * region.source[k][p];
                colourWeight = centre;
            }
            for (int32_t i = 0; i < echoes; ++i) {
                const int64_t ex = int64_t{x} + ox[static_cast<size_t>(i)];
                const int64_t ey = int64_t{y} + oy[static_cast<size_t>(i)];
                if (!region.inside(ex, ey)) continue;
                const int64_t e = region.at(static_cast<int32_t>(ex), static_cast<int32_t>(ey));
                if (region.mask[e] == 0) continue;
                const auto wi = static_cast<uint64_t>(weight[static_cast<size_t>(i)]);
                const uint32_t ae = region.sourceOpacity[e];
                alphaSum += ae * wi;
                if (ae == 0) continue;
                for (int32_t k = 0; k < channels; ++k) sum[k] += wi * region.source[k][e];
                colourWeight += wi;
                alphaWeight += wi;
            }
            for (int32_t k = 0; k < channels; ++k)
                colour[k] = colourWeight == 0 ? 0 : static_cast<uint32_t>(sum[k] / colourWeight);
            const auto opacity =
                static_cast<uint16_t>(alphaWeight == 0 ? 0 : alphaSum / alphaWeight);
            bool write = writeMode == kMirrageAlways;
            if (!write && a0 != 0 && channels == 3) {
                const uint32_t before = mirrageBrightness(region.source[0][p], region.source[1][p],
                                                          region.source[2][p]);
                const uint32_t after = mirrageBrightness(colour[0], colour[1], colour[2]);
                write = writeMode == kMirrageWhenBrighter ? after > before : after < before;
            }
            if (!write) continue;
            for (int32_t k = 0; k < channels; ++k)
                region.result[k][p] = static_cast<uint16_t>(colour[k]);
            region.resultOpacity[p] = opacity;
        }
        progress.step();
    }
    progress.end();
}

FilterMirrageWithData::FilterMirrageWithData(int32_t angle, int32_t width_, int32_t density,
                                             int32_t count_, int32_t condition)
    : FilterMirrage("ミラージュ") {
    direction = reduceDegrees(int64_t{angle} - 90);
    width = std::clamp(width_, 1, 99);
    weightStep = 10 - std::clamp(density, 1, 9);
    count = std::clamp(count_, 1, 9);
    // A condition outside 0..2 acts as 0 (all pixels).
    switch (condition) {
        case 1:
            writeMode = kMirrageWhenBrighter;
            break;
        case 2:
            writeMode = kMirrageWhenDarker;
            break;
        default:
            writeMode = kMirrageAlways;
            break;
    }
}
