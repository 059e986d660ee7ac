/*
 * Replaces each covered pixel's channel values with the median of the non-transparent pixels in a
 * square window around it. Setting the margins also resets the per-run state, so it must come
 * before the first band. Each band then handles one row, reading the source planes and writing the
 * result planes, and reuses the tile flags until the row enters another tile row.
 */
#include "engine/filter/buffered/filter_median.h"

#include <algorithm>
#include <array>

namespace JQ::Pinsel {

namespace {

constexpr int32_t kMedianTile = 64;
constexpr int32_t kMedianLargestSide = 31;

int64_t medianFloorDiv(int64_t a, int64_t b) {
    // Rounds towards minus infinity for positive b, so -1 / 64 gives tile -1 rather than 0.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

int32_t FilterMedian::side() const {
    const int32_t w = fixedWindow == 1 ? 3 : std::clamp(window, 1, kMedianLargestSide);
    // Makes the side odd so the window has a centre pixel: 4 becomes 5, and 31 stays the maximum.
    return w | 1;
}

void FilterMedian::margins(FilterMargins& m) {
    const int32_t w = side();
    m.top = m.bottom = m.left = m.right = w;
    m.rowStep = 1;
    m.commitMode = 1;
    bands_ = 0;
    // No real tile row has this value, so the first band always scans.
    tileRowOfFlags_ = INT64_MIN;
}

void FilterMedian::scanTileRow(const FilterRows& rows) {
    // The driver's buffers hold whole layer tiles, so a tile's opacity can be read from them.
    const int64_t tileRow = medianFloorDiv(rows.y, kMedianTile);
    const int64_t firstColumn = medianFloorDiv(rows.x, kMedianTile);
    const int64_t lastColumn = medianFloorDiv(int64_t{rows.x} + rows.width - 1, kMedianTile);
    tileOpaque_.assign(static_cast<size_t>(lastColumn - firstColumn + 1), 0);
    for (int64_t c = firstColumn; c <= lastColumn; ++c) {
        bool opaque = false;
        for (int64_t v = 0; v < kMedianTile && !opaque; ++v) {
            // Negative when the tile starts above the current row; the reads then go back to
            // earlier buffer rows.
            const int64_t dy = tileRow * kMedianTile + v - rows.y;
            const uint16_t* row =
                rows.sourceOpacity + dy * rows.stride + (c * kMedianTile - rows.x);
            opaque = std::any_of(row, row + kMedianTile, [](uint16_t a) { return a != 0; });
        }
        tileOpaque_[static_cast<size_t>(c - firstColumn)] = opaque ? 1 : 0;
    }
    tileRowOfFlags_ = tileRow;
}

bool FilterMedian::processRows(Engine&, const BoundRect&, const FilterRows& rows) {
    const int32_t w = side();
    const int32_t half = w / 2;
    const auto area = static_cast<size_t>(w) * static_cast<size_t>(w);
    if (scratch_.size() < area) scratch_.assign(area, 0);
    // The flags are indexed from the first column of the band that was scanned, so x and width
    // must stay the same within a tile row.
    if (medianFloorDiv(rows.y, kMedianTile) != tileRowOfFlags_) scanTileRow(rows);
    const int64_t firstColumn = medianFloorDiv(rows.x, kMedianTile);

    std::vector<int64_t> offsets;
    offsets.reserve(area);
    for (int32_t i = 0; i < rows.width; ++i) {
        // A pixel of an entirely transparent tile keeps its values; the test is per pixel, so it
        // never reaches into the next tile.
        const int64_t tile = medianFloorDiv(int64_t{rows.x} + i, kMedianTile) - firstColumn;
        if (tileOpaque_[static_cast<size_t>(tile)] == 0 || rows.coverage[i] == 0) continue;
        offsets.clear();
        for (int64_t dy = -half; dy <= half; ++dy)
            for (int64_t dx = -half; dx <= half; ++dx) {
                const int64_t off = i + dx + dy * rows.stride;
                // Transparent neighbours are left out, and one offset list serves all channels, so
                // each median draws on the same pixels.
                if (rows.sourceOpacity[off] != 0) offsets.push_back(off);
            }
        const size_t n = offsets.size();
        for (int32_t c = 0; c < rows.channelCount(); ++c) {
            const uint16_t* source = rows.source[static_cast<size_t>(c)];
            uint16_t value = 0;
            // With no opaque neighbour in the window the channels become 0.
            if (n != 0) {
                for (size_t k = 0; k < n; ++k) scratch_[k] = source[offsets[k]];
                // Only the first n entries belong to this pixel; the rest are left over from
                // earlier ones.
                std::sort(scratch_.begin(), scratch_.begin() + static_cast<int64_t>(n));
                value = n % 2 == 1 ? scratch_[n / 2]
                                   : static_cast<uint16_t>(
                                         (uint32_t{scratch_[n / 2 - 1]} + scratch_[n / 2]) >> 1);
            }
            rows.result[static_cast<size_t>(c)][i] = value;
        }
    }
    ++bands_;
    return true;
}

}  // namespace JQ::Pinsel
