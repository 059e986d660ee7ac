/*
 * Computes the panel's geometry from its arguments and the tables in the header, without touching
 * a window. A list of box ids becomes an order, and that order gives the box tops. The slide step
 * and the caption strip are independent of both.
 */
#include "ui/panel/window/panel_layout.h"

#include <algorithm>
#include <cmath>

std::optional<PanelBoxOrder> mapPanelBoxOrder(std::span<const int32_t> ids,
                                              const PanelBoxOrder& current) {
    if (ids.size() != 5) return std::nullopt;
    PanelBoxOrder order = current;
    std::array<bool, 4> seen{};
    for (size_t i = 0; i < 4; ++i) {
        // Only the first four ids are searched, so 834 or an unknown id yields 4 and is refused.
        // The ids 831, 830, 833, 832 give the order 3, 0, 1, 2.
        const auto* found = std::find(kPanelBoxIds.begin(), kPanelBoxIds.begin() + 4, ids[i]);
        const auto box = static_cast<size_t>(found - kPanelBoxIds.begin());
        if (box >= 4 || seen[box]) return std::nullopt;
        seen[box] = true;
        order[i] = static_cast<int32_t>(box);
    }
    if (ids[4] == kBooksInBar)
        order[4] = kBooksInBar;
    else if (ids[4] == kPanelBoxIds[4])
        order[4] = 4;
    return order;
}

std::array<int32_t, 4> stackedBoxTops(const PanelBoxOrder& order) {
    std::array<int32_t, 4> tops{};
    int32_t y = kPanelSlotTops[0];
    for (size_t i = 0; i < 4; ++i) {
        // Tops are stored by box, not by slot. Order 3, 0, 1, 2 puts box 3 at 18, box 0 at 235,
        // box 1 at 312 and box 2 at 427.
        const auto box = size_t(order[i]);
        tops[box] = y;
        y += kPanelBoxHeights[box] + 3;
    }
    return tops;
}

PanelSlideStep panelSlideStep(int32_t x, int32_t width, bool left, int32_t desktopRight,
                              int64_t elapsedMs) {
    // The cap keeps the narrowing to 32 bits in range after a long pause. Division drops the
    // remainder, so 1 ms moves nothing.
    const auto move = static_cast<int32_t>(std::min<int64_t>(elapsedMs / 2, 1 << 20));
    if (left) {
        // With x 0 and width 240, 100 ms gives x -50; 480 ms would leave nothing visible, so x
        // stops at -237.
        const int32_t right = x + width - move;
        if (right <= 3) return {3 - width, true};
        return {x - move, false};
    }
    const int32_t next = x + move;
    if (next >= desktopRight - 3) return {desktopRight - 3, true};
    return {next, false};
}

QImage captionStrip(int32_t width, const QColor& from, const QColor& to) {
    QImage strip(std::max(width, 1), kPanelCaptionHeight, QImage::Format_RGB32);
    // Keeps the divisor at 1 for a one-pixel strip, which then takes the first colour.
    const int32_t last = std::max(strip.width() - 1, 1);
    for (int32_t x = 0; x < strip.width(); ++x) {
        const double t = double(x) / last;
        const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
        const QRgb rgb = qRgb(mix(from.red(), to.red()), mix(from.green(), to.green()),
                              mix(from.blue(), to.blue()));
        for (int32_t y = 0; y < kPanelCaptionHeight; ++y) strip.setPixel(x, y, rgb);
    }
    return strip;
}
