// Plane slots and whole-node operations of multi-plane nodes.
#include "engine/tree/multi/fbitmap_mlt.h"

#include <algorithm>
#include <memory>

#include "engine/bitmap/node/fb_stat.h"

namespace JQ {

FBitmapMLT::FBitmapMLT(int32_t w, int32_t h, uint8_t t) : FBitmap(w, h, t) {
    channelColors.flag = 1;
}

FBitmapMLT::~FBitmapMLT() {
    for (FBitmap* p : planes) {
        if (!p) continue;
        // A slotted plane counts its opacity plane as borrowed; one that is not this node's
        // is the plane's own and goes with it.
        if (p->opequeBorrowed && p->opequePlane && p->opequePlane != opequePlane) {
            p->opequeBorrowed = 0;
        }
        delete p;
    }
    // Emptying the array leaves no pointers to deleted planes behind.
    planes = Array<FBitmap*>();
}

// --- plane slots ---

namespace {

void setPlaneFlags(FBitmap* p, uint8_t on) {
    p->isPlaneOfOwner = on;
    p->opequeBorrowed = on;
}

}  // namespace

int32_t FBitmapMLT::appendPlane() {
    channelsStale = 1;
    return planes.add(nullptr);
}

int32_t FBitmapMLT::insertPlane(int32_t index) {
    // Anything outside the slots appends, so no slot is ever written out of range.
    if (index < 0 || index >= planes.count) return appendPlane();
    channelsStale = 1;
    planes.add(nullptr);
    // Inserting at 1 in A, B, C first grows the list to A, B, C, null; the move gives A, B, B, C,
    // and clearing slot 1 gives A, null, B, C. Moving from the back keeps entries from being
    // overwritten before they are copied.
    std::move_backward(planes.begin() + index, planes.end() - 1, planes.end());
    planes[index] = nullptr;
    return index;
}

// The plane is detached but not deleted, so whoever holds its pointer has to take it over. Later
// slots move down by one.
void FBitmapMLT::removePlane(int32_t index) {
    if (index < 0 || index >= planes.count) return;
    channelsStale = 1;
    if (FBitmap* p = planes[index]) {
        detachSub(p);
        BoundRect b;
        invalidate(p->getBounds(b), true);
        setPlaneFlags(p, 0);
        planes[index] = nullptr;
        invalidateAll(true);
    }
    planes.removeRange(index, 1);
}

FBitmap* FBitmapMLT::plane(int32_t index) const {
    return index >= 0 && index < planes.count ? planes[index] : nullptr;
}

void FBitmapMLT::setPlane(int32_t index, FBitmap* p) {
    if (index < 0 || index >= planes.count) return;
    // Set even when the same plane is passed again, so its colour is read afresh at the next
    // refresh.
    channelsStale = 1;
    FBitmap* old = planes[index];
    if (old == p) return;
    BoundRect b;
    if (old) {
        detachSub(old);
        invalidate(old->getBounds(b), true);
        setPlaneFlags(old, 0);
    }
    // The replaced plane is not deleted here; a caller that wants it gone must fetch it
    // beforehand.
    planes[index] = p;
    invalidateAll(true);
    if (p) {
        attachSub(p);
        invalidate(p->getBounds(b), true);
        setPlaneFlags(p, 1);
        channelsStale = 1;
    }
}

int32_t FBitmapMLT::appendPlane(bool notifyListeners) {
    const int32_t index = appendPlane();
    if (notifyListeners) notify(evPlanesChanged, this);
    return index;
}

void FBitmapMLT::setPlane(int32_t index, FBitmap* p, bool notifyListeners) {
    if (index < 0 || index >= planes.count) return;  // p stays with the caller
    // If p already sits in the slot, the inner setPlane returns early, and the attach and flag
    // further down restore what is undone here.
    if (FBitmap* old = plane(index)) {
        detachSub(old);
        old->isPlaneOfOwner = 0;
    }
    setPlane(index, p);
    if (p) {
        attachSub(p);
        p->isPlaneOfOwner = 1;
    }
    if (notifyListeners) notify(evPlaneReplaced, this, p, index);
}

// --- whole node ---

void FBitmapMLT::updateChannelList() {
    channelColors.clear();
    // An empty slot adds a default colour, which keeps list positions equal to slot numbers.
    for (FBitmap* p : planes) channelColors.append(p ? p->colorValue : FColorValue());
}

// The list is rebuilt lazily: slot changes only set channelsStale, and the work is done here once,
// however many changes came before.
void FBitmapMLT::refreshChannelList() {
    if (!channelsStale) return;
    updateChannelList();
    channelsStale = 0;
}

// Compares structure recursively: opacity planes and slots must be present or absent in the same
// places, and those present must be compatible in turn. This node's own width and height are not
// compared.
bool FBitmapMLT::isCompatible(const FBitmap& other) const {
    if ((opequePlane != nullptr) != (other.opequePlane != nullptr)) return false;
    if (opequePlane && !opequePlane->isCompatible(*other.opequePlane)) return false;
    if (planeCount() != other.planeCount()) return false;
    for (int32_t i = 0; i < planes.count; ++i) {
        const FBitmap* a = planes[i];
        const FBitmap* b = other.plane(i);
        if ((a != nullptr) != (b != nullptr)) return false;
        if (a && !a->isCompatible(*b)) return false;
    }
    return true;
}

// Exchanges content plane by plane and leaves the plane pointers in their slots, so each plane
// stays with its node. Nothing happens when the slot counts differ.
void FBitmapMLT::swapContent(FBitmap& other, bool notifyViews) {
    if (planeCount() != other.planeCount()) return;
    if (opequePlane && other.opequePlane) {
        opequePlane->swapContentAndPath(*other.opequePlane, notifyViews);
    }
    // Invalidated both before and after the offsets and sizes change, so that the area left and
    // the area newly taken are both covered.
    if (notifyViews) {
        invalidateBounds({0, 0}, true);
        other.invalidateBounds({0, 0}, true);
    }
    for (int32_t i = 0; i < planes.count; ++i) {
        FBitmap* a = planes[i];
        FBitmap* b = other.plane(i);
        if (a && b) a->swapContentAndPath(*b, notifyViews);
    }
    const IntPoint mine = offset;
    setOffset(other.offset, true);
    other.setOffset(mine, true);
    std::swap(width, other.width);
    std::swap(height, other.height);
    if (notifyViews) {
        invalidateBounds({0, 0}, true);
        other.invalidateBounds({0, 0}, true);
    }
    // The edit masks are dropped on both nodes, not exchanged.
    delete editMask;
    editMask = nullptr;
    delete other.editMask;
    other.editMask = nullptr;
}

void FBitmapMLT::copyPixelsFrom(FBitmap& source) {
    if (source.planeCount() != planeCount()) return;
    for (int32_t i = 0; i < planes.count; ++i) {
        FBitmap* from = source.plane(i);
        if (planes[i] && from) planes[i]->copyPixelsFrom(*from);
    }
}

FBitmap* FBitmapMLT::createEmpty(int32_t w, int32_t h, uint8_t t) {
    auto copy = std::make_unique<FBitmapMLT>(w, h, t);
    for (FBitmap* p : planes) {
        const int32_t index = copy->appendPlane(true);
        if (!p) continue;
        // Each plane's copy keeps its own size and tag, unlike fillEmptyLike, which gives the
        // planes the new node's w, h and t.
        copy->setPlane(index, p->copyWithAttributes(p->width, p->height, p->tag, true));
    }
    return copy.release();
}

void FBitmapMLT::fillEmptyLike(FBitmapMLT& copy, int32_t slots, int32_t w, int32_t h, uint8_t t) {
    for (int32_t i = 0; i < slots; ++i) {
        const int32_t index = copy.appendPlane(true);
        // slots may exceed this node's own count; plane then returns null and the new slot stays
        // empty.
        FBitmap* p = plane(i);
        if (!p) continue;
        // Held here until setPlane takes it, so a failure while the opacity plane or colour is
        // being set does not leak the new plane.
        std::unique_ptr<FBitmap> made(p->createEmpty(w, h, t));
        if (!made) continue;
        if (p->opequePlane) {
            if (FBitmap* o = p->opequePlane->createEmpty(w, h, t)) made->setOpeque(o, true);
        }
        made->setColorValue(p->colorValue);
        copy.setPlane(index, made.release(), true);
    }
}

}  // namespace JQ
