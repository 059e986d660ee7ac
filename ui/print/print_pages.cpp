/*
 * Runs a print job from start to end, one page per tile of the layout. For each page the loop lays
 * out the tile in device pixels, lets a hook draw the image strips, adds the decorations and then
 * asks whether to go on. A started job that completes its pages is closed with endDoc; a failure
 * or cancel inside the loop leads to abortDoc instead.
 */
#include "ui/print/print_pages.h"

#include <algorithm>

#include "platform/controls/mul_div.h"
#include "ui/print/page_decorations.h"

namespace {

using print_layout::Rect;

Rect movedBy(const Rect& r, int32_t dx, int32_t dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

QRect qRect(const Rect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

// One page: false when the user cancelled while its strips were drawn.
bool printOnePage(PrintPageDevice& device, const PageSetupData& record, int32_t tile,
                  const PrintPageHooks& hooks) {
    const platform::PrinterPage page = device.page();
    const print_layout::Size pageSize{page.width, page.height};
    const print_layout::Size dpi{page.dpiX, page.dpiY};
    const print_layout::Size offset{page.offsetX, page.offsetY};
    print_layout::PageLayout layout;
    // An empty sheet area leaves the page blank.
    if (!print_layout::layoutPrintPage(record, true, pageSize, dpi, offset, tile, layout))
        return true;
    // The layout counts from the paper's corner but the painter's origin is the printable corner,
    // so the offset is taken off: with an offset of 50, paper column 300 is painter column 250.
    const Rect image = movedBy(layout.image, -offset.width, -offset.height);
    const Rect clip = movedBy(layout.clip, -offset.width, -offset.height);
    const Rect source{0, 0, record.imageWidth, record.imageHeight};
    Rect visibleDest, visibleSource;
    // With no part of the image on this tile the page still counts as printed, without strips or
    // decorations.
    if (!print_layout::clipScaledRect(clip, image, source, visibleDest, visibleSource)) return true;
    QPainter& painter = device.painter();
    // Paired with the restore below, so the clip does not reach whatever is painted next.
    painter.save();
    painter.setClipRect(qRect(clip));
    int32_t lastSourceRow = -1;
    const bool finished =
        !hooks.drawStrips ||
        hooks.drawStrips(painter, clip, image, source, visibleDest, visibleSource, lastSourceRow);
    if (finished) {
        const PageDecorationArea area{dpi, pageSize, image, source, visibleDest, visibleSource};
        drawPageDecorations(painter, record, area);
    }
    painter.restore();
    return finished;
}

}  // namespace

int32_t printPageCount(const PageSetupData& record) {
    const print_layout::Size tiles = print_layout::tileCounts(record);
    return tiles.width * tiles.height;
}

bool paperMatchesPage(const PageSetupData& record, const platform::PrinterPage& page) {
    // Paper sizes are in 1/100 mm, 2540 to the inch: a width of 20320 at 600 dpi must be exactly
    // 4800 pixels.
    return page.width == platform::MulDiv(page.dpiX, record.paperWidth, 2540) &&
           page.height == platform::MulDiv(page.dpiY, record.paperHeight, 2540);
}

PrintPagesEnd printLayoutPages(PrintPageDevice& device, const PageSetupData& record,
                               const QString& jobName, int32_t firstPage, int32_t lastPage,
                               const PrintPageHooks& hooks) {
    if (!device.startDoc(jobName)) return PrintPagesEnd::kStartFailed;
    const int32_t count = printPageCount(record);
    // For a layout of 6 pages, a request for 8 to 2 becomes 6 to 2 and prints 6, 5, 4, 3, 2.
    const int32_t first = std::clamp(firstPage, 1, count);
    const int32_t last = std::clamp(lastPage, 1, count);
    const int32_t step = first <= last ? 1 : -1;
    PrintPagesEnd end = PrintPagesEnd::kDone;
    // The end test sits at the bottom, after the page is printed, so a range with first equal to
    // last prints one page, and the same test serves both directions.
    for (int32_t pageNumber = first;; pageNumber += step) {
        if (hooks.pageStarting) hooks.pageStarting(pageNumber);
        if (!device.startPage()) {
            end = PrintPagesEnd::kFailed;
            break;
        }
        // Page numbers start at 1, tiles at 0.
        const bool drawn = printOnePage(device, record, pageNumber - 1, hooks);
        // Called after a cancelled page too, so the device's page is closed before the abort. A
        // failure here is reported ahead of the cancel.
        if (!device.endPage()) {
            end = PrintPagesEnd::kFailed;
            break;
        }
        // Asked after the last page as well, so a cancel at that point still drops the whole job.
        if (!drawn || (hooks.keepGoing && !hooks.keepGoing())) {
            end = PrintPagesEnd::kCancelled;
            break;
        }
        if (pageNumber == last) break;
    }
    if (end == PrintPagesEnd::kDone) {
        if (!device.endDoc()) end = PrintPagesEnd::kFailed;
    } else {
        device.abortDoc();
    }
    return end;
}
