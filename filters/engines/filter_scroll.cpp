#include "filters/engines/filter_scroll.h"

#include <algorithm>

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

void FilterScroll::shiftRow(std::vector<std::vector<uint16_t>>& channels,
                            std::vector<uint16_t>& opacity, std::vector<uint16_t>& mask,
                            int32_t d) const {
    const auto w = static_cast<int32_t>(opacity.size());
    const bool filled = fillMode_ >= kScrollColour1;
    auto shift = [&](std::vector<uint16_t>& row, uint16_t fill) {
        if (d == 0) return;
        std::vector<uint16_t> moved(row.size());
        for (int32_t x = 0; x < w; ++x) {
            const int32_t from = x - d;
            if (from >= 0 && from < w)
                moved[x] = row[from];
            else if (fillMode_ == kScrollWrap)
                moved[x] = row[((from % w) + w) % w];
            else
                moved[x] = fillMode_ == kScrollTransparent ? 0 : fill;
        }
        row.swap(moved);
    };
    for (size_t k = 0; k < channels.size(); ++k)
        shift(channels[k], colour_[std::min<size_t>(k, 3)]);
    shift(opacity, colour_[3]);
    shift(mask, colour_[3]);
    for (int32_t x = 0; x < w; ++x) {
        if (!filled) {
            opacity[x] = opacity[x] & mask[x];
            continue;
        }
        const uint16_t m = mask[x];
        const size_t colourChannels = std::min<size_t>(channels.size(), 3);
        if (m != 0) {
            opacity[x] = mixWeighted16(m, opacity[x], colour_[3]);
            for (size_t k = 0; k < colourChannels; ++k)
                channels[k][x] = mixWeighted16(m, channels[k][x], colour_[k]);
        } else {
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
    int32_t dx = scrollX_;
    if (fillMode_ == kScrollWrap) dx %= w;  // keeps the sign
    std::vector<std::vector<uint16_t>> channels(c, std::vector<uint16_t>(w));
    std::vector<uint16_t> opacity(w), mask(w);
    auto at = [](const ScrollPlanes& p, uint16_t* plane, int32_t y) {
        return plane + static_cast<size_t>(y) * p.stride;
    };
    for (int32_t n = 0; n < h; ++n) {
        int32_t s = n - scrollY_;
        if (fillMode_ == kScrollWrap) s = ((s % h) + h) % h;
        const bool fromInside = fillMode_ == kScrollWrap || (dx > -w && dx < w && s >= 0 && s < h);
        if (fromInside) {
            for (size_t k = 0; k < c; ++k)
                std::copy_n(at(source, source.channels[k], s), w, channels[k].begin());
            std::copy_n(at(source, source.opacity, s), w, opacity.begin());
            if (source.mask)
                std::copy_n(at(source, source.mask, s), w, mask.begin());
            else
                std::fill(mask.begin(), mask.end(), uint16_t{0xFFFF});
            shiftRow(channels, opacity, mask, dx);
        } else {
            // Rows that come wholly from outside: the fill colour, or transparent zeros.
            const bool filled = fillMode_ >= kScrollColour1;
            for (size_t k = 0; k < c; ++k)
                std::fill(channels[k].begin(), channels[k].end(),
                          filled ? colour_[std::min<size_t>(k, 3)] : uint16_t{0});
            std::fill(opacity.begin(), opacity.end(), filled ? colour_[3] : uint16_t{0});
        }
        for (size_t k = 0; k < c; ++k)
            std::copy(channels[k].begin(), channels[k].end(),
                      at(destination, destination.channels[k], n));
        std::copy(opacity.begin(), opacity.end(), at(destination, destination.opacity, n));
    }
    return true;
}
