/*
 * Works through the picture in bands of r rows. getMargins sets the band height and the diagonal
 * offset that processBand reads, so it has to run first. Drawing fills the band's own rows, while
 * smoothing lags one band behind: it treats the rows above, and the last band also smooths itself.
 */
#include "filters/third/engines/filter_woodcut.h"

#include <algorithm>
#include <cmath>

#include "filters/common/runtime_random.h"
#include "filters/third/engines/filter_bumpy.h"

void FilterWoodcut::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                               int32_t& bandRows, int32_t& writeMode) {
    const int32_t r = std::max(1, simplicity);
    top = r;
    bottom = 2 * r;
    left = right = r;
    bandRows = r;
    writeMode = 1;
    // Puts the diagonal samples about as far away as the straight ones: r = 8 gives 5.66, plus
    // 0.5, cut to 6.
    diagonal_ = static_cast<int32_t>(std::sin(0.785398175) * r + 0.5);
}

namespace {

// Smooths band rows first .. first + count - 1 of a plane in place.
void woodcutSmooth(uint16_t* plane, int64_t stride, int32_t width, int32_t first, int32_t count) {
    for (int32_t y = first; y < first + count; ++y) {
        uint16_t* row = plane + y * stride;
        for (int32_t x = 0; x < width; ++x) {
            // The weights add up to 8, hence the shift by 3. The row above and the pixel to the
            // left are already smoothed when read, so the scan order shapes the result. Columns -1
            // and width must be readable.
            const uint32_t sum =
                uint32_t{row[x - stride]} + row[x + stride] + 4u * row[x] + row[x - 1] + row[x + 1];
            row[x] = static_cast<uint16_t>(sum >> 3);
        }
    }
}

}  // namespace

bool FilterWoodcut::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    // The grain of every run (preview and final) is the same for the same settings and area.
    startRuntimeRandomAsNewThread();
    const int32_t r = std::max(1, simplicity);
    const int32_t w = band.width;
    const int32_t h = band.area.bottom - band.area.top + 1;
    const int32_t firstRow = band.originY - band.area.top;
    const int32_t bandIndex = firstRow / r;
    const auto lum = [&](int32_t x, int32_t y) -> int32_t {
        x = std::clamp(x, 0, w - 1);
        // The row is clamped in area terms and then moved back to band terms, so samples past an
        // edge repeat the edge pixel.
        const int64_t at = (std::clamp(y + firstRow, 0, h - 1) - firstRow) * band.stride + x;
        if (band.srcOpacity[at] == 0) return 65535;
        return toneLuminance(band.src[0][at], band.src[1][at], band.src[2][at]);
    };
    const int32_t q = diagonal_, half = r / 2;
    const std::array<std::array<int32_t, 2>, 12> around{{{q, -q},
                                                         {-q, -q},
                                                         {-q, q},
                                                         {q, q},
                                                         {r, 0},
                                                         {-r, 0},
                                                         {0, r},
                                                         {0, -r},
                                                         {half, 0},
                                                         {-half, 0},
                                                         {0, half},
                                                         {0, -half}}};
    for (int32_t i = 0; i < r; ++i) {
        for (int32_t x = 0; x < w; ++x) {
            const int32_t e = lum(x, i);
            int64_t sum = 0;
            for (const auto& p : around) sum += e - lum(x + p[0], i + p[1]);
            // The sum is negative where the pixel is darker than its surroundings. A flat area
            // sums to 0, so its own luminance decides.
            const bool ink = sum < -roughness ? true : (sum > roughness ? false : e <= 32768);
            uint32_t d;
            if (ink)
                d = (runtimeRandom() & 1) ? 0 : ((runtimeRandom() & 1) ? 2048 : 4096);
            else
                d = (runtimeRandom() & 1) ? 65535 : ((runtimeRandom() & 1) ? 63488 : 61440);
            const int64_t at = i * band.stride + x;
            // Blends from the ink colour at d = 0 to white at 65535: d = 2048 with ink 6400 gives
            // 2048 + 6199 = 8247.
            for (size_t c = 0; c < 3; ++c)
                band.dst[c][at] = static_cast<uint16_t>(d + (65535u - d) * inkColour[c] / 65535u);
        }
    }
    if (smoothing) {
        const bool last = int64_t{r} * (bandIndex + 1) >= h;
        for (size_t c = 0; c < 3; ++c) {
            // Row -1 needs row 0 below it, which has only now been drawn.
            woodcutSmooth(band.dst[c], band.stride, w, -r, r);
            if (last) woodcutSmooth(band.dst[c], band.stride, w, 0, r);
        }
    }
    return true;
}
