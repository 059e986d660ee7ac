/*
 * Draws star-shaped rays around each pixel whose brightness lies between the two thresholds. The
 * filter maps its rows to a region, and renderCrossLight seeds the random generator and visits the
 * pixels row by row. For each lit pixel the run picks a colour, plots the centre, draws a ray
 * length and hands both to the pattern's methods. The random sequence and the rainbow counter
 * carry over from pixel to pixel, so a different visiting order gives a different picture.
 */
#include "filters/light/cross_light.h"

#include <algorithm>

#include "engine/storage/ramp/color_hsv.h"
#include "filters/common/runtime_random.h"

namespace {

constexpr std::array<FlareColour, 8> kCrossRainbow{{
    {65025, 0, 0},
    {65025, 32640, 0},
    {65025, 65025, 0},
    {20400, 65025, 20400},
    {0, 65025, 0},
    {0, 0, 65025},
    {65025, 0, 65025},
    {32640, 0, 32640},
}};

class CrossLightRun {
  public:
    // Keeps references to both arguments, so they must outlive the run. Brightness 100 gives a
    // lift of 0.9.
    CrossLightRun(const CrossLightParams& params, const EffectRegion& planes)
        : p_(params),
          planes_(planes),
          lift_(static_cast<float>(params.brightness) * 0.9f * 0.01f) {}

    void pixel(int32_t x, int32_t y);

  private:
    // Gives -1 outside the region and on fully transparent pixels, which no threshold range
    // starting at 0 or above accepts.
    int32_t brightnessAt(int64_t x, int64_t y) const {
        if (!planes_.inside(x, y)) return -1;
        const int64_t i = planes_.at(x, y);
        if (planes_.sourceOpacity[i] == 0) return -1;
        return crossBrightness(planes_.source[0][i], planes_.source[1][i], planes_.source[2][i]);
    }
    bool passes(int64_t x, int64_t y) const {
        const int32_t b = brightnessAt(x, y);
        return b >= p_.low && b <= p_.high;
    }
    // Blends toward white by the lift: at brightness 50 the lift is 0.45 and a channel of 0
    // becomes about 29490.
    FlareColour lifted(const FlareColour& c) const {
        FlareColour out{};
        for (size_t k = 0; k < 3; ++k)
            out[k] =
                static_cast<uint16_t>(lift_ * 65535.0f + (1 - lift_) * static_cast<float>(c[k]));
        return out;
    }
    void plot(int64_t x, int64_t y, float coverage, int32_t step, int32_t length) {
        // This mode replaces the shared colour at every step; the other modes keep the one pixel()
        // set.
        if (p_.colourMode == kCrossRainbow2) colour_ = lifted(crossRainbowAlong(step, length));
        flarePlot(planes_, x, y, colour_, coverage);
    }
    int32_t rayLength(int64_t x, int64_t y);
    void plus(int64_t x, int64_t y, int32_t length);
    void diagonal(int64_t x, int64_t y, int32_t length);
    void six(int64_t x, int64_t y, int32_t length);

    const CrossLightParams& p_;
    const EffectRegion& planes_;
    float lift_;
    FlareColour colour_{};
    int32_t rainbowCounter_ = 0;
};

// Counts how many of the four direct neighbours also pass. Most rays come out short, and only a
// pixel inside a lit area can get a very long one. The result is at least 1 for draws of 0 or
// more, which the divisions by length rely on.
int32_t CrossLightRun::rayLength(int64_t x, int64_t y) {
    const int32_t size = p_.size;
    const int32_t n = passes(x - 1, y) + passes(x + 1, y) + passes(x, y - 1) + passes(x, y + 1);
    // Without a lit neighbour the first draw is skipped. With one, 15 of 16 draws still end here;
    // at size 30 the length is 1 to 10.
    if (n == 0 || (runtimeRandom() & 15) != 0) return runtimeRandom() % std::max(size / 3, 1) + 1;
    // One draw in eight when all four neighbours pass: at size 30 the length is 45 to 156.
    if (n == 4 && (runtimeRandom() & 7) == 0)
        return ((size + runtimeRandom() % std::max(size * 5 / 2, 1)) * 3) / 2;
    return runtimeRandom() % size + 1;
}

// Coverage falls evenly to 0 at the tip: length 4 gives 0.75, 0.5, 0.25 and 0. Steps start at 1
// because pixel() has already plotted the centre.
void CrossLightRun::plus(int64_t x, int64_t y, int32_t length) {
    for (int32_t i = 1; i <= length; ++i) {
        const float t = 1.0f - static_cast<float>(i) / static_cast<float>(length);
        plot(x - i, y, t, i, length);
        plot(x + i, y, t, i, length);
        plot(x, y - i, t, i, length);
        plot(x, y + i, t, i, length);
    }
}

void CrossLightRun::diagonal(int64_t x, int64_t y, int32_t length) {
    const float l = static_cast<float>(length);
    for (int32_t i = 1; i <= length; ++i) {
        const float t = 1.0f - static_cast<float>(i) / l;
        // Weight of the two cells that join one diagonal step to the last, taken from the coverage
        // of both steps. At length 4, step 1 has (0.75 + 1) x 2/7 = 0.5.
        const float side = (t + 1.0f - static_cast<float>(i - 1) / l) * 0.2857143f;
        for (const int64_t sx : {-1, 1})
            for (const int64_t sy : {-1, 1}) {
                const int64_t px = x + sx * i, py = y + sy * i;
                plot(px, py, t, i, length);
                plot(px - sx, py, side, i, length);
                plot(px, py - sy, side, i, length);
            }
    }
}

void CrossLightRun::six(int64_t x, int64_t y, int32_t length) {
    const float l = static_cast<float>(length);
    for (int32_t i = 1; i <= length; ++i) {
        const float t = 1.0f - static_cast<float>(i) / l;
        plot(x, y - i, t, i, length);
        plot(x, y + i, t, i, length);
    }
    // Rays of slope 1 : 2, two columns and one row per step, starting at the centre.
    for (const int64_t sx : {-1, 1})
        for (const int64_t sy : {-1, 1}) {
            int64_t cx = x, cy = y;
            // Each pass covers two steps, i and i + 1, in one row, with a fainter cell beside
            // each. At length 5 the first pass plots 0.8 and 0.6, with 0.6 and 0.4 beside them. At
            // length 1 there are no slanted rays.
            for (int32_t i = 1; i < length; i += 2, cx += 2 * sx, cy += sy) {
                const float near = 1.0f - static_cast<float>(i) / l;
                const float far = 1.0f - static_cast<float>(i + 1) / l;
                plot(cx, cy, near, i, length);
                plot(cx, cy + sy, (near + 1.0f - static_cast<float>(i - 1) / l) * 0.33333334f, i,
                     length);
                plot(cx + sx, cy, far, i + 1, length);
                plot(cx + sx, cy - sy, far * 2.0f * 0.33333334f, i + 1, length);
            }
        }
}

void CrossLightRun::pixel(int32_t x, int32_t y) {
    int32_t pattern = p_.pattern;
    // Drawn before the threshold test, so unlit pixels use up a number too; moving it would change
    // the whole sequence.
    if (pattern == kCrossRandom) pattern = runtimeRandom() % 4;
    if (!passes(x, y)) return;
    const int64_t at = planes_.at(x, y);
    switch (p_.colourMode) {
        case kCrossColour1:
        case kCrossColour2:
            colour_ = p_.colour;
            break;
        case kCrossRainbow1:
            colour_ = crossRainbowColour(rainbowCounter_);
            break;
        case kCrossRainbow2:
            colour_ = {65535, 65535, 65535};
            break;
        default:
            colour_ = {planes_.source[0][at], planes_.source[1][at], planes_.source[2][at]};
    }
    colour_ = lifted(colour_);
    flarePlot(planes_, x, y, colour_, 1.0f);
    // Size 0 leaves only the centre, and rayLength must not see it because it takes a remainder by
    // size.
    if (p_.size != 0) {
        const int32_t length = rayLength(x, y);
        switch (pattern) {
            case kCrossPlus:
                plus(x, y, length);
                break;
            case kCrossDiagonal:
                diagonal(x, y, length);
                break;
            case kCrossSix:
                six(x, y, length);
                break;
            default:
                plus(x, y, length);
                // A diagonal step is about 1.414 pixels long, so 0.7071 gives all eight rays a
                // similar reach: length 20 becomes 14. Length 1 becomes 0, which draws no
                // diagonal.
                diagonal(x, y, static_cast<int32_t>(static_cast<float>(length) * 0.7071f));
        }
    }
    // Reached only by lit pixels; it cycles through 0 to 6, so table entry 7 is not used in this
    // mode.
    rainbowCounter_ = rainbowCounter_ == 6 ? 0 : rainbowCounter_ + 1;
}

}  // namespace

// Saturation counts half against the value: white gives 100, while pure red gives 100 x (1 - 100 /
// 200) = 50.
int32_t crossBrightness(uint16_t red, uint16_t green, uint16_t blue) {
    const JQ::ColorHSV hsv = JQ::rgbToHsvFloat(red, green, blue);
    return static_cast<int32_t>(hsv.value * (1.0f - hsv.saturation / 200.0f));
}

FlareColour crossRainbowColour(int32_t k) {
    return kCrossRainbow[static_cast<size_t>(std::clamp(k, 0, 7))];
}

FlareColour crossRainbowAlong(int32_t i, int32_t n) {
    // Maps the ray to 0 .. 10.8 along the table. Step 5 of 10 gives 5.4, so 0.6 of entry 5 and 0.4
    // of entry 6. From 7 on, each unit blends from entry 6 to entry 0. n must not be 0.
    const float c = static_cast<float>(i) * 6.0f / static_cast<float>(n) * 1.8f;
    const auto d = static_cast<int32_t>(c);
    const float f = c - static_cast<float>(d);
    const FlareColour& upper =
        d + 1 <= 7 ? kCrossRainbow[static_cast<size_t>(d + 1)] : kCrossRainbow[0];
    const FlareColour& lower = kCrossRainbow[static_cast<size_t>(std::min(d, 6))];
    FlareColour out{};
    for (size_t k = 0; k < 3; ++k)
        out[k] = static_cast<uint16_t>(f * static_cast<float>(upper[k]) +
                                       (1 - f) * static_cast<float>(lower[k]));
    return out;
}

void renderCrossLight(const CrossLightParams& params, const EffectRegion& planes,
                      const std::function<void(int32_t)>& rowsDone) {
    // Seeding at the start of each run makes the same parameters and picture give the same rays.
    seedRuntimeRandom(params.seed);
    for (int32_t k = 0; k < 13; ++k) runtimeRandom();
    CrossLightRun run(params, planes);
    for (int32_t y = 0; y < planes.height; ++y) {
        for (int32_t x = 0; x < planes.width; ++x) run.pixel(x, y);
        rowsDone(y + 1);
    }
}

bool FilterCrossLightWithData::processRows(JQ::Pinsel::Engine& engine, const ::BoundRect& work,
                                           const JQ::Pinsel::FilterRows& rows) {
    // Declines other channel counts before progress begins, as the brightness test and the colours
    // need three channels.
    if (rows.channelCount() != 3) return false;
    const EffectRegion planes = effectRegionOf(work, rows);
    progressBegin(engine, planes.height);
    renderCrossLight(params_, planes, [&](int32_t done) {
        // Rays reach back up to the size's reach; marking the rows so far by 32 lets a preview
        // show them.
        if (done % 32 == 0) markRegionRows(*this, work, rows, 0, done - 1);
        progressStep(engine, 1);
    });
    // Covers the rows after the last multiple of 32: with 100 rows the callback last marks at 96.
    markRegionRows(*this, work, rows, 0, planes.height - 1);
    progressEnd(engine);
    return true;
}
