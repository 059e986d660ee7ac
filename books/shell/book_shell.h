#pragma once
// What the books reach of the windows they do not own: the main frame, the views and the pending
// new document. The program window implements these; until it is installed every call does
// nothing, and tests install fakes.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {
class FBitmapRoot;
namespace FStroke {
class Basis;
}
}  // namespace JQ
class DocImageState;

struct BookPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// One document view.
class BookView {
  public:
    virtual ~BookView() = default;
    virtual DocImageState* documentState() { return nullptr; }
    // The image tree shown: two views of one document show the same tree.
    virtual const JQ::FBitmap* shownTree() const { return nullptr; }
    // Redraws the document rectangle at once from the display cache within a tile budget.
    virtual void redrawFromCache(int32_t /*left*/, int32_t /*top*/, int32_t /*right*/,
                                 int32_t /*bottom*/, int32_t /*tileBudget*/) {}
    virtual void captureMouse() {}
    // One zoom step in or out, keeping the document point centred.
    virtual void zoomStep(bool /*in*/, float /*x*/, float /*y*/) {}
    virtual void zoomToRect(float /*left*/, float /*top*/, float /*right*/, float /*bottom*/) {}
    // The zoom as multiplier over divisor.
    virtual int32_t zoomMultiplier() const { return 1; }
    virtual int32_t zoomDivisor() const { return 1; }
    virtual void startTextAt(int32_t /*x*/, int32_t /*y*/) {}
    // Document point to screen point (zoom, scroll and the window's place).
    virtual BookPoint screenPointOf(float x, float y) const {
        return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    }
    // Takes the bitmap as a floating selection centred in the client area.
    virtual void dropFloat(std::unique_ptr<JQ::FBitmap> /*bitmap*/) {}
    virtual bool hasParentFrame() const { return false; }
    // Marks the path highlighted in the display cache and every other path not.
    virtual void highlightOnly(const void* /*path*/) {}
};

// What lies under a screen point.
enum class BookWindowKind { other, view, mainFrame, mdiClient };
struct BookWindowAt {
    BookWindowKind kind = BookWindowKind::other;
    BookView* view = nullptr;  // for kind view
};

class BookShell {
  public:
    virtual ~BookShell() = default;
    // The system wait cursor (true) or the standard arrow (false).
    virtual void showWaitCursor(bool /*wait*/) {}
    // Repaints the main frame's status bar at once, before a long command.
    virtual void repaintStatusBar() {}
    virtual void showProgress(int32_t /*total*/, int32_t /*done*/) {}
    // Stops the main frame's idle-compression timers.
    virtual void stopIdleTimers() {}
    virtual void releaseMouse() {}
    virtual int32_t screenWidth() const { return 1024; }
    virtual BookView* activeView() { return nullptr; }
    virtual BookWindowAt windowAt(BookPoint /*screen*/) { return {}; }
    virtual bool hasMdiClient() const { return false; }
    // Posts the MDI activation (546) of the view's frame to the MDI client.
    virtual void postMdiActivate(BookView& /*view*/) {}
    // The pending new document the active view creates on WM_USER+103.
    virtual void setPendingDocument(std::unique_ptr<JQ::FBitmapRoot> /*tree*/,
                                    int32_t /*resolution*/) {}
    // Posts a message to the active view.
    virtual void postToActiveView(uint32_t /*message*/) {}
    // Runs the text-attribute dialog on the record; true when confirmed.
    virtual bool editTextAttributes(void* /*record*/) { return false; }

    // The channel book: drops its cached thumbnail of the layer's mask row; refreshes the rows.
    virtual void dropMaskThumbnail(JQ::FBitmap& /*layer*/) {}
    virtual void refreshChannelRows(JQ::FBitmap& /*layer*/) {}
    // The layer book: refreshes its rows and repaints.
    virtual void refreshLayerBook() {}
    // The path book of the active document: takes the path at the index out (null when none) or
    // inserts one there.
    virtual JQ::FStroke::Basis* takePath(int32_t /*index*/) { return nullptr; }
    virtual void insertPath(int32_t /*index*/, JQ::FStroke::Basis* /*path*/) {}
};

// The message that makes the active view create the pending new document (WM_USER+103).
inline constexpr uint32_t kNewPendingDocumentMessage = 0x400 + 103;

// The installed shell, or one that does nothing.
BookShell& bookShell();
// Installs the shell (not owned); null restores the one that does nothing.
void setBookShell(BookShell* shell);
