#include "filters/relief/filter_solarization.h"

bool FilterSolarization::processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                                     const JQ::Pinsel::FilterRows& rows) {
    if (rows.channelCount() != 3) return true;
    const FilterBlock block = resultBlock(work, rows, kBlockLines);
    for (int32_t c = 0; c < 3; ++c) {
        for (int32_t y = 0; y < block.lines; ++y) {
            uint16_t* row = block.planes[c] + int64_t{y} * block.stride;
            for (int32_t x = 0; x < block.width; ++x) row[x] = solarize(mode, row[x]);
        }
    }
    return true;
}

FilterSolarizationWithData::FilterSolarizationWithData(int32_t side)
    : FilterSolarization("ソラリゼーション") {
    mode = side == 1 ? kSolarizeBright : kSolarizeDark;
}
