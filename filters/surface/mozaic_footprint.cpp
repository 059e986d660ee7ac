/*
 * Averages the selected pixels under a footprint and paints the averages back as flat spans. The
 * calls have a fixed order: reset sets the channel count, gather appends one cell per call, and
 * painting finds a cell's averages by its place in that sequence. Gathering reads the source
 * planes and painting writes the result planes, so a whole band can be summed before its first
 * cell is painted.
 */
#include "filters/surface/mozaic_footprint.h"

#include <algorithm>

#include "filters/surface/mozaic_fill.h"

void MozFootprintAverages::reset(int32_t channels) {
    channels_ = static_cast<size_t>(std::max(channels, 0));
    colour_.clear();
    opacity_.clear();
    hasColour_.clear();
    hasOpacity_.clear();
    colourSums_.assign(channels_, 0);
}

// Two selected pixels of opacity 0 and 1000 give opacity 500 and the colour of the second alone;
// divisions truncate. A count of 0 still appends a 0 and a cleared flag, which keeps the arrays in
// step with the cell number.
void MozFootprintAverages::gather(const SurfacePlanes& p, const MozFootprint& f, int32_t x0,
                                  int32_t y0) {
    std::fill(colourSums_.begin(), colourSums_.end(), 0);
    uint64_t opacitySum = 0, selected = 0, counted = 0;
    for (const MozSpan& s : f.spans) {
        // An empty span would give n of 0 or less, and a negative n becomes a huge size in the
        // resize below.
        if (s.x1 < s.x0) continue;
        const int64_t at = p.index(x0 + s.x0, y0 + s.y);
        const uint16_t* coverage = p.coverage + at;
        const uint16_t* opacity = p.sourceOpacity + at;
        const int32_t n = s.x1 - s.x0 + 1;
        colourMask_.resize(static_cast<size_t>(n));
        uint64_t spanCounted = 0;
        for (int32_t k = 0; k < n; ++k) {
            // A pixel counts for opacity where selected, for colour where also not transparent.
            const bool in = coverage[k] != 0;
            const bool coloured = in && opacity[k] != 0;
            opacitySum += in ? opacity[k] : 0u;
            selected += in;
            spanCounted += coloured;
            colourMask_[static_cast<size_t>(k)] = coloured ? 0xFFFF : 0;
        }
        counted += spanCounted;
        if (spanCounted == 0) continue;
        for (size_t c = 0; c < channels_; ++c) {
            const uint16_t* source = p.source[c] + at;
            uint64_t sum = 0;
            for (int32_t k = 0; k < n; ++k) sum += source[k] & colourMask_[static_cast<size_t>(k)];
            colourSums_[c] += sum;
        }
    }
    hasColour_.push_back(counted != 0);
    hasOpacity_.push_back(selected != 0);
    opacity_.push_back(selected ? static_cast<uint16_t>(opacitySum / selected) : 0);
    for (size_t c = 0; c < channels_; ++c)
        colour_.push_back(counted ? static_cast<uint16_t>(colourSums_[c] / counted) : 0);
}

namespace {

// Fills x0..x1 of a row with v, the halved ends with the mean of their old value and v.
void mozPaintSpan(uint16_t* row, const MozSpan& s, uint8_t halves, uint16_t v) {
    // Both ends are read before the fill overwrites them. A one-pixel span with both flags is
    // therefore halved once: old 100 and v 200 give 150 twice over.
    const uint16_t oldFirst = row[s.x0], oldLast = row[s.x1];
    mozFill(row + s.x0, s.x1 - s.x0 + 1, v);
    if (halves & MozFootprint::kHalfFirst)
        row[s.x0] = static_cast<uint16_t>((uint32_t{oldFirst} + v) >> 1);
    if (halves & MozFootprint::kHalfLast)
        row[s.x1] = static_cast<uint16_t>((uint32_t{oldLast} + v) >> 1);
}

}  // namespace

void mozPaintFootprint(const SurfacePlanes& p, const MozFootprint& f, int32_t x0, int32_t y0,
                       int32_t channel, const MozFootprintAverages& averages, size_t cell,
                       uint16_t testOpacity) {
    const auto ch = static_cast<size_t>(channel);
    const bool colour = averages.hasColour(cell);
    const bool opacity = channel == 0 && averages.hasOpacity(cell);
    const uint16_t value = colour ? averages.colour(cell, ch) : 0;
    // As a mask, 0xFF keeps the span's half flags for colour and 0 drops them; opacity uses the
    // flags unmasked.
    const uint8_t colourHalves = testOpacity != 0 ? 0xFF : 0;
    for (size_t i = 0; i < f.spans.size(); ++i) {
        const MozSpan& s = f.spans[i];
        if (s.x1 < s.x0) continue;
        // s.x0 is left out of the index because mozPaintSpan adds it.
        const int64_t at = p.index(x0, y0 + s.y);
        if (colour) mozPaintSpan(p.result[ch] + at, s, f.halves[i] & colourHalves, value);
        if (opacity) mozPaintSpan(p.resultOpacity + at, s, f.halves[i], averages.opacity(cell));
    }
}
