/*
 * Builds and tears down a bitmap node and gives the default answers for its bounds, pixels and
 * tiles. Saving, converting, grey compositing, content bounds and stroke syncing go through one
 * shared table of services, which must be filled in before those operations run. A node owns its
 * children and masks, and the destructor tells the listeners before it frees them. An unbounded
 * node takes its bounds from its visible children and keeps them until a stale mark, passed on to
 * unbounded parents and dependents, forces a new union.
 */
#include "engine/bitmap/node/fbitmap.h"

#include <algorithm>

#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/node/fb_stat.h"
#include "engine/bitmap/node/fbitmap_undo_base.h"
#include "engine/bitmap/node/stroke_view.h"
#include "engine/bitmap/planes/bitmap_cache.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/bitmap/tiles/tile_list.h"

namespace JQ {

// --- attachment rows ---

FBitmap::AttachmentRow::AttachmentRow(const AttachmentRow& other) : Array<GStroke*>() {
    *this = other;
}

// Deep copy: each object is cloned and null slots are kept, so indices match the source. Without
// the self check, deleteAll would empty the source before it was read.
FBitmap::AttachmentRow& FBitmap::AttachmentRow::operator=(const AttachmentRow& other) {
    if (this == &other) return *this;
    deleteAll();
    growBy = other.growBy;
    for (GStroke* object : other) add(object ? object->clone() : nullptr);
    return *this;
}

FBitmap::AttachmentRow& FBitmap::AttachmentRow::operator=(AttachmentRow&& other) noexcept {
    if (this != &other) {
        deleteAll();
        Array<GStroke*>::operator=(std::move(other));
    }
    return *this;
}

void FBitmap::AttachmentRow::deleteAll() {
    for (GStroke* object : *this) delete object;
    clear();
}

// --- construction and destruction ---

FBitmapServices& FBitmap::services() {
    // Built on first use and shared by every node, so installing a service affects all of them.
    static FBitmapServices s;
    return s;
}

namespace {

// A service the operation cannot do without.
template <typename Service>
Service* installed(Service* service) {
    // A missing service becomes an exception here instead of a call through null.
    if (!service) throwError(errNoTileBuffer);
    return service;
}

}  // namespace

FBitmap::FBitmap(int32_t w, int32_t h, uint8_t t) {
    initLinks();
    width = w;
    height = h;
    tag = t;
    JQGlobal::applyPendingTileGroupCacheSize();
}

void FBitmap::initLinks() {
    recorder = nullptr;
    parent = nullptr;
    root = nullptr;
    mask = nullptr;
    opequePlane = nullptr;
    editMask = nullptr;
    floating = nullptr;
    previewBackup = nullptr;
    composeMode = kBlendNormal;
    opacity = 0xFFFF;
    offset = {0, 0};
    visible = 1;
    editable = 1;
    unbounded = 0;
    isPlaneOfOwner = 0;
    opequeBorrowed = 0;
    channelsStale = 1;
    boundsStale = 0;
    inEditList = 0;
    path = nullptr;
    pathView = nullptr;
    renderCache = nullptr;
    tileCache = nullptr;
    parentTileCache = nullptr;
}

FBitmap::~FBitmap() {
    // Sent while the parent link and children are still in place: notify climbs through parent, so
    // the ancestors' listeners hear it too.
    notify(evDestroyed, this);
    for (int32_t i = 0; i < listeners.count; ++i) listeners[i]->detached();
    // The count is read again at every step: a dying child's listeners may still act.
    for (int32_t i = 0; i < childCount(); ++i) delete child(i);
    children_.clear();
    delete mask;
    delete editMask;
    delete floating;
    delete previewBackup;
    // A borrowed opacity plane is not the node's to free; only the pointer is dropped.
    if (!opequeBorrowed) delete opequePlane;
    mask = editMask = floating = previewBackup = opequePlane = nullptr;
    delete tileCache;
    delete parentTileCache;
    tileCache = parentTileCache = nullptr;
    if (renderCache) {
        renderCache->releaseBuffers();
        delete renderCache;
        renderCache = nullptr;
    }
    auxObject.reset<int>(nullptr);
    delete pathView;  // first: the view leaves its path's list
    delete path;
    path = nullptr;
    pathView = nullptr;
}

// Each child's box is moved by its offset into this node's coordinates: bounds 0..9 at offset 5
// count as 5..14. Hidden children and those with invalid bounds add nothing.
void FBitmap::uniteChildBounds(BoundRect& area) {
    for (FBitmap* c : children()) {
        if (!c->visible) continue;
        BoundRect b;
        c->getBounds(b);
        if (!b.valid()) continue;
        b.normalize();
        b.offset(c->offset);
        if (!area.valid()) {
            // An invalid area is replaced, not united, or its meaningless edges would stretch the
            // result.
            area = b;
        } else {
            area.normalize();
            area.set(std::min(area.left, b.left), std::min(area.top, b.top),
                     std::max(area.right, b.right), std::max(area.bottom, b.bottom), false);
        }
    }
}

// --- virtual defaults ---

BoundRect& FBitmap::getBounds(BoundRect& out) {
    // Edges are inclusive, so a width of 100 gives 0..99. An unbounded node ignores width and
    // height and may return an invalid rectangle when no child has bounds.
    if (!unbounded) {
        out = BoundRect();
        out.set(0, 0, width - 1, height - 1, false);
        return out;
    }
    if (boundsStale) {
        BoundRect cache;  // invalid, edges 0
        uniteChildBounds(cache);
        boundsCache = cache;
        boundsStale = 0;
    }
    out = boundsCache;
    return out;
}

void FBitmap::save(ARCBase& arc, Progress* progress) {
    installed(services().saveLayer)(*this, arc, progress);
}

// True only when the opacity is one value everywhere: the default without a plane, otherwise the
// plane's uniform colour with all its channels equal. On false, out is left unwritten.
bool FBitmap::uniformOpeque(uint16_t& out) {
    if (!opequePlane) {
        out = defaultValue();
        return true;
    }
    PixVec v;
    if (!opequePlane->getUniformColor(v) || v.size() == 0) return false;
    for (int32_t i = 1; i < v.size(); ++i) {
        if (v.get(i) != v.get(0)) return false;
    }
    out = v.get(0);
    return true;
}

void FBitmap::get2x2(IntPoint /*p*/, uint16_t out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = 0;
}

FBitmap* FBitmap::convert(FBitmap* context, int32_t model, int32_t bits, bool withOpeque,
                          bool withMask, bool withChildren, bool withEditList) {
    return installed(services().convert)(*this, context, model, bits, withOpeque, withMask,
                                         withChildren, withEditList);
}

uint16_t FBitmap::getPixel(IntPoint p) {
    PixVec v;
    getColor(p, v);
    return v.size() > 0 ? v.get(0) : 0;
}

void FBitmap::getColor(IntPoint p, PixVec& out) {
    // Floor division keeps negative coordinates in the right tile: x = -1 gives origin -64 and
    // column 63, where truncation would pick tile 0.
    const IntPoint origin{floorDiv(p.x, 64) * 64, floorDiv(p.y, 64) * 64};
    TileList tiles;
    getTiles(tiles, origin);
    out.clear();
    const int32_t x = floorMod(p.x, 64);
    const int32_t y = floorMod(p.y, 64);
    for (int32_t i = 0; i < tiles.size(); ++i) out.add(tiles.at(i).getPix(x, y));
}

void FBitmap::readTile16(PixBlk16& out, IntPoint origin) {
    installed(services().compositeGreyTile)(*this, out, origin);
}

void FBitmap::readTile8(PixBlk8& out, IntPoint origin) {
    PixBlk16 grey;
    // The qualified call skips virtual dispatch, so the grey composite above is used even if a
    // derived class overrides readTile16.
    FBitmap::readTile16(grey, origin);
    out.convertFrom16(grey);
}

// --- helpers shared by the tree and notification code ---

void FBitmap::markBoundsStale() {
    // The climb stops at a bounded parent, whose bounds come from its size and not from its
    // children.
    if (unbounded) boundsStale = 1;
    if (parent && parent->unbounded) parent->markBoundsStale();
    for (int32_t i = 0; i < dependents.count; ++i) {
        if (dependents[i]->unbounded) dependents[i]->markBoundsStale();
    }
}

// A plane is measured by the service, a node that is not multi-plane reports its full bounds, and
// a multi-plane node combines its planes.
BoundRect& FBitmap::contentBounds(BoundRect& out, uint16_t value) {
    if (isPlane()) return installed(services().contentBounds)(*this, out, value);
    if (!isMultiPlane()) return getBounds(out);
    // Colour under a fully transparent sample is not seen, so an opacity plane alone says
    // where the content is; without one every colour plane counts.
    if (opequePlane) return opequePlane->contentBounds(out, value);
    out = BoundRect{};
    for (int32_t i = 0; i < planeCount(); ++i) {
        FBitmap* p = plane(i);
        if (!p) continue;
        BoundRect one;
        p->contentBounds(one, value);
        if (!one.valid()) continue;
        one.normalize();
        out.unite(one);
    }
    return out;
}

BoundRect& FBitmap::redrawArea(BoundRect& out) {
    // Falls back to the full bounds when the service is absent, where contentBounds would throw
    // for a plane.
    if (!isPlane() || !services().contentBounds) return getBounds(out);
    return contentBounds(out, 0);
}

void FBitmap::syncStroke() {
    // Nodes without a path return at once and need no service.
    if (path) installed(services().syncStroke)(*this);
}

void FBitmap::releaseRenderCache() {
    // Only the buffers go; the cache object stays until the destructor.
    if (renderCache) renderCache->releaseBuffers();
}

}  // namespace JQ
