#include "filters/third/base/height_map_blur.h"

#include <algorithm>
#include <cmath>
#include <numeric>

std::vector<int32_t> heightMapKernel(int32_t radius, int32_t weightScale) {
    std::vector<int32_t> w(static_cast<size_t>(2 * radius + 1), 0);
    const double sigma = (radius + 1) / 3.0;
    for (int32_t k = -(radius - 2); k <= radius - 2; ++k)
        w[static_cast<size_t>(k + radius)] = static_cast<int32_t>(
            weightScale * std::exp(-double(k) * k / (2.0 * sigma * sigma)) + 0.001);
    return w;
}

namespace {

// One weight of the kernel and its offset from the centre; zero weights are left out.
struct BlurTap {
    int32_t offset;
    int32_t weight;
};

// Every sum is at most 255 x (the weights' sum) <= 255 x 1000 x 201: 32-bit sums are exact.
void blurAddScaled(int32_t* __restrict sums, const uint8_t* __restrict values, int32_t weight,
                   int32_t count) {
    for (int32_t i = 0; i < count; ++i) sums[i] += weight * values[i];
}

void blurDivide(uint8_t* __restrict out, const int32_t* __restrict sums, int32_t total,
                int32_t count) {
    for (int32_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(sums[i] / total);
}

}  // namespace

void blurHeightMap(std::span<uint8_t> map, int32_t width, int32_t height, int32_t radius,
                   int32_t weightScale) {
    if (radius < 1 || radius > 100 || weightScale < 1 || weightScale > 1000 || width < 1 ||
        height < 1 || map.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return;
    const std::vector<int32_t> w = heightMapKernel(radius, weightScale);
    const int64_t total64 = std::accumulate(w.begin(), w.end(), int64_t{0});
    if (total64 <= 0) return;
    const auto total = static_cast<int32_t>(total64);
    std::vector<BlurTap> taps;
    for (int32_t k = 0; k <= 2 * radius; ++k)
        if (w[static_cast<size_t>(k)] != 0) taps.push_back({k - radius, w[static_cast<size_t>(k)]});
    const auto w64 = static_cast<size_t>(width);
    std::vector<int32_t> sums(w64);

    // Rows into a ring of the last 2 radius + 1 blurred rows (everything beyond the row's ends
    // counts as 255), columns a whole row at a time from the ring (rows beyond the top and
    // bottom count as 255). Row y of the map is written only once every row the columns still
    // need has been blurred from it.
    const int32_t span = 2 * radius + 1;
    std::vector<uint8_t> ring(w64 * static_cast<size_t>(std::min(span, height)));
    const auto ringRow = [&](int32_t y) {
        return ring.data() + static_cast<size_t>(y % std::min(span, height)) * w64;
    };
    std::vector<uint8_t> line(w64 + 2 * static_cast<size_t>(radius), 255);
    int32_t blurredRows = 0;
    const auto blurRow = [&](int32_t y) {
        const uint8_t* row = map.data() + static_cast<size_t>(y) * w64;
        std::copy_n(row, width, line.begin() + radius);
        std::fill_n(sums.begin(), width, 0);
        for (const BlurTap& t : taps)
            blurAddScaled(sums.data(), line.data() + radius + t.offset, t.weight, width);
        blurDivide(ringRow(y), sums.data(), total, width);
    };
    for (int32_t y = 0; y < height; ++y) {
        // The ring holds rows y - radius .. y + radius: a row leaves it only when no later
        // output row reaches it.
        const int32_t need = std::min(height - 1, y + radius);
        while (blurredRows <= need) blurRow(blurredRows++);
        std::fill_n(sums.begin(), width, 0);
        int32_t outside = 0;
        for (const BlurTap& t : taps) {
            const int32_t from = y + t.offset;
            if (from < 0 || from >= height) {
                outside += t.weight;
                continue;
            }
            blurAddScaled(sums.data(), ringRow(from), t.weight, width);
        }
        if (outside != 0)
            for (int32_t x = 0; x < width; ++x) sums[static_cast<size_t>(x)] += outside * 255;
        blurDivide(map.data() + static_cast<size_t>(y) * w64, sums.data(), total, width);
    }
}
