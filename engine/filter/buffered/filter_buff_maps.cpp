/*
 * Scales coverage or opacity by a per-pixel weight and condenses facts about tiles into byte maps
 * for the row kernel. The weighting changes the buffers in place, pixel by pixel. Both map
 * builders look at the window of margin tiles around each tile column, start from 1 everywhere and
 * clear what the window disproves, so columns too close to the buffer's side for a full window
 * keep 1.
 */
#include "engine/filter/buffered/filter_buff_maps.h"

#include <algorithm>
#include <vector>

#include "engine/filter/buffered/filter_buff_weighting.h"

namespace JQ::Pinsel {

void applyWeighting(const WeightingBuffers& b, const WeightingSettings& s, int64_t firstRow,
                    int64_t lastRow) {
    if (s.maskMode == 0) return;
    const auto mode = static_cast<MaskMode>(s.maskMode);
    const int64_t st = b.stride;
    // Channels without a reference value, and reference values without a channel, are left out of
    // the comparison.
    const size_t count = std::min(b.source.size(), s.reference.size());
    std::vector<uint16_t> pixel(count);
    // The outermost rows and columns are skipped because the 3 x 3 window would leave the buffer
    // there: of 10 rows, 1 to 8 are weighted.
    for (int64_t y = std::max<int64_t>(firstRow, 1); y <= std::min(lastRow, b.rows - 2); ++y) {
        for (int64_t x = 1; x <= st - 2; ++x) {
            const int64_t p = y * st + x;
            if (mode == MaskMode::similarity) {
                for (size_t c = 0; c < count; ++c) pixel[c] = b.source[c][p];
                uint16_t w =
                    stretchWeight(similarityWeight(pixel, s.reference.first(count)), s.tolerance);
                if (s.invert) w = static_cast<uint16_t>(0xFFFF - w);
                b.sourceOpacity[p] = sampleProduct(w, b.sourceOpacity[p]);
                // The result opacity takes the weighted source opacity, which replaces a fill
                // opacity set by the load.
                b.resultOpacity[p] = b.sourceOpacity[p];
                continue;
            }
            uint16_t w = 0;
            // A pixel without result opacity keeps weight 0, also when the weight is inverted.
            if (b.resultOpacity[p] != 0) {
                for (const uint16_t* plane : b.source) {
                    Neighbourhood n{};
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int64_t q = p + dy * st + dx;
                            // Coverage is changed in place, so the neighbours above and to the
                            // left already carry their weighted values here, and changing the loop
                            // order changes the result. A neighbour that does not count is
                            // replaced by the centre's own sample.
                            const bool use = b.coverage[q] != 0 && b.resultOpacity[q] != 0;
                            n[static_cast<size_t>((dy + 1) * 3 + dx + 1)] =
                                use ? plane[q] : plane[p];
                        }
                    // The channel with the strongest edge decides for the whole pixel.
                    w = std::max(w, edgeOperator(mode, n));
                }
                // Inversion comes before the stretch here and after it in similarity mode;
                // swapping the two changes the weights.
                if (s.invert) w = static_cast<uint16_t>(0xFFFF - w);
                w = stretchWeight(w, s.tolerance);
            }
            b.coverage[p] = sampleProduct(b.coverage[p], w);
        }
    }
}

namespace {

// Calls f for each tile of the window of column k in tile row r; stops when f returns false.
template <typename F>
bool mapsEveryTile(const TileWindow& w, int32_t r, int32_t k, F f) {
    for (int32_t i = r - w.top; i <= r + w.bottom; ++i)
        for (int32_t j = k - w.left; j <= k + w.right; ++j)
            if (i >= 0 && i < w.heightTiles && j >= 0 && j < w.widthTiles &&
                !f(i * w.widthTiles + j))
                return false;
    return true;
}

}  // namespace

void buildActiveMap(const TileWindow& w, std::span<const uint8_t> tileFlags, int32_t r,
                    std::span<uint8_t> out) {
    std::fill(out.begin(), out.end(), uint8_t{1});
    for (int32_t k = w.left; k <= w.widthTiles - w.right - 1; ++k) {
        // The walk stops at the first tile with opacity, so a false return means that one was
        // found.
        const bool any = !mapsEveryTile(
            w, r, k, [&](int32_t t) { return tileFlags[static_cast<size_t>(t)] == 0; });
        if (!any) std::fill_n(out.begin() + int64_t{k} * 64, 64, uint8_t{0});
    }
}

void buildUniformMap(const TileWindow& w, std::span<const uint16_t> uniformInfo, int32_t planes,
                     int32_t r, std::span<uint8_t> out) {
    std::fill(out.begin(), out.end(), uint8_t{1});
    for (int32_t k = w.left; k <= w.widthTiles - w.right - 1; ++k) {
        for (int32_t plane = 0; plane < planes; ++plane) {
            // -1 stands for no value yet, which a 16-bit sample cannot be.
            int32_t value = -1;
            const bool same = mapsEveryTile(w, r, k, [&](int32_t t) {
                const size_t at = (static_cast<size_t>(t) * static_cast<size_t>(planes) +
                                   static_cast<size_t>(plane)) *
                                  2;
                if (uniformInfo[at] == 0) return false;
                if (value < 0) value = uniformInfo[at + 1];
                return value == uniformInfo[at + 1];
            });
            if (same) continue;
            // The planes of a column lie side by side: with 4 planes, tile column 2, pixel 3 and
            // plane 1 is byte (128 + 3) * 4 + 1 = 525.
            for (int32_t col = 0; col < 64; ++col)
                out[static_cast<size_t>((int64_t{k} * 64 + col) * planes + plane)] = 0;
        }
    }
}

}  // namespace JQ::Pinsel
