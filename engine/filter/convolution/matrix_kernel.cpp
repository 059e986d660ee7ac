/*
 * Convolves one row of 16-bit planes with an integer kernel, leaving out cells without coverage
 * and, for the channels, cells of zero opacity. A successful setKernel must come first, since
 * processRow returns false while no weights are held. Each sum is divided, offset, clamped and
 * written to the result planes.
 */
#include "engine/filter/convolution/matrix_kernel.h"

#include <algorithm>
#include <vector>

#include "engine/filter/convolution/convolution_divisor.h"

namespace JQ::Pinsel {

namespace {

// Clamp, then copy the highest bit into the lowest, as every FilterMatrix result does.
uint16_t matrixFinish(int64_t r) {
    const auto v = static_cast<uint32_t>(std::clamp<int64_t>(r, 0, 0xFFFF));
    // Below 0x8000 the lowest bit is cleared, from there up it is set: 0x7FFF gives 0x7FFE, 0x8000
    // gives 0x8001, and 0 and 0xFFFF stay.
    return static_cast<uint16_t>((v & 0xFFFE) | (v >> 15));
}

}  // namespace

int32_t MatrixKernel::setKernel(int32_t top, int32_t bottom, int32_t left, int32_t right,
                                int32_t commitMode, std::span<const int16_t> weights,
                                int32_t divisorMode, int32_t divisor) {
    if (top < 0 || bottom < 0 || left < 0 || right < 0) return 0;
    const int64_t w = int64_t{left} + right + 1;
    const int64_t h = int64_t{top} + bottom + 1;
    // Rejected arguments return before any member changes, so the previous kernel stays in force.
    // Surplus weights are accepted and ignored.
    if (w > 0x7FFF || h > 0x7FFF || static_cast<int64_t>(weights.size()) < w * h) return 0;
    top_ = top, bottom_ = bottom, left_ = left, right_ = right;
    commitMode_ = commitMode;
    divisorMode_ = divisorMode;
    divisor_ = divisor;
    weights_.assign(weights.begin(), weights.begin() + w * h);
    weightSum_ = 0;
    for (int16_t v : weights_) weightSum_ += v;
    // Rounds the row length up to a multiple of 4, so width 5 takes 8 cells, the last 3 zero.
    paddedStride_ = static_cast<int32_t>((w + 3) & ~int64_t{3});
    padded_.assign(static_cast<size_t>(paddedStride_ * h), 0);
    for (int64_t row = 0; row < h; ++row)
        std::copy_n(weights_.begin() + row * w, w, padded_.begin() + row * paddedStride_);
    return static_cast<int32_t>(h);
}

bool MatrixKernel::processRow(const FilterRows& rows) const {
    if (weights_.empty()) return false;
    const int64_t d = convolutionDivisorFor(divisorMode_, weightSum_, divisor_);
    const ConvolutionDivisor divisor(d);
    const bool renormalise = divisorMode_ == static_cast<int32_t>(DivisorMode::weightSum);
    const int64_t stride = rows.stride;

    const auto divide = [&](int64_t s, int64_t u) -> int64_t {
        if (!renormalise || u == d) return divisor.divide(s);
        // Dividing by the weights that took part keeps flat areas flat at a coverage edge: 1 2 1
        // over value 300 with one outer cell missing gives 900 / 3 = 300. Zero is caught because
        // weights can cancel or all drop out.
        return u == 0 ? 0 : s / u;
    };

    const bool channels = commitMode_ == 1 || commitMode_ == 2;
    const bool opacity = commitMode_ == 1 || commitMode_ == 3;
    const int32_t planes = channels ? rows.channelCount() : 0;
    // One pass over the window gives every channel's sum (cells with coverage and opacity) and
    // the opacity's (cells with coverage), with the weights that took part in each.
    std::vector<int64_t> sums(static_cast<size_t>(planes));
    for (int32_t i = 0; i < rows.width; ++i) {
        if (rows.coverage[i] == 0 || rows.active[i] == 0) continue;
        std::fill(sums.begin(), sums.end(), 0);
        int64_t so = 0, uc = 0, uo = 0;
        bool anyOpaque = false;
        const int16_t* weight = weights_.data();
        for (int32_t ky = -top_; ky <= bottom_; ++ky) {
            // The weight pointer advances in the loop header so that the continue statements below
            // keep it in step with kx.
            for (int32_t kx = -left_; kx <= right_; ++kx, ++weight) {
                // Not range-checked: the planes must be readable top_ and bottom_ rows and left_
                // and right_ columns around each computed pixel.
                const int64_t off = ky * stride + i + kx;
                if (rows.coverage[off] == 0) continue;
                const uint16_t alpha = rows.sourceOpacity[off];
                anyOpaque = anyOpaque || alpha != 0;
                // Tested after anyOpaque, so an opaque cell under a zero weight still counts as
                // opaque.
                if (*weight == 0) continue;
                so += int64_t{*weight} * alpha;
                uo += *weight;
                if (alpha == 0) continue;
                uc += *weight;
                for (int32_t c = 0; c < planes; ++c)
                    sums[static_cast<size_t>(c)] += int64_t{*weight} * rows.source[c][off];
            }
        }
        // With nothing opaque in the window there is no colour to sum, so the result channels keep
        // their values; opacity is still written below.
        const bool keepChannels = !renormalise && rows.sourceOpacity[i] == 0 && !anyOpaque;
        for (int32_t c = 0; c < planes && !keepChannels; ++c) {
            int64_t r = divide(sums[static_cast<size_t>(c)], uc);
            if (addOffsets && c < static_cast<int32_t>(channelOffsets.size()))
                r += channelOffsets[c];
            // The offset is added before the clamp, so a negative quotient can be lifted into
            // range: -200 with offset 32768 gives 32568, not 0.
            uint16_t v = matrixFinish(r);
            rows.result[c][i] = invert ? static_cast<uint16_t>(0xFFFF - v) : v;
        }
        if (opacity) {
            int64_t r = divide(so, uo);
            if (addOffsets) r += opacityOffset;
            rows.resultOpacity[i] = matrixFinish(r);
        }
    }
    return true;
}

}  // namespace JQ::Pinsel
