#pragma once
// The rectangular convolution of FilterMatrix: 16-bit weights around a centre pixel, a divisor
// mode, offsets and inversion, applied to one buffered row.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/filter/buffered/filter_rows.h"

namespace JQ::Pinsel {

enum class MatrixCommit : int32_t { channelsAndOpacity = 1, channelsOnly = 2, opacityOnly = 3 };

class MatrixKernel {
  public:
    bool addOffsets = false;
    std::vector<int32_t> channelOffsets;  // one per channel; missing ones count as 0
    int32_t opacityOffset = 0;
    bool invert = false;

    // Stores a (top + bottom + 1) x (left + right + 1) kernel, rows from the top. Returns the
    // kernel height, or 0 (keeping the previous kernel) for negative extents or too few weights.
    int32_t setKernel(int32_t top, int32_t bottom, int32_t left, int32_t right, int32_t commitMode,
                      std::span<const int16_t> weights, int32_t divisorMode, int32_t divisor);

    bool hasWeights() const { return !weights_.empty(); }
    int32_t top() const { return top_; }
    int32_t bottom() const { return bottom_; }
    int32_t left() const { return left_; }
    int32_t right() const { return right_; }
    int32_t width() const { return left_ + right_ + 1; }
    int32_t height() const { return top_ + bottom_ + 1; }
    int32_t commitMode() const { return commitMode_; }
    int32_t divisorMode() const { return divisorMode_; }
    int32_t divisor() const { return divisor_; }
    int64_t weightSum() const { return weightSum_; }
    std::span<const int16_t> weights() const { return weights_; }
    // Rows padded with zeros to a multiple of four entries.
    std::span<const int16_t> paddedWeights() const { return padded_; }
    int32_t paddedStride() const { return paddedStride_; }

    // The convolution of one row; false (nothing changed) without weights.
    bool processRow(const FilterRows& rows) const;

  private:
    int32_t top_ = 0, bottom_ = 0, left_ = 0, right_ = 0;
    int32_t commitMode_ = 1;
    int32_t divisorMode_ = 0;
    int32_t divisor_ = 0;
    int64_t weightSum_ = 0;
    std::vector<int16_t> weights_;
    std::vector<int16_t> padded_;
    int32_t paddedStride_ = 0;
};

}  // namespace JQ::Pinsel
