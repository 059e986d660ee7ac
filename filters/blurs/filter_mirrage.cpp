/*
 * Spreads the echoes evenly along one displacement vector and averages them into each selected
 * pixel. renderRegion works out offsets and weights once, then for each row collects the echoes
 * whose row exists and hands them to mirrageRow, which does the averaging and decides whether to
 * write. Sources are read and results written in separate planes, so rows do not depend on each
 * other's output. The sum type is picked once from the total weight.
 */
#include "filters/blurs/filter_mirrage.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "filters/blurs/blur_angles.h"

std::array<int32_t, 10> FilterMirrage::echoWeights() const {
    std::array<int32_t, 10> weights{};
    for (int32_t i = 0; i < 10; ++i) weights[static_cast<size_t>(i)] = std::max(count - i, 0);
    return weights;
}

// Grows from count + 1 at step 1 to nearly three times that at step 9. With count 5 and step 5 it
// is 6 + 2 * 6 * 4 / 9 = 6 + 5 = 11, against echo weights of 5 down to 1.
int32_t FilterMirrage::centreWeight() const {
    return count + 1 + 2 * (count + 1) * (weightStep - 1) / 9;
}

namespace {

// One echo on the current row: the index offset from the pixel, the pixels whose echo lies
// inside the region, and the echo's weight.
struct MirrageEcho {
    int64_t delta = 0;
    // Half-open range of x; it is empty when the echo is shifted by the region's width or more.
    int32_t xFrom = 0, xTo = 0;
    uint64_t weight = 0;
};

struct MirrageRowSetup {
    std::span<const MirrageEcho> echoes;  // the echoes whose row is inside the region
    uint64_t centre = 0;
    int32_t channels = 0;
    MirrageWriteMode writeMode = kMirrageAlways;
};

// Averages one row. Sum is wide enough for 65535 times the total weight; Channels > 0 fixes the
// channel count so the sums stay in registers, 0 takes it from the setup.
template <int32_t Channels, class Sum>
void mirrageRow(const EffectRegion& region, int32_t y, const MirrageRowSetup& s) {
    const int32_t channels = Channels > 0 ? Channels : s.channels;
    const auto centre = static_cast<Sum>(s.centre);
    const int64_t rowAt = region.at(0, y);
    const uint16_t* mask = region.mask + rowAt;
    const uint16_t* opacity = region.sourceOpacity + rowAt;
    std::array<const uint16_t*, 3> source{};
    std::array<uint16_t*, 3> result{};
    for (int32_t k = 0; k < channels; ++k) {
        source[static_cast<size_t>(k)] = region.source[k] + rowAt;
        result[static_cast<size_t>(k)] = region.result[k] + rowAt;
    }
    uint16_t* resultOpacity = region.resultOpacity + rowAt;
    std::array<Sum, 3> sum{};
    std::array<uint32_t, 3> colour{};
    for (int32_t x = 0; x < region.width; ++x) {
        // Pixels outside the mask keep whatever the result planes already held.
        if (mask[x] == 0) continue;
        const uint32_t a0 = opacity[x];
        // The pixel's own weight counts towards opacity even when it is transparent, but towards
        // colour only when it is not. A transparent pixel of weight 11 with one opaque echo of
        // weight 5 takes the echo's colour at 5/16 of full opacity.
        Sum alphaSum = a0 * centre, alphaWeight = centre, colourWeight = 0;
        sum.fill(0);
        if (a0 != 0) {
#pragma GCC unroll 3
            for (int32_t k = 0; k < channels; ++k)
                sum[static_cast<size_t>(k)] = centre * source[static_cast<size_t>(k)][x];
            colourWeight = centre;
        }
        for (const MirrageEcho& echo : s.echoes) {
            if (x < echo.xFrom || x >= echo.xTo) continue;
            const int64_t e = x + echo.delta;
            // An unselected pixel gives no echo, neither colour nor opacity.
            if (mask[e] == 0) continue;
            const auto wi = static_cast<Sum>(echo.weight);
            const uint32_t ae = opacity[e];
            alphaSum += ae * wi;
            // A fully transparent echo is left out of both weights, so it does not thin the
            // pixel's opacity.
            if (ae == 0) continue;
#pragma GCC unroll 3
            for (int32_t k = 0; k < channels; ++k)
                sum[static_cast<size_t>(k)] += wi * source[static_cast<size_t>(k)][e];
            colourWeight += wi;
            alphaWeight += wi;
        }
#pragma GCC unroll 3
        for (int32_t k = 0; k < channels; ++k)
            colour[static_cast<size_t>(k)] =
                colourWeight == 0
                    ? 0
                    : static_cast<uint32_t>(sum[static_cast<size_t>(k)] / colourWeight);
        const auto alpha = static_cast<uint16_t>(alphaWeight == 0 ? 0 : alphaSum / alphaWeight);
        // The brighter and darker modes need three channels and a pixel that is not transparent;
        // otherwise, and at equal brightness, nothing is written.
        bool write = s.writeMode == kMirrageAlways;
        if (!write && a0 != 0 && channels == 3) {
            const uint32_t before = mirrageBrightness(source[0][x], source[1][x], source[2][x]);
            const uint32_t after = mirrageBrightness(colour[0], colour[1], colour[2]);
            write = s.writeMode == kMirrageWhenBrighter ? after > before : after < before;
        }
        if (!write) continue;
#pragma GCC unroll 3
        for (int32_t k = 0; k < channels; ++k)
            result[static_cast<size_t>(k)][x] =
                static_cast<uint16_t>(colour[static_cast<size_t>(k)]);
        resultOpacity[x] = alpha;
    }
}

}  // namespace

void FilterMirrage::renderRegion(const EffectRegion& region, EffectProgress& progress) {
    const int32_t w = region.width, h = region.height;
    const std::array<int32_t, 10> weight = echoWeights();
    const int32_t centreW = centreWeight();
    const auto displacement = static_cast<int32_t>(int64_t{std::max(w, h)} * width / 100);
    const double a = direction * kBlurDegree;
    const auto dx = static_cast<int32_t>(-displacement * std::sin(a));
    const auto dy = static_cast<int32_t>(displacement * std::cos(a));
    // Keeps the index within the ten-entry arrays; a count of 0 or below skips the loop and with
    // it the division by count.
    const int32_t echoes = std::clamp(count, 0, 10);
    std::array<int32_t, 10> ox{}, oy{};
    // Every weight taken as unsigned; 32-bit sums serve while 65535 times the total fits.
    uint64_t total = static_cast<uint64_t>(static_cast<int64_t>(centreW));
    bool small = centreW >= 0;
    for (int32_t i = 0; i < echoes; ++i) {
        // Multiplying before dividing keeps rounding from piling up and puts the last echo at the
        // full displacement: dx 7 with count 5 gives 1, 2, 4, 5, 7.
        ox[static_cast<size_t>(i)] = (i + 1) * dx / count;
        oy[static_cast<size_t>(i)] = (i + 1) * dy / count;
        small = small && weight[static_cast<size_t>(i)] >= 0;
        total += static_cast<uint64_t>(static_cast<int64_t>(weight[static_cast<size_t>(i)]));
    }
    // 65535 * 65536 is still below 2^32. A negative weight would turn huge as unsigned, so it
    // forces the 64-bit sums.
    small = small && total <= 65536;

    MirrageRowSetup setup;
    setup.centre = static_cast<uint64_t>(static_cast<int64_t>(centreW));
    // mirrageRow holds its planes and sums in arrays of three.
    setup.channels = std::min(region.channelCount(), 3);
    setup.writeMode = static_cast<MirrageWriteMode>(writeMode);
    std::array<MirrageEcho, 10> rowEchoes{};
    progress.begin(h);
    for (int32_t y = 0; y < h; ++y) {
        // Echoes are packed to the front again for each row, so entries past this count may be
        // left over from an earlier row.
        size_t used = 0;
        for (int32_t i = 0; i < echoes; ++i) {
            const auto at = static_cast<size_t>(i);
            const int64_t ey = int64_t{y} + oy[at];
            if (ey < 0 || ey >= h) continue;
            MirrageEcho& echo = rowEchoes[used++];
            // Added to x on pointers already moved to the start of the row, so it relies on at()
            // being linear in both coordinates.
            echo.delta = region.at(ox[at], oy[at]);
            // An offset of -7 starts at x = 7; an offset of 7 stops 7 pixels before the right
            // edge.
            echo.xFrom = std::max(0, -ox[at]);
            echo.xTo = static_cast<int32_t>(std::min<int64_t>(w, int64_t{w} - ox[at]));
            echo.weight = static_cast<uint64_t>(static_cast<int64_t>(weight[at]));
        }
        setup.echoes = std::span<const MirrageEcho>(rowEchoes.data(), used);
        if (small && setup.channels == 3)
            mirrageRow<3, uint32_t>(region, y, setup);
        else if (small && setup.channels == 1)
            mirrageRow<1, uint32_t>(region, y, setup);
        else
            mirrageRow<0, uint64_t>(region, y, setup);
        progress.step();
    }
    progress.end();
}

FilterMirrageWithData::FilterMirrageWithData(int32_t angle, int32_t width_, int32_t density,
                                             int32_t count_, int32_t condition)
    : FilterMirrage("ミラージュ") {
    direction = reduceDegrees(int64_t{angle} - 90);
    width = std::clamp(width_, 1, 99);
    // A higher density lowers the centre weight and so strengthens the echoes: density 9 gives
    // step 1.
    weightStep = 10 - std::clamp(density, 1, 9);
    // renderRegion divides by count, so it must not be 0 when there are echoes.
    count = std::clamp(count_, 1, 9);
    // A condition outside 0..2 acts as 0 (all pixels).
    switch (condition) {
        // The record's numbers differ from the enum's values, where brighter is 0, so they are
        // mapped and not cast.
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
