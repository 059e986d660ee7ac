#pragma once
// Views of a vector path: each place that shows a path (the bitmap it renders into, a document
// view's feedback, the path panel) keeps one, registered with the path from construction to
// destruction. The path tells its views what changed; a view collects the changed area, keeps
// copies of the outline objects it draws, and passes invalidations to its owner.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/bitmap/geometry/frect_f.h"
#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

class WDC;

namespace FStroke {

// What a view draws on: polygons of the path and lists of outline objects.
class ViewTarget {
  public:
    virtual ~ViewTarget() = default;
    virtual void drawPolygon(const TmpPolygon& polygon, int32_t mode) = 0;
    virtual void drawOutlines(std::span<GStroke* const> objects, int32_t a, double scale,
                              int32_t b) = 0;
};

class View {
  public:
    using Objects = std::vector<std::unique_ptr<GStroke>>;

    // Registers with the path (once) and starts stale.
    View(Basis* path, uint8_t style);
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    virtual ~View();

    // Rebuilds, then hands out the changed area and clears it; margin (when given) receives
    // the room for the outline's handles when the area was valid, else stays invalid.
    virtual void takeDirtyBounds(FRectF& out, FRectF* margin);
    // The path's Bezier polygons, scaled and moved by offset, one call per polygon.
    virtual void drawPath(ViewTarget& target, TmpPoint offset, int32_t mode);
    // Rebuilds; when shown, draws clones of the outlines.
    virtual void drawOutlines(ViewTarget& target, int32_t a, int32_t b);
    virtual void drawPending(ViewTarget& target, int32_t a, int32_t b);
    // Draws the committed objects, then deletes them; returns how many were drawn.
    virtual int32_t flushCommitted(ViewTarget& target, int32_t a, int32_t b);
    virtual void setGeneration(int32_t n) { generation = n; }
    virtual void setShown(uint8_t flag) { shown = flag; }
    // One clone to pending and one to committed; returns the committed count.
    virtual int32_t addObject(const GStroke& object);
    // Clones of the pending objects join committed; pending is emptied.
    virtual void commit();
    // Grows the changed area by a valid rectangle.
    virtual void rectChanged(const FRectF& rect);
    // rectChanged with the unit's bounds; nothing for null.
    virtual void unitChanged(Unit* unit);
    virtual void setStale(int32_t n) { stale = n; }

    // When stale: refreshes the view's copies (its handles once the path code installed its
    // rebuild, else the path's outline objects); the changed area goes through rectChanged.
    void rebuild();

    // --- drawing through the device-context wrapper (the path code, engine/stroke/view) ---
    // Each chain's control polygon, scaled and moved by origin, as one Bezier poly-curve.
    void drawPath(WDC& dc, IntPoint origin, uint32_t colour);
    // Rebuilds; when handlesShown, draws clones of the handles' outlines.
    void drawHandles(WDC& dc, IntPoint origin, uint32_t colour);
    void drawShownOutlines(WDC& dc, IntPoint origin, uint32_t colour);
    // Draws the pending outlines, then deletes them; returns how many there were.
    int32_t drawPendingOutlines(WDC& dc, IntPoint origin, uint32_t colour);

    int32_t generation = 0;
    Basis* path = nullptr;  // not owned
    double scale = 1.0;
    uint8_t style = 0;
    uint8_t shown = 1;
    Objects committed;
    Objects pending;
    Objects outlines;  // the view's copies of the path's outline objects
    FRectF dirtyBounds;
    int32_t stale = 0;
    uint8_t handlesShown = 1;
    Array<Guide*> guides{0, 16};  // owned: the view's copy of the path's edit handles
};

// The path code's handle refresh for every view (installed by engine/stroke); it clears stale.
struct ViewServices {
    void (*rebuild)(View& view) = nullptr;
};
ViewServices& viewServices();

}  // namespace FStroke

// Integer pixels of a float rectangle: each corner truncated, the valid bit kept.
BoundRect pixelRectOf(const FRectF& r);

// The view of a node's attached path: changes of the path invalidate the node.
class FBitmap::StrokeViewTmp : public FStroke::View {
  public:
    StrokeViewTmp(FStroke::Basis* path, FBitmap* node);

    // Hands the rectangle to the views of the node and its dependents; the changed area stays.
    void rectChanged(const FRectF& rect) override;
    // For a Bezier unit: its text's bounds, or its polygons' bounds, join the changed area and
    // the node is invalidated there.
    void unitChanged(FStroke::Unit* unit) override;

    FBitmap* node = nullptr;  // not owned
};

}  // namespace JQ
