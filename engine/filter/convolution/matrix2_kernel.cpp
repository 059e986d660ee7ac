#include "engine/filter/convolution/matrix2_kernel.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/filter/convolution/convolution_divisor.h"
#include "engine/filter/convolution/matrix2_fill.h"
#include "engine/filter/convolution/vector_loops.h"

namespace JQ::Pinsel {

namespace {

// Adds a table's weighted sums around pixel x to sums (channels, opacity, Wc, Wo): per channel
// weight x sample over the cells with coverage and source opacity, weight x opacity over the
// cells with coverage, and the weights of each. Each group of equal weights is summed first and
// multiplied once.
template <int N>
void matrix2Accumulate(const Matrix2Table& t, const FilterRows& rows, int64_t x, int32_t,
                       int64_t* sums) {
    const uint16_t* cov = rows.coverage + x;
    const uint16_t* opacity = rows.sourceOpacity + x;
    std::array<const uint16_t*, N> src;
    for (int c = 0; c < N; ++c) src[c] = rows.source[static_cast<size_t>(c)] + x;
    const int64_t* offsets = t.offsets.data();
    for (const Matrix2Group& g : t.groups) {
        std::array<int64_t, N> s{};
        int64_t so = 0, nc = 0, no = 0;
        for (uint32_t i = g.begin; i < g.end; ++i) {
            const int64_t o = offsets[i];
            if (cov[o] == 0) continue;
            const uint32_t a = opacity[o];
            ++no;
            so += a;
            if (a == 0) continue;
            ++nc;
            for (int c = 0; c < N; ++c) s[c] += src[c][o];
        }
        for (int c = 0; c < N; ++c) sums[c] += g.weight * s[c];
        sums[N] += g.weight * so;
        sums[N + 1] += g.weight * nc;
        sums[N + 2] += g.weight * no;
    }
}

// The same for any channel count, cell by cell.
void matrix2AccumulateAny(const Matrix2Table& t, const FilterRows& rows, int64_t x,
                          int32_t channels, int64_t* sums) {
    for (const Matrix2Group& g : t.groups)
        for (uint32_t i = g.begin; i < g.end; ++i) {
            const int64_t o = x + t.offsets[i];
            if (rows.coverage[o] == 0) continue;
            const int64_t a = rows.sourceOpacity[o];
            sums[channels] += g.weight * a;
            sums[channels + 2] += g.weight;
            if (a == 0) continue;
            sums[channels + 1] += g.weight;
            for (int32_t c = 0; c < channels; ++c)
                sums[c] += g.weight * int64_t{rows.source[static_cast<size_t>(c)][o]};
        }
}

using Matrix2AccumulateFn = void (*)(const Matrix2Table&, const FilterRows&, int64_t, int32_t,
                                     int64_t*);

Matrix2AccumulateFn matrix2AccumulateFor(int32_t channels) {
    switch (channels) {
        case 1:
            return matrix2Accumulate<1>;
        case 3:
            return matrix2Accumulate<3>;
        case 4:
            return matrix2Accumulate<4>;
        default:
            return matrix2AccumulateAny;
    }
}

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

// The quotient of the renormalising finish: sum / W (0 for W = 0), by the kept reciprocal of
// W where the sum is in its range.
LUMICRAFT_INLINE int64_t matrix2Quotient(int64_t s, int64_t w, ExactQuotient& by) {
    if (w == 0) return 0;
    if (w < 0 || !ExactQuotient::inRange(s)) return s / w;
    if (by.divisor() != w) by = ExactQuotient(w);
    return by.of(s);
}

// The finish of the row-at-once sums for a kernel divided by its weight sum d without offsets,
// inversion or unsharp step (the blurs): what the general loop gives, its per-pixel choices
// taken once. Where the cells a pixel reached weigh d both ways it divides by d, otherwise
// it renormalises by the weights of the cells it reached (nothing where no cell had colour).
void matrix2FinishPlain(const int64_t* cache, int32_t columns, int32_t sx, int32_t channels,
                        int64_t d, const ConvolutionDivisor& divisor, const FilterRows& rows) {
    const auto entries = static_cast<size_t>(channels) + 3;
    const auto ch = static_cast<size_t>(channels);
    ExactQuotient byChannels, byOpacity;
    for (int32_t g = 0; g < columns; ++g) {
        const int64_t x = int64_t{g} * sx;
        const int64_t* sums = cache + static_cast<size_t>(g) * entries;
        const int64_t so = sums[ch], wc = sums[ch + 1], wo = sums[ch + 2];
        if (wc != d || wo != d) {
            if (wc == 0) continue;
            for (size_t c = 0; c < ch; ++c)
                rows.result[c][x] = matrix2Clamp(matrix2Quotient(sums[c], wc, byChannels));
            rows.resultOpacity[x] = matrix2Clamp(matrix2Quotient(so, wo, byOpacity));
        } else {
            for (size_t c = 0; c < ch; ++c)
                rows.result[c][x] = matrix2Clamp(divisor.divide(sums[c]));
            rows.resultOpacity[x] = matrix2Clamp(divisor.divide(so));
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

void Matrix2Kernel::prepareTables(const MatrixKernel& k, const std::vector<int16_t>& weights,
                                  int64_t stride) {
    const int32_t extents[4] = {k.top(), k.bottom(), k.left(), k.right()};
    if (stride == tablesStride_ && stepX() == tablesStepX_ && stepY() == tablesStepY_ &&
        std::equal(extents, extents + 4, tablesExtents_) && weights == tablesWeights_)
        return;
    tables_.prepare(weights, k.top(), k.bottom(), k.left(), k.right(), stepX(), stepY(), stride);
    rowPlan_.prepare(weights, k.height(), k.width(), -k.top(), -k.left(), stepX(), stride);
    tablesWeights_ = weights;
    std::copy(extents, extents + 4, tablesExtents_);
    tablesStepX_ = stepX();
    tablesStepY_ = stepY();
    tablesStride_ = stride;
    // Sums cached under other tables are no base for these.
    cacheValid_ = false;
}

bool Matrix2Kernel::processRow(const MatrixKernel& k, const FilterRows& rows, int32_t workTop) {
    if (!k.hasWeights()) return false;
    const int32_t sx = stepX(), sy = stepY();
    if ((rows.y - workTop) % sy != 0) return true;
    const int64_t d = convolutionDivisorFor(k.divisorMode(), k.weightSum(), k.divisor());
    const ConvolutionDivisor divisor(d);
    const int64_t st = rows.stride;
    prepareTables(k, spreadWeights(k), st);
    const bool wide = tables_.full.weightSum > 32000;
    const int32_t channels = rows.channelCount();
    const int32_t columns = (rows.width + sx - 1) / sx;
    const auto entries = static_cast<size_t>(channels) + 3;
    const Matrix2AccumulateFn accumulate = matrix2AccumulateFor(channels);

    // The column cache holds the sums of the grid row sy above when this row follows on.
    const bool followsOn = incrementalSums && cacheValid_ && cacheStride_ == st &&
                           cacheX_ == rows.x && cacheY_ + sy == rows.y &&
                           cacheColumns_ == columns && cacheChannels_ == channels;
    if (!followsOn) cache_.assign(static_cast<size_t>(columns) * entries, 0);
    cacheValid_ = incrementalSums;
    cacheStride_ = st;
    cacheX_ = rows.x;
    cacheY_ = rows.y;
    cacheColumns_ = columns;
    cacheChannels_ = channels;
    // A difference kernel pays only where it has fewer cells than the whole kernel (box-like
    // kernels, not every rounded profile).
    const size_t fullCells = tables_.full.cellCount();
    const bool down = followsOn && tables_.vertical.cellCount() < fullCells;
    const bool across = incrementalSums && tables_.horizontal.cellCount() < fullCells;
    const bool rowAtOnce = incrementalSums && rowPlan_.usable;
    if (rowAtOnce) matrix2RowSums(rowPlan_, rows, sx, columns, rowScratch_, cache_.data());

    std::vector<int64_t> finish(entries);
    // The weight totals repeat from pixel to pixel: their exact reciprocals are kept.
    ExactQuotient byChannels, byOpacity;
    const bool plainFinish = rowAtOnce && !wide && !unsharp && !k.addOffsets && !k.invert &&
                             !divisor.negative() && !rows.uniform &&
                             k.divisorMode() == static_cast<int32_t>(DivisorMode::weightSum);
    if (plainFinish) matrix2FinishPlain(cache_.data(), columns, sx, channels, d, divisor, rows);
    for (int32_t g = 0; g < columns && !plainFinish; ++g) {
        const int64_t x = int64_t{g} * sx;
        int64_t* sums = cache_.data() + static_cast<size_t>(g) * entries;
        if (rowAtOnce) {
            // Summed above.
        } else if (down) {
            accumulate(tables_.vertical, rows, x, channels, sums);
        } else if (across && g > 0) {
            std::copy_n(sums - entries, entries, sums);
            accumulate(tables_.horizontal, rows, x, channels, sums);
        } else {
            std::fill_n(sums, entries, 0);
            accumulate(tables_.full, rows, x, channels, sums);
        }
        std::copy_n(sums, entries, finish.begin());
        const int64_t so = finish[static_cast<size_t>(channels)];
        const int64_t wc = finish[static_cast<size_t>(channels) + 1];
        const int64_t wo = finish[static_cast<size_t>(channels) + 2];
        if (rows.uniform) {
            const uint8_t* u = rows.uniform + x * (channels + 1);
            for (int32_t c = 0; c < channels; ++c)
                if (u[1 + c]) finish[static_cast<size_t>(c)] = rows.source[c][x] * wc;
        }
        const bool renormalise = wide || unsharp ||
                                 (k.divisorMode() == static_cast<int32_t>(DivisorMode::weightSum) &&
                                  (wc != d || wo != d));
        const auto offset = [&](int32_t c) -> int64_t {
            if (!k.addOffsets) return 0;
            if (c < 0) return k.opacityOffset;
            return c < static_cast<int32_t>(k.channelOffsets.size())
                       ? k.channelOffsets[static_cast<size_t>(c)]
                       : 0;
        };
        // Wide kernels divide in floating point, as their sums were once held; the integer
        // sums convert exactly (below 2^53). Mixed-sign weights can cancel to 0: that gives 0.
        const auto quotient = [&](int64_t s, int64_t w, ExactQuotient& by) -> int64_t {
            if (w == 0) return 0;
            if (wide) return static_cast<int64_t>(double(s) / double(w));
            // The plain form divides in hardware: the reference the reciprocals are tested on.
            if (!incrementalSums) return s / w;
            return matrix2Quotient(s, w, by);
        };
        if (renormalise) {
            if (wc == 0) continue;
            for (int32_t c = 0; c < channels; ++c) {
                int64_t v = quotient(finish[static_cast<size_t>(c)], wc, byChannels) + offset(c);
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
                rows.resultOpacity[x] = matrix2Clamp(quotient(so, wo, byOpacity) + offset(-1));
        } else {
            for (int32_t c = 0; c < channels; ++c) {
                uint16_t out =
                    matrix2Clamp(divisor.divide(finish[static_cast<size_t>(c)]) + offset(c));
                if (k.invert) out = static_cast<uint16_t>(0xFFFF - out);
                rows.result[c][x] = out;
            }
            rows.resultOpacity[x] = matrix2Clamp(divisor.divide(so) + offset(-1));
        }
    }

    // Fill between the grid: along the row, then up to the previous grid row (a row at once
    // for one pixel between, outside the plain form).
    if (incrementalSums && sx == 2)
        matrix2FillBetweenColumns(rows, columns);
    else
        for (int32_t g = 0; g + 1 < columns && sx > 1; ++g)
            matrix2Interpolate(rows, int64_t{g} * sx, int64_t{g + 1} * sx, 1, sx - 1);
    if (!firstRow_ && incrementalSums && sy == 2)
        matrix2FillBetweenRows(rows);
    else if (!firstRow_ && sy > 1)
        for (int64_t x = 0; x < rows.width; ++x)
            matrix2Interpolate(rows, x - sy * st, x, st, sy - 1);
    firstRow_ = false;
    return true;
}

}  // namespace JQ::Pinsel
