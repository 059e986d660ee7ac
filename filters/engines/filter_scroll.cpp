/*
 * Shifts a planar 16-bit region by an offset, writing one destination row at a time from a
 * separate set of source planes. setParams stores the limited offsets, the fill mode and the fill
 * colour that render reads. For each destination row render finds the source row that lands there,
 * shifts its channels, opacity and selection sideways with scrollShiftRow, and has combineRow
 * merge the shifted selection into the result. Rows with no source row are filled outright and
 * skip the combining.
 */
#include "filters/engines/filter_scroll.h"

#include <algorithm>
#include <vector>

// The top-bit correction makes up for dividing by 65536 instead of 65535: w = a = 65535 gives t1 =
// 65534, and the added 1 restores 65535.
uint16_t mixWeighted16(uint16_t w, uint16_t a, uint16_t b) {
    const uint32_t t1 = (uint32_t{w} * a) >> 16;
    const uint32_t t2 = (uint32_t{b} * (65535u - w)) >> 16;
    return static_cast<uint16_t>(t1 + (t1 >> 15) + t2 + (t2 >> 15));
}

void FilterScroll::setParams(int32_t dx, int32_t dy, int32_t mode, std::array<uint16_t, 4> colour) {
    scrollX_ = std::clamp(dx, -kScrollLimit, kScrollLimit);
    scrollY_ = std::clamp(dy, -kScrollLimit, kScrollLimit);
    fillMode_ = (mode >= kScrollTransparent && mode <= kScrollBackground) ? mode : 0;
    colour_ = colour;
}

namespace {

// to[x] = from[x - d] (|d| < w); the columns the shift uncovers wrap round or take fill.
void scrollShiftRow(const uint16_t* from, uint16_t* to, int32_t w, int32_t d, bool wrap,
                    uint16_t fill) {
    // With w = 10 and d = 3, from[0..6] lands in to[3..9] and from[7..9] wraps to to[0..2]. The
    // two rows must not overlap, as the copy would overwrite samples it has yet to read.
    if (d >= 0) {
        std::copy_n(from, w - d, to + d);
        if (wrap)
            std::copy_n(from + (w - d), d, to);
        else
            std::fill_n(to, d, fill);
    } else {
        const int32_t e = -d;
        std::copy_n(from + e, w - e, to);
        if (wrap)
            std::copy_n(from, e, to + (w - e));
        else
            std::fill_n(to + (w - e), e, fill);
    }
}

}  // namespace

void FilterScroll::combineRow(std::span<uint16_t* const> channels, uint16_t* opacity,
                              const uint16_t* mask, int32_t w) const {
    // Transparent and wrap modes leave the colours alone; coverage 0 clears the opacity and 0xFFFF
    // keeps it.
    if (fillMode_ < kScrollColour1) {
        for (int32_t x = 0; x < w; ++x) opacity[x] = opacity[x] & mask[x];
        return;
    }
    // colour_[3] is the fill opacity, so at most three channels have a fill colour of their own to
    // mix.
    const size_t colourChannels = std::min<size_t>(channels.size(), 3);
    for (int32_t x = 0; x < w; ++x) {
        const uint16_t m = mask[x];
        if (m != 0) {
            opacity[x] = mixWeighted16(m, opacity[x], colour_[3]);
            for (size_t k = 0; k < colourChannels; ++k)
                channels[k][x] = mixWeighted16(m, channels[k][x], colour_[k]);
        } else {
            // The fill is stored directly to stay exact: mixing at weight 0 would turn a fill of
            // 100 into 99.
            opacity[x] = colour_[3];
            for (size_t k = 0; k < colourChannels; ++k) channels[k][x] = colour_[k];
        }
    }
}

bool FilterScroll::render(const ScrollPlanes& source, const ScrollPlanes& destination) const {
    if (scrollX_ == 0 && scrollY_ == 0) return false;
    const int32_t w = source.width, h = source.height;
    if (w <= 0 || h <= 0) return false;
    const size_t c = source.channels.size();
    const bool wrap = fillMode_ == kScrollWrap;
    const bool filled = fillMode_ >= kScrollColour1;
    int32_t dx = scrollX_;
    // scrollShiftRow needs |d| < w, so with w = 100 an offset of -250 becomes -50.
    if (wrap) dx %= w;  // keeps the sign
    // Each row is shifted straight into the destination; the shifted selection row is scratch.
    std::vector<uint16_t> mask(static_cast<size_t>(w));
    // Without a mask everything counts as selected, but the row is still shifted so that uncovered
    // columns lose their full coverage.
    const std::vector<uint16_t> wholeSelection(source.mask ? 0 : static_cast<size_t>(w), 0xFFFF);
    std::vector<uint16_t*> rowChannels(c);
    auto at = [](const ScrollPlanes& p, uint16_t* plane, int32_t y) {
        return plane + static_cast<size_t>(y) * p.stride;
    };
    for (int32_t n = 0; n < h; ++n) {
        int32_t s = n - scrollY_;
        // The second modulo lifts negative remainders: with h = 100 and scrollY_ = 30, row 10
        // gives -20 and reads row 80.
        if (wrap) s = ((s % h) + h) % h;
        for (size_t k = 0; k < c; ++k) rowChannels[k] = at(destination, destination.channels[k], n);
        uint16_t* opacity = at(destination, destination.opacity, n);
        // Without wrapping, a sideways offset of w or more leaves nothing of the row, and this
        // test also keeps such offsets away from scrollShiftRow.
        const bool fromInside = wrap || (dx > -w && dx < w && s >= 0 && s < h);
        if (fromInside) {
            const uint16_t fillOpacity = filled ? colour_[3] : uint16_t{0};
            for (size_t k = 0; k < c; ++k)
                scrollShiftRow(at(source, source.channels[k], s), rowChannels[k], w, dx, wrap,
                               filled ? colour_[std::min<size_t>(k, 3)] : uint16_t{0});
            scrollShiftRow(at(source, source.opacity, s), opacity, w, dx, wrap, fillOpacity);
            scrollShiftRow(source.mask ? at(source, source.mask, s) : wholeSelection.data(),
                           mask.data(), w, dx, wrap, fillOpacity);
            combineRow(rowChannels, opacity, mask.data(), w);
        } else {
            // Rows that come wholly from outside: the fill colour, or transparent zeros.
            for (size_t k = 0; k < c; ++k)
                std::fill_n(rowChannels[k], w,
                            filled ? colour_[std::min<size_t>(k, 3)] : uint16_t{0});
            std::fill_n(opacity, w, filled ? colour_[3] : uint16_t{0});
        }
    }
    return true;
}
