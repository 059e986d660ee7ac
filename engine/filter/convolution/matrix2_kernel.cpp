#include "engine/filter/convolution/matrix2_kernel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/filter/convolution/convolution_divisor.h"

namespace JQ::Pinsel {

namespace {

struct Matrix2Sums {
    std::vector<double> s;  // per channel; double covers both the 64-bit and the wide-kernel path
    double so = 0;
    int64_t wc = 0, wo = 0;
};

uint16_t matrix2Clamp(int64_t v) {
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 0xFFFF));
}

// Interpolated value k of n between a and b (both opaque).
int64_t matrix2Blend(int64_t a, int64_t b, int32_t k, int32_t n) {
    if (n == 1) return (a + b) >> 1;
    return ((k + 1) * b + (n - k) * a) / (n + 1);
}

// Fills the n pixels between grid results at offsets pa and pb (pixel k at pa + (k + 1) x dk).
void matrix2Interpolate(const FilterRows& rows, int64_t pa, int64_t pb, int64_t dk, int32_t n) {
    const int64_t a = rows.resultOpacity[pa], b = rows.resultOpacity[pb];
    for (int32_t k = 0; k < n; ++k) {
        const int64_t p = pa + (k + 1) * dk;
        if (a != 0 && b != 0) {
            for (uint16_t* plane : rows.result)
                plane[p] = static_cast<uint16_t>(matrix2Blend(plane[pa], plane[pb], k, n));
            rows.resultOpacity[p] = static_cast<uint16_t>(matrix2Blend(a, b, k, n));
        } else if (a != 0 || b != 0) {
            const int64_t from = a != 0 ? pa : pb;
            for (uint16_t* plane : rows.result) plane[p] = plane[from];
            rows.resultOpacity[p] =
                static_cast<uint16_t>(a != 0 ? (n - k) * a / (n + 1) : (k + 1) * b / (n + 1));
        } else {
            rows.resultOpacity[p] = 0;
        }
    }
}

}  // namespace

std::vector<int16_t> Matrix2Kernel::spreadWeights(const MatrixKernel& k) const {
    std::vector<int16_t> w(k.weights().begin(), k.weights().end());
    if (spreadingMode == static_cast<int32_t>(SpreadingMode::unchanged)) return w;
    const bool zero = spreadingMode == static_cast<int32_t>(SpreadingMode::gridOnly);
    const int32_t kw = k.width(), kh = k.height(), sx = stepX(), sy = stepY();
    for (int32_t row = 0; row < kh; ++row) {
        const bool gridRow = row % sy == 0;
        for (int32_t col = 0; col < kw; ++col) {
            const size_t i = static_cast<size_t>(row * kw + col);
            if (!gridRow) {
                w[i] = zero ? int16_t{0} : w[static_cast<size_t>((row - row % sy) * kw + col)];
            } else if (col % sx != 0) {
                w[i] = zero ? int16_t{0} : w[static_cast<size_t>(row * kw + col - col % sx)];
            }
        }
    }
    return w;
}

bool Matrix2Kernel::processRow(const MatrixKernel& k, const FilterRows& rows, int32_t workTop) {
    if (!k.hasWeights()) return false;
    const int32_t sx = stepX(), sy = stepY();
    if ((rows.y - workTop) % sy != 0) return true;
    const int64_t d = convolutionDivisorFor(k.divisorMode(), k.weightSum(), k.divisor());
    const ConvolutionDivisor divisor(d);
    const std::vector<int16_t> w = spreadWeights(k);
    int64_t weightSum = 0;
    for (int16_t v : w) weightSum += v;
    const bool wide = weightSum > 32000;
    const int32_t channels = rows.channelCount();
    const int64_t st = rows.stride;
    const int32_t columns = (rows.width + sx - 1) / sx;

    // The cells that carry a weight, as buffer offsets from the pixel: the zeros the grid's
    // spreading leaves cost nothing.
    std::vector<std::pair<int64_t, int16_t>> cells;
    for (int32_t ky = -k.top(); ky <= k.bottom(); ++ky)
        for (int32_t kx = -k.left(); kx <= k.right(); ++kx) {
            const int16_t weight =
                w[static_cast<size_t>((ky + k.top()) * k.width() + kx + k.left())];
            if (weight != 0) cells.emplace_back(ky * st + kx, weight);
        }

    Matrix2Sums sums;
    for (int32_t g = 0; g < columns; ++g) {
        const int64_t x = int64_t{g} * sx;
        sums.s.assign(static_cast<size_t>(channels), 0.0);
        sums.so = 0, sums.wc = 0, sums.wo = 0;
        for (const auto& [cell, weight] : cells) {
            const int64_t off = x + cell;
            if (rows.coverage[off] == 0) continue;
            sums.so += double(weight) * rows.sourceOpacity[off];
            sums.wo += weight;
            if (rows.sourceOpacity[off] == 0) continue;
            sums.wc += weight;
            for (int32_t c = 0; c < channels; ++c)
                sums.s[static_cast<size_t>(c)] += double(weight) * rows.source[c][off];
        }
        if (rows.uniform) {
            const uint8_t* u = rows.uniform + x * (channels + 1);
            for (int32_t c = 0; c < channels; ++c)
                if (u[1 + c])
                    sums.s[static_cast<size_t>(c)] = double(rows.source[c][x]) * double(sums.wc);
        }
        const bool renormalise = wide || unsharp ||
                                 (k.divisorMode() == static_cast<int32_t>(DivisorMode::weightSum) &&
                                  (sums.wc != d || sums.wo != d));
        const auto offset = [&](int32_t c) -> int64_t {
            if (!k.addOffsets) return 0;
            if (c < 0) return k.opacityOffset;
            return c < static_cast<int32_t>(k.channelOffsets.size())
                       ? k.channelOffsets[static_cast<size_t>(c)]
                       : 0;
        };
        if (renormalise) {
            if (sums.wc == 0) continue;
            for (int32_t c = 0; c < channels; ++c) {
                const double sum = sums.s[static_cast<size_t>(c)];
                // Exact integer sums divide as integers; wide kernels in floating point.
                int64_t v = (wide ? static_cast<int64_t>(sum / double(sums.wc))
                                  : static_cast<int64_t>(sum) / sums.wc) +
                            offset(c);
                if (divisor.negative()) v = -v;
                uint16_t out = matrix2Clamp(v);
                if (k.invert) out = static_cast<uint16_t>(0xFFFF - out);
                uint16_t& t = rows.result[c][x];
                if (!unsharp) {
                    t = out;
                } else if (out != t) {
                    t = matrix2Clamp(2 * int64_t{t} - out);
                }
            }
            if (!unsharp)
                rows.resultOpacity[x] =
                    matrix2Clamp((wide ? static_cast<int64_t>(sums.so / double(sums.wo))
                                       : static_cast<int64_t>(sums.so) / sums.wo) +
                                 offset(-1));
        } else {
            for (int32_t c = 0; c < channels; ++c) {
                uint16_t out = matrix2Clamp(
                    divisor.divide(static_cast<int64_t>(sums.s[static_cast<size_t>(c)])) +
                    offset(c));
                if (k.invert) out = static_cast<uint16_t>(0xFFFF - out);
                rows.result[c][x] = out;
            }
            rows.resultOpacity[x] =
                matrix2Clamp(divisor.divide(static_cast<int64_t>(sums.so)) + offset(-1));
        }
    }

    // Fill between the grid: along the row, then up to the previous grid row.
    for (int32_t g = 0; g + 1 < columns && sx > 1; ++g)
        matrix2Interpolate(rows, int64_t{g} * sx, int64_t{g + 1} * sx, 1, sx - 1);
    if (!firstRow_ && sy > 1)
        for (int64_t x = 0; x < rows.width; ++x)
            matrix2Interpolate(rows, x - sy * st, x, st, sy - 1);
    firstRow_ = false;
    return true;
}

}  // namespace JQ::Pinsel
