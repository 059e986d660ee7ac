#include "engine/filter/convolution/filter_out_focus_color.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/filter/buffered/filter_buff_weighting.h"

namespace JQ::Pinsel {

float FilterOutFocusColor::clampColourBlurRadius(float radius) {
    if (std::isnan(radius)) return 10.0f;
    return std::clamp(radius, 2.0f, 50.0f);
}

void FilterOutFocusColor::setBlurRadius(float r) {
    radius = clampColourBlurRadius(r);
    blurCommitMode = static_cast<int32_t>(MatrixCommit::channelsAndOpacity);
    buildBlurKernel();
    const auto steps = static_cast<int32_t>(radius * 0.1f);
    grid2.stepXMinus1 = steps;
    grid2.stepYMinus1 = steps;
    grid2.spreadingMode = static_cast<int32_t>(SpreadingMode::gridOnly);
}

bool FilterOutFocusColor::begin(DocImageState* doc, Engine& engine) {
    // The weighting is this filter's own: the driver's would fold it into the opacity.
    maskMode = 0;
    return FilterOutFocus3::begin(doc, engine);
}

bool FilterOutFocusColor::dispatchRows(Engine& engine, const BoundRect& work,
                                       const FilterRows& rows) {
    const bool done = FilterOutFocus3::dispatchRows(engine, work, rows);
    const int32_t sy = grid2.stepY();
    const int32_t offset = rows.y - work.top;
    if (offset % sy != 0) return done;
    // A grid row finishes the rows interpolated from the previous grid row, which is mixed only
    // now: the interpolation reads it. The last grid row of the area is mixed at once.
    const int32_t first = offset == 0 ? 0 : -sy;
    const int32_t last = rows.y + sy > work.bottom ? 0 : -1;
    const int32_t channels = rows.channelCount();
    const int32_t kind = channels == 1 ? 1 : (channels == 4 ? 3 : 2);
    const PixVec ref = referenceValues(kind);
    std::vector<uint16_t> reference, pixel(static_cast<size_t>(channels));
    for (int32_t i = 0; i < ref.size(); ++i) reference.push_back(ref.get(i));
    const int64_t st = rows.stride;
    for (int32_t r = first; r <= last; ++r)
        for (int32_t x = 0; x < rows.width; ++x) {
            const int64_t p = r * st + x;
            if (rows.coverage[p] == 0) continue;
            for (int32_t c = 0; c < channels; ++c)
                pixel[static_cast<size_t>(c)] = rows.source[c][p];
            const uint16_t w = stretchWeight(similarityWeight(pixel, reference), tolerance);
            for (int32_t c = 0; c < channels; ++c) {
                const int64_t s = rows.source[c][p];
                const int64_t b = rows.result[c][p];
                rows.result[c][p] = static_cast<uint16_t>(s + (b - s) * w / 0xFFFF);
            }
            rows.resultOpacity[p] = rows.sourceOpacity[p];
        }
    return done;
}

}  // namespace JQ::Pinsel
