#pragma once
// The page layout of printing and the print preview in printer pixels: the sheet area over the
// tiles, each tile's image and clip rectangles, the clipping of a scaled copy and the strips a
// page's image is drawn in.

#include <cstdint>
#include <vector>

#include "app/native/page_setup_data.h"
#include "app/print/page_geometry.h"

namespace print_layout {

using page_geometry::Point;
using page_geometry::Size;

// Right and bottom excluded.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// The tile counts a record asks for, kept to 1..999.
Size tileCounts(const PageSetupData& record);

// The sheet area over all tiles (one page with singlePage); false when a side is below 1.
bool pageSheetArea(const PageSetupData& record, bool singlePage, Size page, Size dpi, Size& area);
// Where the content of tile `index` (along both axes) ends and the next tile's begins.
Point tileContentEnd(const PageSetupData& record, bool singlePage, Size page, Size dpi,
                     Point index);

struct PageLayout {
    Rect image;  // where the whole image lies, relative to the paper corner
    Rect clip;   // what this page may print on
};

// One page's layout: tile mode for tile `tile` (numbered row by row), else the whole sheet area
// (the preview's whole display). False when the sheet area is empty.
bool layoutPrintPage(const PageSetupData& record, bool tileMode, Size page, Size dpi,
                     Size printingOffset, int32_t tile, PageLayout& layout);

// The visible part of a scaled copy of `source` onto `destination` within `clip` (kept within
// +-32767), and the part of the source that maps onto it. False when nothing is visible or an
// extent is negative.
bool clipScaledRect(Rect clip, Rect destination, Rect source, Rect& visibleDestination,
                    Rect& visibleSource);

// How many strips a visible source needs so that none holds over 8 MiB of 24-bit pixels.
int64_t stripCount(const Rect& visibleSource);

struct Strip {
    Rect clip;         // the strip, the clip region while it is drawn
    Rect destination;  // its visible destination
    Rect source;       // the source rows and columns drawn into it
};

// The strips of a page (or band) in order. `lastSourceRow` carries where the previous strip's
// source ended (-1 at a page's start), so that no source row is skipped between strips.
std::vector<Strip> planImageStrips(const Rect& clip, const Rect& image, const Rect& source,
                                   const Rect& visibleDestination, const Rect& visibleSource,
                                   int32_t& lastSourceRow);

}  // namespace print_layout
