// The per-pixel kernels of the built-in point filters.
#include <algorithm>
#include <cstdlib>

#include "engine/filter/point/pair_coverage.h"
#include "engine/filter/point/point_filters.h"

namespace JQ::Pinsel {

namespace {

// Changes 16-bit colour samples in place, plane by plane or pixel by pixel, and returns a merge
// code naming what the caller should take over. Planes are flat arrays of width x height samples,
// and one index addresses the same pixel in the planes, the transparency and the mask. Brightness
// and contrast skip pixels whose mask or transparency is 0, colour balance makes that test on
// pixel pairs, and the negative, mono, white-to-transparent and posterising kernels change pixels
// without testing coverage. Arithmetic that can leave the sample range is done in 64 bits and goes
// through clampSample before it is stored.
bool kernelCovered(const uint16_t* transparency, const uint16_t* mask, int32_t i) {
    return mask[i] != 0 && transparency[i] != 0;
}

// Gives the value a sample would reach at full strength; applyPixels blends toward it. The
// two-piece curves meet at their break: in mode 1 with a positive strength both pieces give 40960
// at 16384. Results may lie outside 0 to 65535, as 2 * f does for 40000, so the caller clamps
// after blending. An unknown mode returns f itself, which makes the blend change nothing.
int64_t kernelColourBalanceTarget(int32_t mode, bool negative, int64_t f) {
    switch (mode) {
        case 0:
            if (!negative) return 2 * f;
            return f < 32768 ? f / 2 : (4 * f - 131072) / 3 + 16384;
        case 1:
            if (!negative) return f < 16384 ? 5 * f / 2 : (f - 16384) / 2 + 40960;
            return f < 49152 ? f / 2 : (5 * f - 245760) / 2 + 24576;
        case 2:
            if (!negative) return f < 32768 ? 3 * f / 2 : (f - 32768) / 2 + 49152;
            return 2 * f - 65536;
        default:
            return f;
    }
}

}  // namespace

int32_t FilterNega::applyPixels(Engine&, int32_t width, int32_t height, int32_t, IntPoint,
                                int32_t planeCount, uint16_t* const* planes, uint16_t*, uint16_t*) {
    const int32_t n = width * height;
    for (int32_t c = 0; c < planeCount; ++c) {
        uint16_t* s = planes[c];
        // The sample is promoted to int and the result stays within 0 to 65535, so the cast loses
        // nothing; a second pass restores the original.
        for (int32_t i = 0; i < n; ++i) s[i] = static_cast<uint16_t>(65535 - s[i]);
    }
    return mergeColour;
}

int32_t FilterMono::applyPixels(Engine&, int32_t width, int32_t height, int32_t, IntPoint,
                                int32_t planeCount, uint16_t* const* planes, uint16_t*, uint16_t*) {
    // The grey needs three channels, so fewer planes are left alone and reported as unchanged.
    // Planes past the third are not touched.
    if (planeCount < 3) return mergeNothing;
    const bool neutralTint = tint[0] == tint[1] && tint[1] == tint[2];
    uint16_t* r = planes[0];
    uint16_t* g = planes[1];
    uint16_t* b = planes[2];
    for (int32_t i = 0, n = width * height; i < n; ++i) {
        if (neutralTint && r[i] == g[i] && g[i] == b[i]) continue;
        // The weights add up to 256, so the shift returns a sample to its own scale: equal
        // channels give their own value, and pure red, 65535 * 76 >> 8, gives 19455. The largest
        // sum, 65535 * 256, fits 32 bits. The grey is computed before red is overwritten, since
        // all three results depend on the old channels.
        const uint32_t grey = (b[i] * 29u + g[i] * 151u + r[i] * 76u) >> 8;
        r[i] = scaleSample(tint[0], grey);
        g[i] = scaleSample(tint[1], grey);
        b[i] = scaleSample(tint[2], grey);
    }
    return mergeColour;
}

int32_t FilterWhiteToTrns::applyPixels(Engine&, int32_t width, int32_t height, int32_t, IntPoint,
                                       int32_t planeCount, uint16_t* const* planes,
                                       uint16_t* transparency, uint16_t*) {
    const int32_t n = width * height;
    for (int32_t i = 0; i < n; ++i) {
        if (planeCount == 3) {
            // The smallest channel is the common grey part, so subtracting it cannot go below 0.
            // For 40000, 50000, 60000 the transparency is scaled by 25535 and the colour becomes
            // 0, 10000, 20000; a full white pixel has its transparency scaled by 0.
            const uint16_t m = std::min({planes[0][i], planes[1][i], planes[2][i]});
            transparency[i] = scaleSample(transparency[i], 65535u - m);
            for (int32_t c = 0; c < 3; ++c) planes[c][i] = static_cast<uint16_t>(planes[c][i] - m);
        } else {
            // Any other plane count works from the largest sample instead. No sample exceeds k, so
            // adding 65535 - k cannot overflow, and it lifts the largest to exactly 65535. With
            // planes of 20000 and 5000 the transparency is scaled by 20000 and the samples become
            // 65535 and 50535.
            uint16_t k = 0;
            for (int32_t c = 0; c < planeCount; ++c) k = std::max(k, planes[c][i]);
            transparency[i] = scaleSample(transparency[i], k);
            for (int32_t c = 0; c < planeCount; ++c)
                planes[c][i] = static_cast<uint16_t>(planes[c][i] + (65535 - k));
        }
    }
    return mergeColourAndTransparency;
}

int32_t FilterBright::applyPixels(Engine&, int32_t width, int32_t height, int32_t, IntPoint,
                                  int32_t planeCount, uint16_t* const* planes,
                                  uint16_t* transparency, uint16_t* mask) {
    const int32_t n = width * height;
    for (int32_t c = 0; c < planeCount; ++c) {
        uint16_t* s = planes[c];
        // A factor of 256 leaves samples as they are and 128 turns 40000 into 20000. The sample is
        // widened before the multiplication, because a large archived factor would overflow 32
        // bits.
        for (int32_t i = 0; i < n; ++i)
            if (kernelCovered(transparency, mask, i))
                s[i] = clampSample(static_cast<int64_t>(s[i]) * factor / 256);
    }
    return mergeColour;
}

int32_t FilterContrast::applyPixels(Engine&, int32_t width, int32_t height, int32_t, IntPoint,
                                    int32_t planeCount, uint16_t* const* planes,
                                    uint16_t* transparency, uint16_t* mask) {
    // A contrast of 0 gives a spread of 256, which changes nothing; -256 gives 0 and draws covered
    // samples to 32768. At 256 the distance from the middle doubles, so 40000 becomes 47232.
    // Widening comes before the addition so that an extreme contrast cannot overflow.
    const int64_t spread = static_cast<int64_t>(contrast) + 256;
    const int32_t n = width * height;
    for (int32_t c = 0; c < planeCount; ++c) {
        uint16_t* s = planes[c];
        for (int32_t i = 0; i < n; ++i)
            if (kernelCovered(transparency, mask, i))
                s[i] = clampSample((static_cast<int64_t>(s[i]) - 32768) * spread / 256 + 32768);
    }
    return mergeColour;
}

int32_t FilterBrightContrast::applyPixels(Engine&, int32_t width, int32_t height, int32_t, IntPoint,
                                          int32_t planeCount, uint16_t* const* planes,
                                          uint16_t* transparency, uint16_t* mask) {
    const int64_t spread = static_cast<int64_t>(contrast) + 256;
    // The offset is a share of the full range: 256 stands for 65535 and 64 for 16383. It is added
    // after the spread, so contrast does not scale it.
    int64_t offset = static_cast<int64_t>(brightness) * 65535 / 256;
    // More ink is darker, so four planes take the offset with its sign turned: brightness 64 lifts
    // 20000 to 36383 on three planes but lowers it to 3617 on four.
    if (planeCount == 4) offset = -offset;
    const int32_t n = width * height;
    for (int32_t c = 0; c < planeCount; ++c) {
        uint16_t* s = planes[c];
        for (int32_t i = 0; i < n; ++i)
            if (kernelCovered(transparency, mask, i))
                s[i] = clampSample((static_cast<int64_t>(s[i]) - 32768) * spread / 256 + offset +
                                   32768);
    }
    return mergeColour;
}

int32_t FilterDigit::applyPixels(Engine&, int32_t width, int32_t height, int32_t, IntPoint,
                                 int32_t planeCount, uint16_t* const* planes, uint16_t*,
                                 uint16_t*) {
    // Unsupported level counts leave the samples alone but still return mergeColour, not
    // mergeNothing.
    if (levels != 2 && levels != 4) return mergeColour;
    const int32_t n = width * height;
    for (int32_t c = 0; c < planeCount; ++c) {
        uint16_t* s = planes[c];
        for (int32_t i = 0; i < n; ++i) {
            // Two levels split at 32768, which itself goes to 65535. Four levels use equal
            // quarters of the input and outputs 21845 apart, so 20000 becomes 21845 and 50000
            // becomes 65535.
            const uint16_t v = s[i];
            if (levels == 2)
                s[i] = v >= 32768 ? 65535 : 0;
            else
                s[i] = v < 16384 ? 0 : v < 32768 ? 21845 : v < 49152 ? 43690 : 65535;
        }
    }
    return mergeColour;
}

int32_t FilterColorBrance3::applyPixels(Engine&, int32_t width, int32_t height, int32_t, IntPoint,
                                        int32_t planeCount, uint16_t* const* planes,
                                        uint16_t* transparency, uint16_t* mask) {
    const int32_t n = width * height;
    // Planes without a strength stay unchanged, and surplus strengths are ignored, so neither
    // array is read past its end.
    const int32_t count = std::min(planeCount, static_cast<int32_t>(strengths.size()));
    for (int32_t c = 0; c < count; ++c) {
        const int32_t s = strengths[static_cast<size_t>(c)];
        // The sign only selects the target curve; the size is the blend weight. Widening first
        // matters because the lowest 32-bit value has no positive counterpart in 32 bits.
        const int64_t w = std::abs(static_cast<int64_t>(s));
        uint16_t* row = planes[c];
        for (int32_t i = 0; i < n; i += 2) {
            // One covered pixel can carry its neighbour: mask and transparency are tested
            // separately over the pair, and then both pixels are changed.
            if (!pairCovered(transparency, mask, i, n)) continue;
            for (int32_t k = i; k < pairEnd(i, n); ++k) {
                const int64_t f = row[k];
                const int64_t t = kernelColourBalanceTarget(mode, s < 0, f);
                // At weight 256 the sample reaches its target, and larger weights go beyond it. In
                // mode 1 with strength 128, 16384 has the target 40960 and moves halfway, to
                // 28672.
                row[k] = clampSample(f + (t - f) * w / 256);
            }
        }
    }
    return mergeColour;
}

}  // namespace JQ::Pinsel
