#include "filters/third/engines/filter_metallic_blur.h"

#include <cmath>
#include <new>

#include "engine/bitmap/runtime/jq_err.h"

std::vector<int32_t> metallicBlurTaps(int32_t radius) {
    if (radius < 1 || radius > 100) return {};
    const double sigma = (radius + 1) * 0.3333333333333333;
    std::vector<int32_t> half(static_cast<size_t>(radius) + 1, 0);
    for (int32_t k = 0; k <= radius - 2; ++k)
        half[static_cast<size_t>(k)] =
            static_cast<int32_t>(8.0 * std::exp(-double(k) * k / (2.0 * sigma * sigma)) + 0.001);
    std::vector<int32_t> taps(static_cast<size_t>(2 * radius + 1));
    for (int32_t t = 0; t <= 2 * radius; ++t)
        taps[static_cast<size_t>(t)] = half[static_cast<size_t>(std::abs(t - radius))];
    return taps;
}

void gaussianBlurBytes(uint8_t* buffer, int32_t width, int32_t rows, int32_t rowBytes,
                       int32_t radius) {
    const std::vector<int32_t> taps = metallicBlurTaps(radius);
    if (taps.empty() || !buffer || width < 1 || rows < 1) return;
    int32_t total = 0;
    for (int32_t t : taps) total += t;
    const auto w = static_cast<size_t>(width);
    const auto r = static_cast<size_t>(radius);
    // Only the non-zero taps cost work.
    std::vector<size_t> at;
    std::vector<int32_t> weight;
    for (size_t t = 0; t < taps.size(); ++t)
        if (taps[t] != 0) {
            at.push_back(t);
            weight.push_back(taps[t]);
        }
    std::vector<uint8_t> line, across, quotient;
    try {
        line.assign(w + 2 * r, 255);
        across.resize(w * static_cast<size_t>(rows));
        // Every weighted sum of bytes divided by the total, looked up.
        quotient.resize(static_cast<size_t>(255 * total) + 1);
        for (size_t v = 0; v < quotient.size(); ++v)
            quotient[v] = static_cast<uint8_t>(v / static_cast<size_t>(total));
    } catch (const std::bad_alloc&) {
        JQ::throwError(JQ::errMemory);
    }
    // Tap by tap over whole rows, so the inner loops run over contiguous bytes.
    std::vector<int32_t> sums(w);
    for (int32_t y = 0; y < rows; ++y) {
        const uint8_t* row = buffer + static_cast<int64_t>(y) * rowBytes;
        std::copy(row, row + w, line.begin() + static_cast<std::ptrdiff_t>(r));
        std::fill(sums.begin(), sums.end(), 0);
        for (size_t k = 0; k < at.size(); ++k) {
            const uint8_t* in = line.data() + at[k];
            const int32_t wk = weight[k];
            for (size_t x = 0; x < w; ++x) sums[x] += in[x] * wk;
        }
        uint8_t* out = across.data() + static_cast<size_t>(y) * w;
        for (size_t x = 0; x < w; ++x) out[x] = quotient[static_cast<size_t>(sums[x])];
    }
    // Rows beyond the picture read as 255 (a blurred row of 255 stays 255).
    for (int32_t y = 0; y < rows; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (size_t k = 0; k < at.size(); ++k) {
            const int64_t src = int64_t{y} - radius + static_cast<int64_t>(at[k]);
            const int32_t wk = weight[k];
            if (src < 0 || src >= rows) {
                for (size_t x = 0; x < w; ++x) sums[x] += 255 * wk;
            } else {
                const uint8_t* in = across.data() + static_cast<size_t>(src) * w;
                for (size_t x = 0; x < w; ++x) sums[x] += in[x] * wk;
            }
        }
        uint8_t* row = buffer + static_cast<int64_t>(y) * rowBytes;
        for (size_t x = 0; x < w; ++x) row[x] = quotient[static_cast<size_t>(sums[x])];
    }
}
