// Events, views and invalidation of bitmap nodes, and the per-tile opacity classes that let the
// invalidation skip tiles where a node shows nothing.
#include <algorithm>

#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/node/fb_stat.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/planes/bitmap_cache.h"

namespace JQ {

namespace {

// What changed in a node: a rectangle, one pixel or everything. Invalidation and the broadcast
// to dependents take the same path for each; only the views' operation differs.
class Change {
  public:
    static Change ofRect(const BoundRect& r) { return {Area::rect, r, {}}; }
    static Change ofPoint(IntPoint p) { return {Area::point, {}, p}; }
    static Change ofAll() { return {Area::all, {}, {}}; }

    // The same change in the parent's coordinates; an invalid rectangle becomes the pixel at
    // the offset.
    Change movedBy(IntPoint offset) const {
        Change c = *this;
        if (area_ == Area::rect) rect_.offsetCopy(c.rect_, offset);
        c.point_ = {point_.x + offset.x, point_.y + offset.y};
        return c;
    }
    // Pixels of the node changed.
    void mark(FBitmap::Cache& view, bool flag) const { tell(view, pixelMarks, flag); }
    // A plane shown over the node changed.
    void markPlane(FBitmap::Cache& view, bool flag) const { tell(view, planeMarks, flag); }

  private:
    enum class Area { rect, point, all };
    // One family of a view's marking operations.
    struct Marks {
        void (FBitmap::Cache::*rect)(const BoundRect&, bool);
        void (FBitmap::Cache::*point)(IntPoint, bool);
        void (FBitmap::Cache::*all)(bool);
    };
    static constexpr Marks pixelMarks{&FBitmap::Cache::markRect, &FBitmap::Cache::markPoint,
                                      &FBitmap::Cache::markAll};
    static constexpr Marks planeMarks{&FBitmap::Cache::markPlaneRect,
                                      &FBitmap::Cache::markPlanePoint,
                                      &FBitmap::Cache::markPlaneAll};

    void tell(FBitmap::Cache& view, const Marks& marks, bool flag) const {
        switch (area_) {
            case Area::rect:
                return (view.*marks.rect)(rect_, flag);
            case Area::point:
                return (view.*marks.point)(point_, flag);
            case Area::all:
                return (view.*marks.all)(flag);
        }
    }

    Change(Area a, const BoundRect& r, IntPoint p) : area_(a), rect_(r), point_(p) {}
    Area area_;
    BoundRect rect_;
    IntPoint point_;
};

// The views of the node, and recursively of its dependents, hear that a plane changed.
void broadcastChange(FBitmap& node, const Change& change, bool flag) {
    for (int32_t i = 0; i < node.views.count; ++i) change.markPlane(*node.views[i], flag);
    for (int32_t i = 0; i < node.dependents.count; ++i) {
        broadcastChange(*node.dependents[i], change, flag);
    }
}

// The node's views, the ancestors (a plane of a root: the root's broadcast), the node's dirty
// maps and the dependents hear of the change, in that order.
void invalidateChange(FBitmap& node, const Change& change, bool flag) {
    for (int32_t i = 0; i < node.views.count; ++i) change.mark(*node.views[i], flag);
    const Change inParent = change.movedBy(node.offset);
    if (FBitmap* parent = node.parent) {
        if (parent->kind() == kindRoot && node.isPlaneOfOwner) {
            broadcastChange(*parent, inParent, flag);
        } else {
            invalidateChange(*parent, inParent, flag);
        }
    }
    if (node.tileCache && !node.isGroup()) change.mark(*node.tileCache, true);
    if (node.parentTileCache) inParent.mark(*node.parentTileCache, true);
    for (int32_t i = 0; i < node.dependents.count; ++i) {
        invalidateChange(*node.dependents[i], change, flag);
    }
}

bool insideBounds(const BoundRect& b, const BoundRect& tile) {
    BoundRect n;
    n.assign(b, true);
    return tile.left >= n.left && tile.right <= n.right && tile.top >= n.top &&
           tile.bottom <= n.bottom;
}

// Grows a (normalized or invalid) rectangle to hold another normalized one.
void uniteRect(BoundRect& into, const BoundRect& r) {
    if (!into.valid()) {
        into = r;
        return;
    }
    into.set(std::min(into.left, r.left), std::min(into.top, r.top), std::max(into.right, r.right),
             std::max(into.bottom, r.bottom), false);
}

bool holdsRect(const BoundRect& outer, const BoundRect& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

bool classVariation(FBitmap& node, int32_t flags, BoundRect& out);

// A mask or child seen from its parent (parent coordinates): its whole bounds, or only its own
// variation when its bounds hold the parent's, so that every whole tile of the parent lies
// wholly inside it.
bool addSubVariation(FBitmap& sub, const BoundRect& parentBounds, BoundRect& out) {
    if (!sub.visible) return true;
    BoundRect bounds;
    sub.getBounds(bounds);
    if (!bounds.valid()) return false;
    bounds.normalize();
    bounds.offset(sub.offset);
    if (!holdsRect(bounds, parentBounds)) {
        uniteRect(out, bounds);
        return true;
    }
    BoundRect inner;
    if (!classVariation(sub, FBitmap::opAll, inner)) return false;
    if (inner.valid()) {
        inner.offset(sub.offset);
        uniteRect(out, inner);
    }
    return true;
}

// Where the opacity class of the node's tiles may change from tile to tile: every tile lying
// wholly inside the node's bounds and clear of out (invalid: nowhere) has one class, as
// tileOpacityClass works it out. False when only a walk tile by tile can tell (unbounded nodes
// and planes, own opacity kept per tile).
bool classVariation(FBitmap& node, int32_t flags, BoundRect& out) {
    out = BoundRect();
    if (!node.visible) return true;
    BoundRect b;
    node.getBounds(b);
    if (!b.valid()) return false;
    b.normalize();
    if ((flags & FBitmap::opMask) && node.mask && !addSubVariation(*node.mask, b, out)) {
        return false;
    }
    if ((flags & FBitmap::opOwnOpacity) && !node.isFilterBitmap()) {
        if (node.hasOwnOpeque({b.left, b.top})) return false;
        FBitmap* p = node.opequePlane;
        if (p && p->visible) {
            BoundRect pb;
            p->getBounds(pb);
            if (p->unbounded || !pb.valid()) return false;
            pb.normalize();
            uniteRect(out, pb);
        }
    }
    if (flags & FBitmap::opChildren) {
        for (FBitmap* c : node.children())
            if (c && !addSubVariation(*c, b, out)) return false;
    }
    return true;
}

// The columns (or rows) of the tiles lying wholly inside [low, high].
struct TileSpan {
    int32_t first, last;
    static TileSpan whollyInside(int32_t low, int32_t high) {
        return {-floorDiv(-low, 64), floorDiv(high + 1, 64) - 1};
    }
    static TileSpan touching(int32_t low, int32_t high) {
        return {floorDiv(low, 64), floorDiv(high, 64)};
    }
    bool holds(int32_t i) const { return i >= first && i <= last; }
};

}  // namespace

// --- listeners and views ---

int32_t FBitmap::addListener(FBStat* listener) {
    return listeners.addUnique(listener, false);
}

int32_t FBitmap::removeListener(FBStat* listener) {
    for (int32_t i = 0; i < listeners.count; ++i) {
        if (listeners[i] == listener) {
            listeners.removeRange(i, 1);
            return i;
        }
    }
    return -1;
}

void FBitmap::notify(int32_t code, FBitmap* source, void* argument, int32_t index, int32_t extra1,
                     int32_t extra2) {
    for (FBitmap* n = this; n; n = n->parent) {
        // The count is read again at every step: a listener may unregister itself.
        for (int32_t i = 0; i < n->listeners.count; ++i) {
            FBStat* l = n->listeners[i];
            l->event(code, source, argument, index, extra1, extra2);
            if (i < n->listeners.count && n->listeners[i] != l) --i;
        }
    }
}

int32_t FBitmap::addView(Cache* view, bool notifyListeners) {
    const int32_t index = views.addUnique(view, false);
    if (index >= 0 && notifyListeners) notify(evViewAdded, this, view);
    return index;
}

bool FBitmap::removeView(Cache* view, bool deleteIt, bool notifyListeners) {
    for (int32_t i = 0; i < views.count; ++i) {
        if (views[i] != view) continue;
        views.removeRange(i, 1);
        if (notifyListeners) notify(evViewRemoved, this, view);
        if (deleteIt) delete view;
        return true;
    }
    return false;
}

// --- invalidation ---

void FBitmap::invalidate(const BoundRect& rect, bool flag) {
    invalidateChange(*this, Change::ofRect(rect), flag);
}

void FBitmap::invalidatePoint(IntPoint p, bool flag) {
    invalidateChange(*this, Change::ofPoint(p), flag);
}

void FBitmap::invalidateAll(bool flag) {
    invalidateChange(*this, Change::ofAll(), flag);
}

void FBitmap::invalidateTree() {
    invalidateAll(true);
    for (int32_t i = 0; i < childCount(); ++i) child(i)->invalidateTree();
}

void FBitmap::broadcastToDependents(const BoundRect& rect, bool flag) {
    broadcastChange(*this, Change::ofRect(rect), flag);
}

void FBitmap::broadcastPointToDependents(IntPoint p, bool flag) {
    broadcastChange(*this, Change::ofPoint(p), flag);
}

void FBitmap::broadcastAllToDependents(bool flag) {
    broadcastChange(*this, Change::ofAll(), flag);
}

void FBitmap::invalidateBounds(IntPoint delta, bool flag) {
    BoundRect b;
    getBounds(b);
    if (!b.valid()) {
        invalidateAll(flag);
        return;
    }
    // Nothing of a hidden node shows in any tile.
    if (!visible) return;
    b.normalize();
    const BoundRect nodeBounds = b;
    if (opequePlane) {
        BoundRect area;
        opequePlane->redrawArea(area);
        uniteChildBounds(area);
        // Nothing of the node shows when the opacity plane is empty and it has no children.
        if (!b.intersectWith(area)) return;
    }
    int32_t flags = opAll;
    if (mask) {
        BoundRect mb;
        mask->getBounds(mb);
        mb.normalize();
        if (!(mb == nodeBounds)) flags &= ~opMask;
    }
    const int32_t col0 = floorDiv(b.left, 64), col1 = floorDiv(b.right, 64);
    const int32_t row0 = floorDiv(b.top, 64), row1 = floorDiv(b.bottom, 64);
    auto emit = [&](BoundRect r) {
        r.left += delta.x;
        r.right += delta.x;
        r.top += delta.y;
        r.bottom += delta.y;
        invalidate(r, flag);
    };
    // Tiles wholly inside the node and clear of where its classes change share one class: it is
    // worked out once and whole stretches of such tiles are taken in one step, so that an empty
    // or uniform canvas is not walked tile by tile.
    BoundRect varying;
    const bool known = classVariation(*this, flags, varying);
    const TileSpan innerCols = TileSpan::whollyInside(nodeBounds.left, nodeBounds.right);
    const TileSpan innerRows = TileSpan::whollyInside(nodeBounds.top, nodeBounds.bottom);
    const TileSpan varyCols =
        varying.valid() ? TileSpan::touching(varying.left, varying.right) : TileSpan{1, 0};
    const TileSpan varyRows =
        varying.valid() ? TileSpan::touching(varying.top, varying.bottom) : TileSpan{1, 0};
    bool haveShared = false;
    uint16_t shared = 0;
    for (int32_t row = row0; row <= row1; ++row) {
        const bool innerRow = known && innerRows.holds(row);
        const bool varyingRow = varyRows.holds(row);
        bool open = false;
        BoundRect run;
        for (int32_t col = col0; col <= col1;) {
            const IntPoint origin{col * 64, row * 64};
            int32_t last = col;  // the last column of this step, all of one class
            uint16_t k = 0;
            if (innerRow && innerCols.holds(col) && !(varyingRow && varyCols.holds(col))) {
                last = std::min(innerCols.last, col1);
                if (varyingRow && col < varyCols.first) last = std::min(last, varyCols.first - 1);
                if (!haveShared) {
                    shared = tileOpacityClass(origin, flags);
                    haveShared = true;
                }
                k = shared;
            } else {
                k = tileOpacityClass(origin, flags);
            }
            if (k != 0) {
                if (!open) {
                    run = tileRect(origin);
                    open = true;
                }
                run.right = last * 64 + 63;
            } else if (open) {
                emit(run);
                open = false;
            }
            col = last + 1;
        }
        if (open && run.intersectWith(b)) emit(run);
    }
}

// --- tree walks ---

void FBitmap::invalidateRectTree(const BoundRect& rect, bool flag) {
    for (int32_t i = 0; i < views.count; ++i) views[i]->onTreeRect(rect, flag);
    for (int32_t i = 0; i < childCount(); ++i) {
        FBitmap* c = child(i);
        c->invalidateRectTree(rect - c->offset, flag);
        if (c->mask) c->mask->invalidateRectTree(rect - c->mask->offset, flag);
        if (c->opequePlane) c->opequePlane->invalidateRectTree(rect - c->opequePlane->offset, flag);
    }
}

void FBitmap::invalidatePointTree(IntPoint p, bool flag) {
    invalidateRectTree(BoundRect(p), flag);
}

namespace {

// Runs fn on every view of the node and of every node below it (children, their masks and
// opacity planes).
template <typename Fn>
void forEachViewBelow(FBitmap* node, const Fn& fn) {
    for (int32_t i = 0; i < node->views.count; ++i) fn(node->views[i]);
    for (int32_t i = 0; i < node->childCount(); ++i) {
        FBitmap* c = node->child(i);
        forEachViewBelow(c, fn);
        if (c->mask) forEachViewBelow(c->mask, fn);
        if (c->opequePlane) forEachViewBelow(c->opequePlane, fn);
    }
}

}  // namespace

void FBitmap::broadcastToViews(int32_t value) {
    forEachViewBelow(this, [value](Cache* v) { v->onTreeValue(value); });
}

void FBitmap::broadcastPathAdded(FStroke::Basis* p) {
    forEachViewBelow(this, [p](Cache* v) { v->addPathView(p); });
}

void FBitmap::broadcastPathInserted(int32_t index, FStroke::Basis* p) {
    forEachViewBelow(this, [index, p](Cache* v) { v->insertPathView(index, p); });
}

void FBitmap::broadcastPathRemoved(FStroke::Basis* p) {
    forEachViewBelow(this, [p](Cache* v) { v->removePathView(p); });
}

void FBitmap::broadcastViewRefresh() {
    forEachViewBelow(this, [](Cache* v) {
        v->refreshHook();
        v->followUpHook();
    });
}

void FBitmap::broadcastViewReset() {
    forEachViewBelow(this, [](Cache* v) { v->stepHook(); });
}

// --- per-tile opacity ---

uint16_t FBitmap::tileOpacityClass(IntPoint origin, int32_t flags) {
    if (!visible) return 0;
    const BoundRect tile = tileRect(origin);
    BoundRect b;
    getBounds(b);
    if ((flags & opClip) && b.valid() && !b.overlaps(tile)) return 0;
    uint16_t cover = 0xFFFF;
    if (flags & opLayerOpacity) {
        if (opacity == 0) return 0;
        if (opacity != 0xFFFF) cover = kMixedTile;
    }
    if (composeMode != kBlendNormal) cover = kMixedTile;
    if ((flags & opMask) && mask && mask->visible) {
        cover &=
            mask->tileOpacityClass({origin.x - mask->offset.x, origin.y - mask->offset.y}, opAll);
        if (cover == 0) return 0;
    }
    if (b.valid() && !insideBounds(b, tile)) cover &= kMixedTile;
    if ((flags & opLayerOpacity) && opacity == 0xFFFF) cover &= kMixedTile;

    const uint16_t def = defaultValue();
    uint16_t own = def == 0 ? 0
                   : (def == 0xFFFF && composeMode == kBlendNormal && !isFilterBitmap())
                       ? 0xFFFF
                       : kMixedTile;
    if (flags & opOwnOpacity) {
        if (isFilterBitmap()) {
            own = kMixedTile;
        } else if (hasOwnOpeque(origin)) {
            own = ownOpequeValue(origin);
        } else if (opequePlane && opequePlane->visible) {
            syncStroke();
            FBitmap* p = opequePlane;
            BoundRect pb;
            p->getBounds(pb);
            if (!p->unbounded && pb.valid() && !pb.overlaps(tile)) {
                own = 0;
            } else {
                p->syncStroke();
                own = p->tileValue(origin);
            }
        }
    }
    if (cover == 0xFFFF && own == 0xFFFF) return 0xFFFF;
    if (flags & opChildren) {
        for (int32_t i = 0; i < childCount() && own != 0xFFFF; ++i) {
            FBitmap* c = child(i);
            if (!c->visible) continue;
            own |= c->tileOpacityClass({origin.x - c->offset.x, origin.y - c->offset.y}, opAll);
        }
    }
    return static_cast<uint16_t>(own & cover);
}

uint16_t FBitmap::areaOpacityClass(IntPoint origin, int32_t columns, int32_t rows) {
    if (columns <= 0 || rows <= 0) return 0;
    uint16_t first = 0;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            const uint16_t k = tileOpacityClass({origin.x + c * 64, origin.y + r * 64}, opAll);
            if (k == kMixedTile) return kMixedTile;
            if (r == 0 && c == 0) {
                first = k;
            } else if (k != first) {
                return kMixedTile;
            }
        }
    }
    return first;
}

}  // namespace JQ
