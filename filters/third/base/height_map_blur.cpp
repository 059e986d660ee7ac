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

void blurHeightMap(std::span<uint8_t> map, int32_t width, int32_t height, int32_t radius,
                   int32_t weightScale) {
    if (radius < 1 || radius > 100 || weightScale < 1 || weightScale > 1000 || width < 1 ||
        height < 1 || map.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return;
    const std::vector<int32_t> w = heightMapKernel(radius, weightScale);
    const int64_t total = std::accumulate(w.begin(), w.end(), int64_t{0});
    if (total <= 0) return;
    const auto at = [width](int64_t x, int64_t y) { return static_cast<size_t>(y * width + x); };

    std::vector<uint8_t> line(static_cast<size_t>(width + 2 * radius), 255);
    for (int32_t y = 0; y < height; ++y) {
        std::copy_n(map.begin() + static_cast<int64_t>(at(0, y)), width, line.begin() + radius);
        for (int32_t x = 0; x < width; ++x) {
            int64_t sum = 0;
            for (int32_t k = 0; k <= 2 * radius; ++k)
                sum += int64_t{w[static_cast<size_t>(k)]} * line[static_cast<size_t>(x + k)];
            map[at(x, y)] = static_cast<uint8_t>(sum / total);
        }
    }
    std::vector<uint8_t> column(static_cast<size_t>(height + 2 * radius), 255);
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y)
            column[static_cast<size_t>(y + radius)] = map[at(x, y)];
        for (int32_t y = 0; y < height; ++y) {
            int64_t sum = 0;
            for (int32_t k = 0; k <= 2 * radius; ++k)
                sum += int64_t{w[static_cast<size_t>(k)]} * column[static_cast<size_t>(y + k)];
            map[at(x, y)] = static_cast<uint8_t>(sum / total);
        }
    }
}
