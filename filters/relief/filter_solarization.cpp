/*
 * Inverts the half of the colour range chosen by mode, in place on the result planes. processRows
 * takes a block of rows from resultBlock and passes it to solarizeRow one plane row at a time.
 */
#include "filters/relief/filter_solarization.h"

#include <algorithm>

void FilterSolarization::solarizeRow(int32_t mode, std::span<uint16_t> row) {
    // 0xFFFF - c is c with every bit flipped.
    if (mode == kSolarizeBright) {
        // The comparison becomes a mask of 0 or 0xFFFF, so 0x9000 turns into 0x6FFF and 0x7000
        // stays.
        for (uint16_t& c : row) c ^= static_cast<uint16_t>(-static_cast<int32_t>(c >= 0x8000));
    } else {
        for (uint16_t& c : row) c ^= static_cast<uint16_t>(-static_cast<int32_t>(c <= 0x8000));
    }
}

bool FilterSolarization::processRows(JQ::Pinsel::Engine&, const ::BoundRect& work,
                                     const JQ::Pinsel::FilterRows& rows) {
    if (rows.channelCount() != 3) return true;
    const FilterBlock block = resultBlock(work, rows, kBlockLines);
    for (int32_t c = 0; c < 3; ++c) {
        for (int32_t y = 0; y < block.lines; ++y) {
            uint16_t* row = block.planes[c] + int64_t{y} * block.stride;
            // A negative width would become a huge size_t.
            solarizeRow(mode, {row, static_cast<size_t>(std::max(0, block.width))});
        }
    }
    return true;
}

FilterSolarizationWithData::FilterSolarizationWithData(int32_t side)
    : FilterSolarization("ソラリゼーション") {
    mode = side == 1 ? kSolarizeBright : kSolarizeDark;
}
