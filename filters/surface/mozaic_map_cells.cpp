#include "filters/surface/mozaic_map_cells.h"

#include <algorithm>

void MozCellAverages::reset(int32_t slots, int32_t channels) {
    slots_ = static_cast<size_t>(std::max(slots, 0));
    channels_ = static_cast<size_t>(std::max(channels, 0));
    colour_.clear();
    opacity_.clear();
    hasColour_.clear();
    hasOpacity_.clear();
    colourSum_.assign(slots_ * channels_, 0);
    colourCount_.assign(slots_, 0);
    opacitySum_.assign(slots_, 0);
    opacityCount_.assign(slots_, 0);
}

void MozCellAverages::gather(const SurfacePlanes& p, const MozRunTable& runs, int32_t x0,
                             int32_t y0) {
    std::fill(colourSum_.begin(), colourSum_.end(), 0);
    std::fill(colourCount_.begin(), colourCount_.end(), 0);
    std::fill(opacitySum_.begin(), opacitySum_.end(), 0);
    std::fill(opacityCount_.begin(), opacityCount_.end(), 0);
    for (size_t i = 0; i < runs.rows(); ++i) {
        const int64_t rowAt = p.index(x0, y0 + static_cast<int32_t>(i));
        const uint16_t* coverage = p.coverage + rowAt;
        const uint16_t* opacity = p.sourceOpacity + rowAt;
        for (const MozRun& run : runs.row(i)) {
            // A pixel counts for opacity where selected, for colour where also not transparent.
            uint64_t opacitySum = 0, opacityCount = 0, colourCount = 0;
            for (int32_t k = run.first; k <= run.last; ++k) {
                const bool selected = coverage[k] != 0;
                opacitySum += selected ? opacity[k] : 0u;
                opacityCount += selected;
                colourCount += selected && opacity[k] != 0;
            }
            opacitySum_[run.slot] += opacitySum;
            opacityCount_[run.slot] += opacityCount;
            colourCount_[run.slot] += colourCount;
            if (colourCount == 0) continue;
            for (size_t c = 0; c < channels_; ++c) {
                const uint16_t* source = p.source[c] + rowAt;
                uint64_t sum = 0;
                for (int32_t k = run.first; k <= run.last; ++k)
                    sum += coverage[k] != 0 && opacity[k] != 0 ? source[k] : 0u;
                colourSum_[run.slot * channels_ + c] += sum;
            }
        }
    }
    for (size_t s = 0; s < slots_; ++s) {
        hasColour_.push_back(colourCount_[s] != 0);
        hasOpacity_.push_back(opacityCount_[s] != 0);
        opacity_.push_back(
            opacityCount_[s] ? static_cast<uint16_t>(opacitySum_[s] / opacityCount_[s]) : 0);
        for (size_t c = 0; c < channels_; ++c)
            colour_.push_back(colourCount_[s] ? static_cast<uint16_t>(
                                                    colourSum_[s * channels_ + c] / colourCount_[s])
                                              : 0);
    }
}

void mozPaintMapCell(const SurfacePlanes& p, const MozRunTable& runs, int32_t x0, int32_t y0,
                     int32_t channel, int32_t seamChannel, const MozCellAverages& averages,
                     size_t cell) {
    const auto ch = static_cast<size_t>(channel);
    const bool seam = channel == seamChannel;
    for (size_t i = 0; i < runs.rows(); ++i) {
        const int64_t rowAt = p.index(x0, y0 + static_cast<int32_t>(i));
        uint16_t* dst = p.result[ch] + rowAt;
        uint16_t* opacity = p.resultOpacity + rowAt;
        for (const MozRun& run : runs.row(i)) {
            const bool hasOpacity = averages.hasOpacity(cell, run.slot);
            const uint16_t average = averages.opacity(cell, run.slot);
            // Within a run of one value the writes a pixel makes on its neighbours inside the run
            // are overwritten by the same value; only the run's two outer neighbours and, on the
            // seam channel, the markers under the run other than its last pixel stay changed.
            if (averages.hasColour(cell, run.slot)) {
                const auto value = static_cast<uint16_t>(std::clamp<int32_t>(
                    averages.colour(cell, run.slot, ch) + int32_t{run.shade} * 256, 0, 65535));
                std::fill(dst + run.first, dst + run.last + 1, value);
                if (opacity[run.last + 1] == kMozaicSeamMarker) dst[run.last + 1] = value;
                if (opacity[run.first - 1] == kMozaicSeamMarker) {
                    dst[run.first - 1] = value;
                    if (seam && hasOpacity) opacity[run.first - 1] = average;
                }
                if (seam && channel != 0 && hasOpacity)
                    for (int32_t k = run.first; k < run.last; ++k)
                        if (opacity[k] == kMozaicSeamMarker) opacity[k] = average;
            }
            if (channel == 0 && hasOpacity)
                std::fill(opacity + run.first, opacity + run.last + 1, average);
        }
    }
}
