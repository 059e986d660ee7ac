/*
 * Works out in whole pixels how a print preview is sized, scrolled, labelled and cut into drawing
 * bands. A caller gets the display size from the client area, then passes it with the unscaled
 * page size to setScaledSize, which picks a ratio, builds the page and lowers the ratio until the
 * scroll area fits. The functions keep no state between calls. Ratios stay as fractions and go
 * through one rounding helper, so a fitted page matches the display to the pixel.
 */
#include "ui/print/preview_zoom.h"

#include <algorithm>

namespace preview_zoom {

namespace {

constexpr int32_t kPageMargin = 19;
constexpr int32_t kPageCorner = 8;
constexpr int32_t kPageFar = 11;  // the frame and the shadow past the scaled page
constexpr int32_t kScrollMargin = 16;

// number * numerator / denominator rounded, in 64 bits, kept to 0..INT32_MAX.
int32_t scaleBy(int64_t number, int64_t numerator, int64_t denominator) {
    // Half the denominator is added before dividing, so halves round up: 5 * 1 / 2 becomes (5 + 1)
    // / 2 = 3. A denominator of zero or less gives 0 instead of a division fault, and negative
    // results are raised to 0.
    if (denominator <= 0) return 0;
    const int64_t product = number * numerator;
    const int64_t r = (product + denominator / 2) / denominator;
    return int32_t(std::clamp<int64_t>(r, 0, INT32_MAX));
}

int32_t atLeastOne(int32_t v) {
    return std::max<int32_t>(1, v);
}

// The fixed rows of the zoom list, 200 % down to 10 %.
constexpr Ratio kFixedRatios[] = {{2, 1}, {3, 2}, {1, 1}, {3, 4}, {1, 2}, {1, 4}, {1, 10}};

// Builds the page for one fixed ratio, with no check on the scroll limit; setScaledSize repeats it
// with smaller ratios. The page rectangle is 3 wider and higher than the scaled size, because it
// starts at 8 and ends at the size plus 11.
ScaledPage scaledOnce(int choice, Size display, Size unscaled, Ratio ratio) {
    ScaledPage p;
    p.ratio = ratio;
    p.scaled = {scaleBy(unscaled.width, ratio.numerator, ratio.denominator),
                scaleBy(unscaled.height, ratio.numerator, ratio.denominator)};
    p.page = {kPageCorner, kPageCorner, p.scaled.width + kPageFar, p.scaled.height + kPageFar};
    if (choice == kWholePage) {
        // The display area begins past the corner margin: moved from there, the page sits in the
        // middle of the client with its outline in view.
        const int32_t dx = (display.width - p.page.width()) / 2 - 1;
        const int32_t dy = (display.height - p.page.height()) / 2 - 1;
        p.page = {p.page.left + dx, p.page.top + dy, p.page.right + dx, p.page.bottom + dy};
        return p;
    }
    // This makes the scroll area the scaled size plus 19, the same margin displaySize takes off. A
    // page fitted to the width therefore fills exactly the client width that was left after the
    // scroll bar.
    p.scrollArea = {p.page.width() + kScrollMargin, p.page.height() + kScrollMargin};
    p.scrollPage = (choice == kPageWidth || choice == kPageHeight)
                       ? Size{p.page.width() + 8, p.page.height() + 8}
                       : display;
    return p;
}

}  // namespace

Size displaySize(Size client, int32_t verticalScrollBarWidth, bool lessScrollBar) {
    // A client 419 wide with a 17 pixel scroll bar gives 419 - 17 - 19 = 383. The height is not
    // reduced for a scroll bar.
    const int32_t width = client.width - (lessScrollBar ? verticalScrollBarWidth : 0);
    return {atLeastOne(width - kPageMargin), atLeastOne(client.height - kPageMargin)};
}

Ratio zoomedOutRatio(Size display, Size unscaled) {
    const int32_t w = atLeastOne(unscaled.width), h = atLeastOne(unscaled.height);
    // A 2000 x 1000 page in a 400 x 300 display would be 2000 * 300 / 1000 = 600 wide by the
    // height ratio. That is over 400, so 400/2000 is used and the page becomes 400 x 200.
    if (scaleBy(w, display.height, h) > display.width) return {display.width, w};
    return {display.height, h};
}

Ratio choiceRatio(int choice, Size display, Size unscaled) {
    // Rows 0 to 6 index the fixed table, so its length must stay equal to kPageWidth. Numbers
    // outside the list end at the zoomed-out ratio below.
    if (choice >= 0 && choice < kPageWidth) return kFixedRatios[choice];
    if (choice == kPageWidth) return {display.width, atLeastOne(unscaled.width)};
    if (choice == kPageHeight) return {display.height, atLeastOne(unscaled.height)};
    return zoomedOutRatio(display, unscaled);
}

// The denominator stays fixed and the numerator falls until the larger scroll side is at most
// 32767. A 20000 x 10000 page at 2/1 needs 40019; 2 * 32767 / 40019 rounds back to 2, so the
// numerator is forced to 1 and the side becomes 20019. The whole-page view has no scroll area and
// returns before the loop.
ScaledPage setScaledSize(int choice, Size display, Size unscaled) {
    Ratio ratio = choiceRatio(choice, display, unscaled);
    ScaledPage p = scaledOnce(choice, display, unscaled, ratio);
    if (choice == kWholePage) return p;
    bool reduced = false;
    for (;;) {
        const int32_t larger = std::max(p.scrollArea.width, p.scrollArea.height);
        // A numerator of zero or less cannot be lowered usefully, so it ends the loop as well.
        if (larger <= kLargestScrollExtent || ratio.numerator <= 0) break;
        int32_t next = scaleBy(ratio.numerator, kLargestScrollExtent, larger);
        // Rounding may keep a small numerator where it was; it must fall for the loop to end.
        if (next >= ratio.numerator) next = ratio.numerator - 1;
        ratio.numerator = next;
        reduced = true;
        p = scaledOnce(choice, display, unscaled, ratio);
    }
    p.reduced = reduced;
    return p;
}

int32_t ratioPercent(Ratio ratio) {
    return scaleBy(100, ratio.numerator, atLeastOne(ratio.denominator));
}

QString reducedZoomMessage(Ratio ratio) {
    return QStringLiteral("表示ｻｲｽﾞが大きため\n倍率[ %1% ]で表示します").arg(ratioPercent(ratio));
}

QString pageNumberText(int32_t tile, Size tiles, bool singlePage) {
    // Widened before multiplying, so two large tile counts do not overflow 32 bits.
    const int64_t count = int64_t(tiles.width) * tiles.height;
    if (count <= 1) return QStringLiteral("%1ﾍﾟｰｼﾞ").arg(tile + 1);
    if (singlePage)
        return QStringLiteral("横[%1] × 縦[%2] : %3ﾍﾟｰｼﾞ目 / %4ﾍﾟｰｼﾞ中")
            .arg(tiles.width)
            .arg(tiles.height)
            .arg(tile + 1)
            .arg(count);
    return QStringLiteral("横[%1] × 縦[%2] : 全体表示").arg(tiles.width).arg(tiles.height);
}

// Cuts the visible destination into a grid, trims each cell to the clip and asks clipScaledRect
// for the matching source part. An empty visible rectangle gives no bands, which also keeps the
// scale factors below from dividing by zero.
std::vector<Band> previewImageBands(const Rect& clip, const Rect& image, const Rect& source,
                                    const Rect& visibleDestination, const Rect& visibleSource) {
    std::vector<Band> bands;
    const Rect& vd = visibleDestination;
    const Rect& vs = visibleSource;
    if (vd.width() <= 0 || vd.height() <= 0 || vs.width() <= 0 || vs.height() <= 0) return bands;
    const int32_t kx = scaleBy(1, vd.width(), vs.width());
    const int32_t ky = scaleBy(1, vd.height(), vs.height());
    int32_t rows = kx < 9 ? 1 : atLeastOne(scaleBy(1, kx, 8));
    // Tall sources get more rows so that one band covers less than about 1024 source rows: a
    // height of 3000 gives at least 3000 / 1024 + 1 = 3.
    rows = std::max(rows, vs.height() / 1024 + 1);
    int32_t columns = ky < 9 ? 1 : atLeastOne(scaleBy(1, ky, 8));
    columns = std::max(columns, vs.width() / 1024 + 1);
    const int32_t bandHeight = atLeastOne(vd.height() / rows);
    const int32_t bandWidth = atLeastOne(vd.width() / columns);

    int32_t previousRowEnd = -1;  // the source row the previous band row ended at
    for (int32_t top = vd.top; top < vd.bottom; top += bandHeight) {
        // The last band takes what the division left over.
        const int32_t bottom = vd.bottom - top < 2 * bandHeight ? vd.bottom : top + bandHeight;
        int32_t previousColumnEnd = -1;
        int32_t rowEnd = previousRowEnd;
        for (int32_t left = vd.left; left < vd.right; left += bandWidth) {
            const int32_t right = vd.right - left < 2 * bandWidth ? vd.right : left + bandWidth;
            const Rect band{std::max(left, clip.left), std::max(top, clip.top),
                            std::min(right, clip.right), std::min(bottom, clip.bottom)};
            if (band.width() > 0 && band.height() > 0) {
                Band b;
                if (print_layout::clipScaledRect(band, image, source, b.destination, b.source)) {
                    // Rounding can make this band's source start after the last one ended. Its
                    // start is pulled back to close the gap, while the destination stays as it
                    // was; -1 means there is no earlier band to join.
                    if (previousColumnEnd >= 0 && b.source.left > previousColumnEnd)
                        b.source.left = previousColumnEnd;
                    if (previousRowEnd >= 0 && b.source.top > previousRowEnd)
                        b.source.top = previousRowEnd;
                    previousColumnEnd = b.source.right;
                    rowEnd = std::max(rowEnd, b.source.bottom);
                    bands.push_back(b);
                }
            }
            if (right == vd.right) break;
        }
        // Stored after the whole row, so every column is compared with the row above and not with
        // its left neighbour.
        previousRowEnd = rowEnd;
        // Needed because the last band may be higher than the step: in the 3, 3, 4 case the loop
        // would go on at 9 and draw the last row again.
        if (bottom == vd.bottom) break;
    }
    return bands;
}

}  // namespace preview_zoom
