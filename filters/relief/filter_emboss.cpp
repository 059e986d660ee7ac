#include "filters/relief/filter_emboss.h"

#include <algorithm>
#include <vector>

std::array<int16_t, 9> FilterEmboss::weightsFor(int32_t direction) {
    static constexpr std::array<std::array<int16_t, 9>, 8> kWeights{{
        {1, 1, 1, 0, 0, 0, -1, -1, -1},
        {0, 1, 1, -1, 0, 1, -1, -1, 0},
        {-1, 0, 1, -1, 0, 1, -1, 0, 1},
        {-1, -1, 0, -1, 0, 1, 0, 1, 1},
        {-1, -1, -1, 0, 0, 0, 1, 1, 1},
        {0, -1, -1, 1, 0, -1, 1, 1, 0},
        {1, 0, -1, 1, 0, -1, 1, 0, -1},
        {1, 1, 0, 1, 0, -1, 0, -1, -1},
    }};
    return kWeights[direction >= 0 && direction <= 7 ? static_cast<size_t>(direction) : 0];
}

FilterEmboss::FilterEmboss(int32_t direction)
    : direction_(direction >= 0 && direction <= 7 ? direction : 0) {
    const std::array<int16_t, 9> weights = weightsFor(direction_);
    // Channels only: the opacity keeps its values.
    setKernel(1, 1, 1, 1, static_cast<int32_t>(JQ::Pinsel::MatrixCommit::channelsOnly), weights, 0,
              0);
    kernel.addOffsets = true;
    kernel.channelOffsets = {kOffset, kOffset, kOffset};
}

bool FilterEmboss::processRows(JQ::Pinsel::Engine&, const ::BoundRect&,
                               const JQ::Pinsel::FilterRows& rows) {
    const std::span<const int16_t> weights = kernel.weights();
    const int32_t planes = rows.channelCount();
    const int64_t stride = rows.stride;
    std::vector<int64_t> sums(static_cast<size_t>(planes));
    for (int32_t i = 0; i < rows.width; ++i) {
        if (rows.coverage[i] == 0 || rows.active[i] == 0) continue;
        std::fill(sums.begin(), sums.end(), 0);
        bool anyOpaque = false;
        size_t cell = 0;
        for (int32_t ky = -1; ky <= 1; ++ky) {
            for (int32_t kx = -1; kx <= 1; ++kx, ++cell) {
                const int64_t off = ky * stride + i + kx;
                if (rows.coverage[off] == 0 || rows.sourceOpacity[off] == 0) continue;
                anyOpaque = true;
                if (weights[cell] == 0) continue;
                for (int32_t c = 0; c < planes; ++c)
                    sums[static_cast<size_t>(c)] += int64_t{weights[cell]} * rows.source[c][off];
            }
        }
        // A transparent pixel among transparent neighbours keeps its copy of the source.
        if (rows.sourceOpacity[i] == 0 && !anyOpaque) continue;
        for (int32_t c = 0; c < planes; ++c) {
            const int64_t offset = c < static_cast<int32_t>(kernel.channelOffsets.size())
                                       ? kernel.channelOffsets[c]
                                       : 0;
            rows.result[c][i] = static_cast<uint16_t>(
                std::clamp<int64_t>(sums[static_cast<size_t>(c)] + offset, 0, 0xFFFF));
        }
    }
    return true;
}
