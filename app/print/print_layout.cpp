/*
 * Turns a page setup record into printer-pixel rectangles and cuts the drawing of a large image
 * into strips. layoutPrintPage computes the sheet area over the tiles, places the image on it,
 * then shifts image and clip to the wanted tile. clipScaledRect cuts a scaled copy to a clip and
 * finds the source part that belongs to it. planImageStrips reuses it band by band within the
 * visible destination, with the caller holding the last source row between calls.
 */
#include "app/print/print_layout.h"

#include <algorithm>
#include <limits>

#include "platform/controls/mul_div.h"

namespace print_layout {

namespace {

constexpr int32_t kHundredthsMmPerInch = 2540;
constexpr int32_t kCoordinateLimit = 32767;
constexpr int64_t kStripBytes = 8 * 1024 * 1024;

// Lengths are in hundredths of a millimetre: 1000 (10 mm) at 300 dpi is 300 * 1000 / 2540, about
// 118 pixels. Callers pass the resolution of the axis they convert, as the two may differ.
int32_t toPixels(int32_t dpi, int32_t length) {
    return platform::MulDiv(dpi, length, kHundredthsMmPerInch);
}

// Sums are formed in 64 bits and pinned here, so an extreme coordinate stops at the int32 limit
// instead of wrapping to the other side.
int32_t saturate(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

Size tileMargins(const PageSetupData& record, Size dpi) {
    return {toPixels(dpi.width, record.tileMarginAcross),
            toPixels(dpi.height, record.tileMarginDown)};
}

Rect offsetRect(Rect r, int64_t dx, int64_t dy) {
    return {saturate(r.left + dx), saturate(r.top + dy), saturate(r.right + dx),
            saturate(r.bottom + dy)};
}

// The image's top-left corner on the sheet area: the preset's place with the printing offset as
// the unprintable margin; centring halves each extent by itself.
Point placeImage(const PageSetupData& record, Size area, Size offset, Size printed, Size dpi) {
    Point place{toPixels(dpi.width, record.left), toPixels(dpi.height, record.top)};
    // Negative when the printed image is larger than the area; the image then starts before the
    // paper corner and the clip cuts it.
    const int32_t right = saturate(int64_t(area.width) - offset.width - printed.width);
    const int32_t bottom = saturate(int64_t(area.height) - offset.height - printed.height);
    // Halving each extent first matters for odd sizes: area 100 and image 51 give 50 - 25 = 25,
    // where halving the difference would give 24.
    const int32_t centreX = area.width / 2 - printed.width / 2;
    const int32_t centreY = area.height / 2 - printed.height / 2;
    switch (record.positionPreset) {
        case page_geometry::kTopLeft:
            return {offset.width, offset.height};
        case page_geometry::kTopRight:
            return {right, offset.height};
        case page_geometry::kBottomLeft:
            return {offset.width, bottom};
        case page_geometry::kBottomRight:
            return {right, bottom};
        case page_geometry::kCentredVertically:
            return {place.left, centreY};
        case page_geometry::kCentredHorizontally:
            return {centreX, place.top};
        case page_geometry::kPaperCentre:
            return {centreX, centreY};
        default:
            return place;
    }
}

}  // namespace

// A count of 0 or less becomes 1, which also keeps the division by tiles.width in layoutPrintPage
// valid.
Size tileCounts(const PageSetupData& record) {
    return {std::clamp(record.tilesAcross, 1, 999), std::clamp(record.tilesDown, 1, 999)};
}

bool pageSheetArea(const PageSetupData& record, bool singlePage, Size page, Size dpi, Size& area) {
    // The area is written even when the result is false.
    area = singlePage
               ? page
               : page_geometry::sheetArea(page, tileCounts(record).width, tileCounts(record).height,
                                          tileMargins(record, dpi));
    return area.width >= 1 && area.height >= 1;
}

Point tileContentEnd(const PageSetupData& record, bool singlePage, Size page, Size dpi,
                     Point index) {
    // A single page has no tile margins, so the content ends at the page edge whatever the index.
    if (singlePage) return {page.width, page.height};
    const Size margin = tileMargins(record, dpi);
    return {page_geometry::tileContentEnd(index.left, page.width, margin.width),
            page_geometry::tileContentEnd(index.top, page.height, margin.height)};
}

bool layoutPrintPage(const PageSetupData& record, bool tileMode, Size page, Size dpi,
                     Size printingOffset, int32_t tile, PageLayout& layout) {
    Size area;
    // The layout is left untouched on this return.
    if (!pageSheetArea(record, false, page, dpi, area)) return false;
    const page_geometry::Image image{record.imageWidth, record.imageHeight, record.imageResolution};
    const Size printed =
        page_geometry::printedSize(record.fitType, image, area, printingOffset, dpi,
                                   {record.printedWidth, record.printedHeight});
    const Point place = placeImage(record, area, printingOffset, printed, dpi);
    layout.image = {place.left, place.top, saturate(int64_t(place.left) + printed.width),
                    saturate(int64_t(place.top) + printed.height)};
    // Without tiles the clip spans the whole sheet area less the printing offset, and starts no
    // earlier than the image itself.
    if (!tileMode) {
        layout.clip = {std::max(layout.image.left, printingOffset.width),
                       std::max(layout.image.top, printingOffset.height),
                       area.width - printingOffset.width, area.height - printingOffset.height};
        return true;
    }
    const Size tiles = tileCounts(record);
    const Size margin = tileMargins(record, dpi);
    // Tiles are numbered row by row: with 3 across, tile 4 is column 1, row 1.
    const int32_t column = tile % tiles.width;
    const int32_t row = tile / tiles.width;
    // Neighbouring tiles advance by the page less two margins. With a 2400 pixel page and a margin
    // of 100, column 1 shifts the image by -2200, so the point at 2300, where column 0 stops,
    // lands at 100, where column 1 starts.
    layout.image =
        offsetRect(layout.image, int64_t(column) * (2 * int64_t(margin.width) - page.width),
                   int64_t(row) * (2 * int64_t(margin.height) - page.height));
    // Inner edges stop at the tile margin, outer edges of the sheet at the printing offset, so
    // adjoining tiles meet without a gap or overlap.
    layout.clip.left =
        column > 0 ? margin.width : std::max(layout.image.left, printingOffset.width);
    layout.clip.top = row > 0 ? margin.height : std::max(layout.image.top, printingOffset.height);
    layout.clip.right =
        page.width - (column == tiles.width - 1 ? printingOffset.width : margin.width);
    layout.clip.bottom =
        page.height - (row == tiles.height - 1 ? printingOffset.height : margin.height);
    return true;
}

bool clipScaledRect(Rect clip, Rect destination, Rect source, Rect& visibleDestination,
                    Rect& visibleSource) {
    Rect& d = visibleDestination;
    Rect& s = visibleSource;
    // The outputs start as the full rectangles and hold these when one of the next two checks
    // returns false.
    d = destination;
    s = source;
    if (d.width() < 0 || d.height() < 0 || s.width() < 0 || s.height() < 0) return false;
    auto limit = [](int32_t v) { return std::clamp(v, -kCoordinateLimit, kCoordinateLimit); };
    clip = {limit(clip.left), limit(clip.top), limit(clip.right), limit(clip.bottom)};
    // Right and bottom are excluded, so a destination that merely touches the clip is not visible.
    if (d.right <= clip.left || d.left >= clip.right || d.bottom <= clip.top ||
        d.top >= clip.bottom)
        return false;
    // Each side outside the clip moves onto it, and the source's side with it by the moved
    // distance scaled with the extents as they stand after the sides moved before: left, top,
    // right, bottom. Rounded to nearest, half away from zero.
    auto scaled = [](int32_t sourceExtent, int64_t moved, int32_t destinationExtent) {
        if (destinationExtent <= 0) return int64_t(0);
        const int64_t product = int64_t(sourceExtent) * moved;
        return (product + destinationExtent / 2) / destinationExtent;
    };
    // Destination 0..200, source 0..100 and clip 50..150: the left side moves 50 and the source
    // 100 * 50 / 200 = 25. The right side then uses the shrunken extents, 75 * 50 / 150 = 25,
    // giving source 25..75. Each source side must therefore be moved before its destination side,
    // whose old width the scaling needs.
    if (d.left < clip.left) {
        s.left = saturate(s.left + scaled(s.width(), int64_t(clip.left) - d.left, d.width()));
        d.left = clip.left;
    }
    if (d.top < clip.top) {
        s.top = saturate(s.top + scaled(s.height(), int64_t(clip.top) - d.top, d.height()));
        d.top = clip.top;
    }
    if (d.right > clip.right) {
        s.right = saturate(s.right - scaled(s.width(), int64_t(d.right) - clip.right, d.width()));
        d.right = clip.right;
    }
    if (d.bottom > clip.bottom) {
        s.bottom =
            saturate(s.bottom - scaled(s.height(), int64_t(d.bottom) - clip.bottom, d.height()));
        d.bottom = clip.bottom;
    }
    // A part squeezed to nothing keeps one unit, inside its bounds.
    auto widen = [](int32_t& low, int32_t& high, int32_t boundLow, int32_t boundHigh) {
        if (high != low) return;
        if (high + 1 <= boundHigh)
            ++high;
        else if (low - 1 >= boundLow)
            --low;
    };
    widen(d.left, d.right, clip.left, clip.right);
    widen(d.top, d.bottom, clip.top, clip.bottom);
    // Strong enlargement can round the source away: source 0..2 on destination 0..200 with clip
    // 10..20 ends as 0..0 and is widened to 0..1. An empty source has no room to grow and stays
    // empty.
    widen(s.left, s.right, source.left, source.right);
    widen(s.top, s.bottom, source.top, source.bottom);
    return true;
}

// Counts 3 bytes per pixel and rounds up: 4000 x 3000 is 36,000,000 bytes, a little over 4 strips,
// so 5. An empty source gives 0.
int64_t stripCount(const Rect& visibleSource) {
    const int64_t bytes =
        int64_t(std::max(visibleSource.width(), 0)) * std::max(visibleSource.height(), 0) * 3;
    return bytes / kStripBytes + (bytes % kStripBytes != 0 ? 1 : 0);
}

std::vector<Strip> planImageStrips(const Rect& clip, const Rect& image, const Rect& source,
                                   const Rect& visibleDestination, const Rect& visibleSource,
                                   int32_t& lastSourceRow) {
    std::vector<Strip> strips;
    const int64_t count = stripCount(visibleSource);
    if (count == 0) return strips;
    // The division rounds down, so a remainder adds a strip: 1003 rows for 5 strips gives a height
    // of 200 and a sixth strip of 3 rows. The minimum of 1 keeps the loop advancing when there are
    // more strips than rows.
    const int32_t height = std::max<int32_t>(1, int32_t(visibleDestination.height() / count));
    for (int64_t y = visibleDestination.top; y < visibleDestination.bottom; y += height) {
        const Rect band{clip.left, int32_t(y), clip.right,
                        int32_t(std::min<int64_t>(y + height, visibleDestination.bottom))};
        if (band.bottom <= clip.top || band.top >= clip.bottom) continue;
        Strip strip{band, {}, {}};
        // Each band is clipped against the whole image and source, not the visible parts, so the
        // scale stays the same in all strips.
        if (!clipScaledRect(band, image, source, strip.destination, strip.source)) continue;
        // Rounding may start a strip below the end of the one before; its top is then pulled back
        // to that row. An overlap is left as it is.
        if (lastSourceRow >= 0 && strip.source.top > lastSourceRow)
            strip.source.top = lastSourceRow;
        lastSourceRow = strip.source.bottom;
        strips.push_back(strip);
    }
    return strips;
}

}  // namespace print_layout
