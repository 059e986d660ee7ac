/*
 * Paints a band of map cells in two sweeps, the first summing the source planes and the second
 * writing the result planes. setMap turns the map into gather and paint runs that share slot
 * numbers, and must come before paintBand. paintBand groups the cells by origin row, then
 * gatherBand takes prefix sums of each row reached, adds up the runs per cell and slot, and
 * divides. The paint sweep looks up those averages by cell and slot, fills the runs, and uses the
 * marker in the result opacity to find gaps beside them.
 */
#include "filters/surface/mozaic_map_cells.h"

#include <algorithm>

#include "filters/surface/mozaic_fill.h"

namespace {

// Sums kept per row and per cell: opacity, selected count, colour count, then the channels.
constexpr size_t kMozCounts = 3;

}  // namespace

// Region 0 gets no slot of its own. A map holding regions 0, 3 and 7 gives 3 slot 0 and 7 slot 1,
// with slots_ at 2, so the sums need room for two entries per cell. At most 255 regions are
// numbered, which fits a byte. The gather runs carry no shades, since a shade is added to the
// average at painting.
void MozMapCells::setMap(std::span<const uint8_t> regions, std::span<const int8_t> shades,
                         const MozMapPositions& positions) {
    std::array<bool, 256> present{};
    for (uint8_t region : regions) present[region] = region != 0;
    std::array<uint8_t, 256> slots{};
    slots_ = 0;
    for (size_t region = 0; region < present.size(); ++region)
        if (present[region]) slots[region] = static_cast<uint8_t>(slots_++);
    gatherRuns_ = MozRunTable(regions, {}, positions.gatherRows, positions.gatherColumns, slots);
    paintRuns_ = MozRunTable(regions, shades, positions.paintRows, positions.paintColumns, slots);
    cellWidth_ = static_cast<int32_t>(positions.gatherColumns.size());
}

// Entry k of a quantity holds the sum of the row's first k pixels, so columns a to b sum to entry
// b + 1 minus entry a. That needs one entry more than there are columns. gatherBand must have
// sized prefix_ and set prefixWidth_ to x1 - x0 beforehand.
void MozMapCells::prefixRow(const SurfacePlanes& p, int32_t y, int32_t x0, int32_t x1) {
    const int64_t at = p.index(x0, y);
    const uint16_t* coverage = p.coverage + at;
    const uint16_t* opacity = p.sourceOpacity + at;
    const int32_t n = x1 - x0;
    const size_t stride = prefixWidth_ + 1;
    uint32_t* opacitySums = prefix_.data();
    uint32_t* selected = opacitySums + stride;
    uint32_t* counted = selected + stride;
    uint32_t sum = 0, selectedCount = 0, colourCount = 0;
    opacitySums[0] = selected[0] = counted[0] = 0;
    colourMask_.resize(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        // A pixel counts for opacity where selected, for colour where also not transparent.
        const bool in = coverage[k] != 0;
        const bool coloured = in && opacity[k] != 0;
        sum += in ? opacity[k] : 0u;
        selectedCount += in;
        colourCount += coloured;
        opacitySums[k + 1] = sum;
        selected[k + 1] = selectedCount;
        counted[k + 1] = colourCount;
        colourMask_[static_cast<size_t>(k)] = coloured ? 0xFFFF : 0;
    }
    for (size_t c = 0; c < channels_; ++c) {
        const uint16_t* source = p.source[c] + at;
        uint32_t* sums = prefix_.data() + (kMozCounts + c) * stride;
        uint32_t s = 0;
        sums[0] = 0;
        for (int32_t k = 0; k < n; ++k) {
            s += source[k] & colourMask_[static_cast<size_t>(k)];
            sums[k + 1] = s;
        }
    }
}

void MozMapCells::gatherBand(const SurfacePlanes& p,
                             std::span<const std::array<int32_t, 2>> cells) {
    const size_t quantities = kMozCounts + channels_;
    sums_.assign(cells.size() * slots_ * quantities, 0);
    // One prefix row spans from the leftmost cell to the right edge of the rightmost, so all cells
    // on a row share it.
    int32_t left = cells[0][0], right = cells[0][0];
    for (const auto& cell : cells) {
        left = std::min(left, cell[0]);
        right = std::max(right, cell[0]);
    }
    prefixWidth_ = static_cast<size_t>(right + cellWidth_ - left);
    const size_t stride = prefixWidth_ + 1;
    prefix_.resize(quantities * stride);
    const auto height = static_cast<int32_t>(gatherRuns_.rows());
    int32_t top = cellRows_[0].y, bottom = cellRows_[0].y;
    for (const CellRow& row : cellRows_) {
        top = std::min(top, row.y);
        bottom = std::max(bottom, row.y + height);
    }
    for (int32_t y = top; y < bottom; ++y) {
        bool reached = false;
        for (const CellRow& row : cellRows_)
            reached = reached || (y >= row.y && y < row.y + height);
        // Rows between cell rows that no cell covers are skipped, saving their prefix sums.
        if (!reached) continue;
        prefixRow(p, y, left, right + cellWidth_);
        for (const CellRow& row : cellRows_) {
            if (y < row.y || y >= row.y + height) continue;
            const auto runs = gatherRuns_.row(static_cast<size_t>(y - row.y));
            for (size_t cell = row.first; cell < row.end; ++cell) {
                const auto base = static_cast<size_t>(cells[cell][0] - left);
                uint64_t* cellSums = sums_.data() + cell * slots_ * quantities;
                for (const MozRun& run : runs) {
                    // With left at 10, a cell at x 14 and a run 2 to 5, base is 4 and the entries
                    // are 6 and 10, a difference over four pixels.
                    const size_t from = base + static_cast<size_t>(run.first);
                    const size_t to = base + static_cast<size_t>(run.last) + 1;
                    uint64_t* s = cellSums + run.slot * quantities;
                    const uint32_t* column = prefix_.data();
                    // The subtraction is unsigned, so a wrap between the two entries cancels out:
                    // 0x10 minus 0xFFFFFFF0 gives 0x20.
                    for (size_t q = 0; q < quantities; ++q, column += stride)
                        s[q] += static_cast<uint32_t>(column[to] - column[from]);
                }
            }
        }
    }
    const size_t entries = cells.size() * slots_;
    colour_.resize(entries * channels_);
    opacity_.resize(entries);
    hasColour_.resize(entries);
    hasOpacity_.resize(entries);
    markerAverage_ = false;
    // s[0] is the opacity sum, s[1] the selected count and s[2] the colour count, in the order
    // prefixRow lays them out.
    for (size_t e = 0; e < entries; ++e) {
        const uint64_t* s = sums_.data() + e * quantities;
        hasOpacity_[e] = s[1] != 0;
        opacity_[e] = s[1] ? static_cast<uint16_t>(s[0] / s[1]) : 0;
        hasColour_[e] = s[2] != 0;
        markerAverage_ = markerAverage_ || (s[1] != 0 && opacity_[e] == kMozaicSeamMarker);
        for (size_t c = 0; c < channels_; ++c)
            colour_[e * channels_ + c] = s[2] ? static_cast<uint16_t>(s[kMozCounts + c] / s[2]) : 0;
    }
}

void MozMapCells::paintBand(const SurfacePlanes& p, std::span<const std::array<int32_t, 2>> cells,
                            int32_t seamChannel) {
    // gatherBand and the row extents below read the first cell and first row without checking.
    if (cells.empty() || slots_ == 0) return;
    channels_ = static_cast<size_t>(p.channels());
    cellRows_.clear();
    for (size_t i = 0; i < cells.size(); ++i) {
        // A row is compared with the previous cell's only, which is why cells of one origin row
        // must be consecutive.
        if (cellRows_.empty() || cellRows_.back().y != cells[i][1])
            cellRows_.push_back({cells[i][1], i, i});
        cellRows_.back().end = i + 1;
    }
    gatherBand(p, cells);

    // The paint runs have their own row count, so the extents are worked out again instead of
    // reusing those of gathering.
    const auto height = static_cast<int32_t>(paintRuns_.rows());
    int32_t top = cellRows_[0].y, bottom = cellRows_[0].y;
    for (const CellRow& row : cellRows_) {
        top = std::min(top, row.y);
        bottom = std::max(bottom, row.y + height);
    }
    // Channel 0 writes a row's opacity before the higher channels test it, so for them a marker
    // beside a run mostly means a gap, not a cell still to be painted.
    for (int32_t y = top; y < bottom; ++y)
        for (size_t ch = 0; ch < channels_; ++ch) {
            const bool seam = static_cast<int32_t>(ch) == seamChannel;
            uint16_t* dstRow = p.result[ch] + p.index(0, y);
            uint16_t* opacityRow = p.resultOpacity + p.index(0, y);
            for (const CellRow& row : cellRows_) {
                if (y < row.y || y >= row.y + height) continue;
                const auto runs = paintRuns_.row(static_cast<size_t>(y - row.y));
                for (size_t cell = row.first; cell < row.end; ++cell) {
                    uint16_t* dst = dstRow + cells[cell][0];
                    uint16_t* opacity = opacityRow + cells[cell][0];
                    for (const MozRun& run : runs) {
                        const size_t e = cell * slots_ + run.slot;
                        const int32_t length = run.last - run.first + 1;
                        // Within a run of one value the writes a pixel makes on its neighbours
                        // inside the run are overwritten by the same value; only the run's two
                        // outer neighbours and, on the seam channel, the markers under the run
                        // but its last pixel keep a change.
                        if (hasColour_[e]) {
                            // The sum is signed and clamped before narrowing: average 60000 with
                            // shade 30 gives 67680, stored as 65535, and average 3000 with shade
                            // -20 gives -2120, stored as 0.
                            const auto value = static_cast<uint16_t>(std::clamp<int32_t>(
                                colour_[e * channels_ + ch] + int32_t{run.shade} * 256, 0, 65535));
                            mozFill(dst + run.first, length, value);
                            // The neighbour tests read one column beyond both ends of the run, so
                            // the planes must be readable there. On this side the marker stays,
                            // and a later run covering the pixel simply overwrites the colour.
                            if (opacity[run.last + 1] == kMozaicSeamMarker)
                                dst[run.last + 1] = value;
                            if (opacity[run.first - 1] == kMozaicSeamMarker) {
                                dst[run.first - 1] = value;
                                // Replacing the marker stops further recolouring of this pixel, so
                                // it waits for the seam channel, when the lower channels have
                                // already used the marker.
                                if (seam && hasOpacity_[e]) opacity[run.first - 1] = opacity_[e];
                            }
                            // Channel 0 needs no such pass because the fill below replaces the
                            // run's whole opacity. Without a marker average the scan would find
                            // nothing and is skipped.
                            if (seam && ch != 0 && hasOpacity_[e] && markerAverage_)
                                for (int32_t k = run.first; k < run.last; ++k)
                                    if (opacity[k] == kMozaicSeamMarker) opacity[k] = opacity_[e];
                        }
                        // This stands outside the colour test, so a region whose selected pixels
                        // are all transparent still writes opacity 0 while its colour is left
                        // alone.
                        if (ch == 0 && hasOpacity_[e])
                            mozFill(opacity + run.first, length, opacity_[e]);
                    }
                }
            }
        }
}
