#pragma once
// The print preview's arithmetic in screen pixels: the display size, the zoom ratios of the zoom
// list, the scaled page with its scroll area (kept within 16-bit scroll coordinates), the
// status-bar text and the bands the image is drawn in.

#include <QString>
#include <cstdint>
#include <vector>

#include "app/print/print_layout.h"

namespace preview_zoom {

using print_layout::Rect;
using print_layout::Size;

// Rows of the zoom list; kWholePage is the zoomed-out view.
inline constexpr int kZoomChoices = 10;
enum ZoomChoice : int { kPageWidth = 7, kPageHeight = 8, kWholePage = 9 };
inline constexpr int32_t kLargestScrollExtent = 32767;

struct Ratio {
    int32_t numerator = 1;
    int32_t denominator = 1;
    bool operator==(const Ratio&) const = default;
};

// The client size less the scroll bar the zoom needs, less the page's margin (at least 1).
Size displaySize(Size client, int32_t verticalScrollBarWidth, bool lessScrollBar);

// The zoomed-out ratio: the height ratio unless the width it gives overflows the display. A zero
// unscaled extent counts as 1, never a divisor.
Ratio zoomedOutRatio(Size display, Size unscaled);

// The ratio of a zoom-list row.
Ratio choiceRatio(int choice, Size display, Size unscaled);

struct ScaledPage {
    Ratio ratio;
    Size scaled;           // the unscaled size times the ratio
    Rect page;             // the page rectangle, shadow included
    Size scrollArea;       // empty when the page is centred without scrolling
    Size scrollPage;       // the scroll bars' page step
    bool reduced = false;  // the ratio was lowered to keep the scroll area within 32767
};

// The page for a zoom choice; centred in the display for the whole-page choice.
ScaledPage setScaledSize(int choice, Size display, Size unscaled);

// The percentage the reduced-zoom message shows.
int32_t ratioPercent(Ratio ratio);
QString reducedZoomMessage(Ratio ratio);

// The status-bar text for the tile shown (from 0).
QString pageNumberText(int32_t tile, Size tiles, bool singlePage);

struct Band {
    Rect destination;
    Rect source;
};

// The bands the visible image is drawn in, row by row and left to right, each band's source
// starting no later than where the previous one ended, so no source row or column is skipped.
std::vector<Band> previewImageBands(const Rect& clip, const Rect& image, const Rect& source,
                                    const Rect& visibleDestination, const Rect& visibleSource);

}  // namespace preview_zoom
