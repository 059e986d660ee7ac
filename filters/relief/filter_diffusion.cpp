/*
 * Fills a row by giving each pixel the colour and opacity found at a random displacement. A pick
 * beyond the width or on zero coverage writes nothing.
 */
#include "filters/relief/filter_diffusion.h"

#include <algorithm>

#include "filters/common/runtime_random.h"

bool FilterDiffusion::processRows(JQ::Pinsel::Engine&, const ::BoundRect&,
                                  const JQ::Pinsel::FilterRows& rows) {
    const int32_t span = 2 * radius + 1;
    const int32_t planes = rows.channelCount();
    for (int32_t i = 0; i < rows.width; ++i) {
        // With radius 10, span is 21 and the offset runs from -10 to 10.
        const int32_t sx = runtimeRandom() % span - radius + i;
        const int32_t sy = runtimeRandom() % span - radius;
        if (sx < 0 || sx >= rows.width) continue;
        // sy has no check here; margins() requests the rows.
        const int64_t at = int64_t{sy} * rows.stride + sx;
        if (rows.coverage[at] == 0) continue;
        for (int32_t c = 0; c < planes; ++c) rows.result[c][i] = rows.source[c][at];
        rows.resultOpacity[i] = rows.sourceOpacity[at];
    }
    return true;
}

FilterDiffusionWithData::FilterDiffusionWithData(int32_t strength) : FilterDiffusion("拡散") {
    radius = std::clamp(strength, 1, 400);
}
