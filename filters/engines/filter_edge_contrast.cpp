/*
 * Raises the contrast of one row around the middle grey, in place in the result planes, and leaves
 * uncovered and fully transparent pixels as they are.
 */
#include "filters/engines/filter_edge_contrast.h"

#include <algorithm>

uint16_t edgeEmphasisValue(uint16_t v, int32_t strength) {
    // With strength 64, 40000 becomes 7232 * 320 / 256 + 32768 = 41808.
    const int64_t r = (int64_t{v} - 32768) * (int64_t{strength} + 256) / 256 + 32768;
    return static_cast<uint16_t>(std::clamp<int64_t>(r, 0, 65535));
}

bool FilterOutlineEmphasisWithData::dispatchRows(JQ::Pinsel::Engine&, const ::BoundRect&,
                                                 const JQ::Pinsel::FilterRows& rows) {
    for (int32_t i = 0; i < rows.width; ++i) {
        if (rows.coverage[i] == 0 || rows.sourceOpacity[i] == 0) continue;
        for (uint16_t* plane : rows.result) plane[i] = edgeEmphasisValue(plane[i], strength);
    }
    return true;
}
