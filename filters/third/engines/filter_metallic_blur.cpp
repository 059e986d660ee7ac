#include "filters/third/engines/filter_metallic_blur.h"

#include <cmath>
#include <cstring>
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

namespace {

constexpr size_t kMetallicBlurBlock = 16;
using MetallicBlurBytes = uint8_t __attribute__((vector_size(kMetallicBlurBlock)));
using MetallicBlurWords = int16_t __attribute__((vector_size(2 * kMetallicBlurBlock)));
using MetallicBlurSums = int32_t __attribute__((vector_size(4 * kMetallicBlurBlock)));

// sums[x] += in[x] * weight for x < w, a block of bytes at a time. A byte times a weight up to 128
// fits 16 bits, so the blocks multiply in 16-bit lanes (the taps are at most 8).
void metallicAddWeighted(int32_t* sums, const uint8_t* in, size_t w, int32_t weight) {
    size_t x = 0;
    if (weight >= 0 && weight <= 128) {
        const auto factor = static_cast<int16_t>(weight);
        for (; x + kMetallicBlurBlock <= w; x += kMetallicBlurBlock) {
            MetallicBlurBytes bytes;
            MetallicBlurSums total;
            std::memcpy(&bytes, in + x, sizeof bytes);
            std::memcpy(&total, sums + x, sizeof total);
            const MetallicBlurWords products =
                __builtin_convertvector(bytes, MetallicBlurWords) * factor;
            total += __builtin_convertvector(products, MetallicBlurSums);
            std::memcpy(sums + x, &total, sizeof total);
        }
    }
    for (; x < w; ++x) sums[x] += in[x] * weight;
}

void metallicAddConstant(int32_t* sums, size_t w, int32_t value) {
    for (size_t x = 0; x < w; ++x) sums[x] += value;
}

}  // namespace

void gaussianBlurBytes(uint8_t* buffer, int32_t width, int32_t rows, int32_t rowBytes,
                       int32_t radius) {
    const std::vector<int32_t> taps = metallicBlurTaps(radius);
    if (taps.empty() || !buffer || width < 1 || rows < 1) return;
    int32_t total = 0;
    for (int32_t t : taps) total += t;
    const auto w = static_cast<size_t>(width);
    const auto r = static_cast<size_t>(radius);
    const size_t window = 2 * r + 1;
    // Only the non-zero taps cost work.
    std::vector<size_t> at;
    std::vector<int32_t> weight;
    for (size_t t = 0; t < taps.size(); ++t)
        if (taps[t] != 0) {
            at.push_back(t);
            weight.push_back(taps[t]);
        }
    // The rows blurred across are kept in a ring of 2r + 1 rows: row y sits at y mod (2r + 1).
    std::vector<uint8_t> line, across, quotient;
    try {
        line.assign(w + 2 * r, 255);
        across.resize(w * window);
        // Every weighted sum of bytes divided by the total, looked up.
        quotient.resize(static_cast<size_t>(255 * total) + 1);
        for (size_t v = 0; v < quotient.size(); ++v)
            quotient[v] = static_cast<uint8_t>(v / static_cast<size_t>(total));
    } catch (const std::bad_alloc&) {
        JQ::throwError(JQ::errMemory);
    }
    std::vector<int32_t> sums(w);
    auto acrossRow = [&](int64_t y) {
        return across.data() + static_cast<size_t>(y % static_cast<int64_t>(window)) * w;
    };
    // Tap by tap over whole rows, so the inner loops run over contiguous bytes.
    auto blurAcross = [&](int32_t y) {
        const uint8_t* row = buffer + static_cast<int64_t>(y) * rowBytes;
        std::copy(row, row + w, line.begin() + static_cast<std::ptrdiff_t>(r));
        std::fill(sums.begin(), sums.end(), 0);
        for (size_t k = 0; k < at.size(); ++k)
            metallicAddWeighted(sums.data(), line.data() + at[k], w, weight[k]);
        uint8_t* out = acrossRow(y);
        for (size_t x = 0; x < w; ++x) out[x] = quotient[static_cast<size_t>(sums[x])];
    };
    // A row is overwritten only after the rows up to r below it were blurred across; rows beyond
    // the picture read as 255 (a blurred row of 255 stays 255).
    int32_t acrossDone = 0;
    for (int32_t y = 0; y < rows; ++y) {
        for (; acrossDone < rows && int64_t{acrossDone} <= int64_t{y} + radius; ++acrossDone)
            blurAcross(acrossDone);
        std::fill(sums.begin(), sums.end(), 0);
        for (size_t k = 0; k < at.size(); ++k) {
            const int64_t src = int64_t{y} - radius + static_cast<int64_t>(at[k]);
            if (src < 0 || src >= rows)
                metallicAddConstant(sums.data(), w, 255 * weight[k]);
            else
                metallicAddWeighted(sums.data(), acrossRow(src), w, weight[k]);
        }
        uint8_t* row = buffer + static_cast<int64_t>(y) * rowBytes;
        for (size_t x = 0; x < w; ++x) row[x] = quotient[static_cast<size_t>(sums[x])];
    }
}
