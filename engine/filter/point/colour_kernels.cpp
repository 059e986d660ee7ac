// The per-pixel kernels of the colour balance and hue-saturation filters.
#include <algorithm>

#include "engine/bitmap/tiles/tile_arith.h"
#include "engine/filter/point/pair_coverage.h"
#include "engine/filter/point/point_filters.h"

namespace JQ::Pinsel {

namespace {

// scale() for a factor that may come from an archive beyond the sample range.
int64_t colourScaleWide(int64_t a, int64_t b) {
    // A result of 32768 or more gains one, which makes up for dividing by 65536: 65535 by 65535
    // gives 65534, then 65535. The 64-bit product leaves room for factors that would wrap in
    // scaleSample.
    const int64_t f = (a * b) >> 16;
    return f + (f >> 15);
}

// Rises over one sixth of the circle: 3000 gives 32767. There is no lower clamp, so x must not be
// negative.
int64_t colourRamp(int64_t x) {
    return x < 6000 ? x * 65535 / 6000 : 65535;
}

// The pure colour of hue h (0 .. 35999).
void colourPure(int64_t h, int64_t out[3]) {
    // Each sixth holds one channel full, one at 0 and ramps the third: h = 9000 gives 32767,
    // 65535, 0. The caller must have brought h below 36000, since the last branch takes everything
    // above.
    if (h < 6000) {
        out[0] = 65535, out[1] = colourRamp(h), out[2] = 0;
    } else if (h < 12000) {
        out[0] = colourRamp(12000 - h), out[1] = 65535, out[2] = 0;
    } else if (h < 18000) {
        out[0] = 0, out[1] = 65535, out[2] = colourRamp(h - 12000);
    } else if (h < 24000) {
        out[0] = 0, out[1] = colourRamp(24000 - h), out[2] = 65535;
    } else if (h < 30000) {
        out[0] = colourRamp(h - 24000), out[1] = 0, out[2] = 65535;
    } else {
        out[0] = 65535, out[1] = 0, out[2] = colourRamp(36000 - h);
    }
}

// The pixel's hue in hundredths of a degree (0 for a grey pixel).
int64_t colourHueOf(uint16_t r, uint16_t g, uint16_t b) {
    const uint16_t mx = std::max({r, g, b});
    const uint16_t mn = std::min({r, g, b});
    // Also keeps chroma, the divisor below, above 0.
    if (mx == mn) return 0;
    const uint32_t chroma = mx - mn;
    auto q = [&](uint16_t x) {
        return static_cast<int64_t>((static_cast<uint32_t>(ratio16(x - mn, chroma)) * 6000) >> 16);
    };
    // The channel at the minimum selects a third of the circle, and comparing the other two
    // selects the half of it. The second line gives 36000 when q(b) is 0, which the caller's
    // modulo turns into 0.
    if (r == mn) return g < b ? 24000 - q(g) : 12000 + q(b);
    if (g == mn) return r < b ? 24000 + q(r) : 36000 - q(b);
    return r < g ? 12000 - q(r) : q(g);
}

}  // namespace

// Saturation, brightness and curve run in this order, each skipped at 0. Values stay wide between
// the steps and are clamped once at the end, so a later step sees what an earlier one pushed out
// of range.
int32_t FilterColorBrance::applyPixels(Engine&, int32_t width, int32_t height, int32_t, IntPoint,
                                       int32_t planeCount, uint16_t* const* planes,
                                       uint16_t* transparency, uint16_t* mask) {
    if (planeCount < 3) return mergeNothing;
    const int64_t a = saturation, e = brightness, k = curve;
    const int32_t n = width * height;
    for (int32_t i = 0; i < n; i += 2) {
        if (!pairCovered(transparency, mask, i, n)) continue;
        for (int32_t j = i; j < pairEnd(i, n); ++j) {
            int64_t c[3] = {planes[0][j], planes[1][j], planes[2][j]};
            if (a != 0) {
                // The weights add up to 256, so a grey pixel is its own luma and saturation leaves
                // it alone.
                const int64_t l = (c[1] * 151 + c[0] * 76 + c[2] * 29) / 256;
                // Moves v away from the luma, or towards it for a negative a. With v 40000 and l
                // 30000, a = 128 gives 45000 and a = -256 gives 30000, a grey.
                for (int64_t& v : c) v = v - ((l - v) * a) / 256;
            }
            if (e != 0) {
                for (int64_t& v : c) {
                    // Brightness acts twice, here and on the next line. With v = 20000, e = 128
                    // gives 42767 and then 64150; e = -128 gives 10000 and then 5000.
                    v = e > 0 ? v + ((65535 - v) * e) / 256 : (v * (e + 256)) / 256;
                    v = v + (e * v) / 256;
                }
            }
            if (k != 0) {
                const int64_t red = c[0];
                const int64_t low = red & 0xFFFF;
                const int64_t h =
                    scaleSample(static_cast<uint32_t>(low), static_cast<uint32_t>(low));
                // h is the square of red on the sample scale. For red 32768 h is 16384, so k = 256
                // gives 49152 and k = -256 gives 16384; smaller k blend with the unchanged value.
                c[0] = k > 0 ? (k * (2 * red - h)) / 256 + ((256 - k) * red) / 256
                             : ((k + 256) * red) / 256 + (k * h) / 256;
            }
            for (int32_t ch = 0; ch < 3; ++ch) planes[ch][j] = clampSample(c[ch]);
        }
    }
    return mergeColour;
}

// Splits a pixel into hue, middle and chroma, changes each, and rebuilds it from the pure colour
// of the new hue.
int32_t FilterHLS::applyPixels(Engine&, int32_t width, int32_t height, int32_t, IntPoint,
                               int32_t planeCount, uint16_t* const* planes, uint16_t* transparency,
                               uint16_t* mask) {
    if (planeCount < 3) return mergeNothing;
    const int32_t n = width * height;
    for (int32_t i = 0; i < n; i += 2) {
        if (!pairCovered(transparency, mask, i, n)) continue;
        for (int32_t j = i; j < pairEnd(i, n); ++j) {
            const uint16_t r = planes[0][j], g = planes[1][j], b = planes[2][j];
            const int64_t mx = std::max({r, g, b});
            const int64_t mn = std::min({r, g, b});
            const int64_t mid = (mx + mn) / 2;
            const int64_t chroma = mx - mn;
            // In mode 1 the pixel's own hue is dropped, so every covered pixel takes the filter's
            // hue.
            int64_t h = (mode == 1 ? 0 : colourHueOf(r, g, b)) + static_cast<int64_t>(hue);
            h %= 36000;
            // The remainder keeps the sign of h: -1000 becomes 35000.
            if (h < 0) h += 36000;
            int64_t pure[3];
            colourPure(h, pure);
            // Saturation is a share of the chroma, so 32768 turns 20000 into 30000. A grey pixel
            // has chroma 0 and stays grey.
            int64_t c2 = chroma;
            if (saturation > 0)
                c2 = chroma + colourScaleWide(chroma, saturation);
            else if (saturation < 0)
                c2 = chroma - colourScaleWide(chroma, -static_cast<int64_t>(saturation));
            c2 = std::clamp<int64_t>(c2, 0, 65535);
            // The base is the lowest channel, placed so that the middle stays at mid + lightness.
            // With mid 30000, c2 20000 and lightness 0 it is 20000, and a full pure channel lands
            // at 39999.
            const int64_t base = mid + lightness - c2 / 2;
            for (int32_t ch = 0; ch < 3; ++ch)
                planes[ch][j] = clampSample(base + colourScaleWide(c2, pure[ch]));
        }
    }
    return mergeColour;
}

}  // namespace JQ::Pinsel
