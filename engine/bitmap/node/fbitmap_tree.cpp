// Tree links, children, companions and attributes of a bitmap node.
#include <algorithm>

#include "engine/bitmap/node/fb_stat.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/planes/bitmap_cache.h"

namespace JQ {

namespace {

// Links bitmap nodes into a tree and keeps parent pointers, the common root and the root's lists
// in step. Changes of child, mask, opacity plane and floating node go through attachSub and
// detachSub, which pass the root down a subtree or clear it. Attribute setters such as setOpacity
// compare first, ask for redraws around the change, drop the render cache and then send an event.
// setMask, setOpeque and setFloating only swap pointers and leave the old node to the caller,
// while newMask, newOpeque and newFloating delete the old plane before they build its successor.
bool sameNameIgnoringCase(const String& a, const String& b) {
    const char* x = a.c_str();
    const char* y = b.c_str();
    for (;; ++x, ++y) {
        unsigned char cx = static_cast<unsigned char>(*x);
        unsigned char cy = static_cast<unsigned char>(*y);
        if (cx >= 'A' && cx <= 'Z') cx = static_cast<unsigned char>(cx + 32);
        if (cy >= 'A' && cy <= 'Z') cy = static_cast<unsigned char>(cy + 32);
        if (cx != cy) return false;
        if (cx == 0) return true;
    }
}

// Estimated bytes of a string as the undo charge counts them.
int64_t stringFootprint(const String& s) {
    // The 12 bytes count even for a string without text; with a capacity of 32 the result is 44.
    return s.text ? 12 + s.capacity : 12;
}

// Calls f for each node that sub carries into a tree with it: its own opacity plane (not a
// borrowed one), its mask, its planes and its children.
template <class F>
void forEachCarried(FBitmap* sub, F&& f) {
    // f is also called with null, for a missing or borrowed plane or an absent mask, so a callback
    // has to accept null.
    f(sub->opequeBorrowed ? nullptr : sub->opequePlane);
    f(sub->mask);
    const int32_t planes = sub->planeCount();
    for (int32_t i = 0; i < planes; ++i) f(sub->plane(i));
    for (int32_t i = 0; i < sub->childCount(); ++i) f(sub->child(i));
}

}  // namespace

// Null both without a root and when the root keeps no lists, so callers test the result before
// use.
FBitmapRootLists* FBitmap::rootLists() const {
    return root ? dynamic_cast<FBitmapRootLists*>(root) : nullptr;
}

// --- linking ---

void FBitmap::registerWithRoot(FBitmap* sub) {
    if (!sub) return;
    sub->root = root;
    if (FBitmapRootLists* lists = rootLists()) {
        if (sub->floating) lists->addFloating(sub->floating);
        if (sub->inEditList) lists->rejoinEditList(sub);
    }
    // The lambda keeps the same this through the recursion, so nodes at any depth get this node's
    // root, not one read from their direct parent.
    forEachCarried(sub, [this](FBitmap* n) { registerWithRoot(n); });
}

void FBitmap::unregisterFromRoot(FBitmap* sub) {
    if (!sub) return;
    // The lists are found through sub->root, so this has to come before the root is cleared below.
    if (FBitmapRootLists* lists = sub->rootLists()) {
        if (sub->floating) lists->removeFloating(sub->floating);
        // inEditList stays set so that a later attach puts the node back.
        if (sub->inEditList) lists->leaveEditList(sub);
    }
    sub->root = nullptr;
    forEachCarried(sub, [](FBitmap* n) { unregisterFromRoot(n); });
}

void FBitmap::attachSub(FBitmap* sub) {
    if (!sub) return;
    sub->parent = this;
    // Without a root only the parent link is made; the subtree gets its root later, when a node
    // above it is attached to a rooted tree.
    if (root) registerWithRoot(sub);
    // A new node can change the channel list of its ancestors, so the mark goes from this node up
    // to the top.
    for (FBitmap* n = this; n; n = n->parent) n->channelsStale = 1;
    const int32_t planes = sub->planeCount();
    for (int32_t i = 0; i < planes; ++i) {
        // Gives the planes sub as their parent again, which detachSub had cleared.
        if (FBitmap* p = sub->plane(i)) sub->attachSub(p);
    }
}

// Cuts the links but deletes nothing. The planes stay in sub yet lose their parent pointers too,
// until attachSub sets them again. Null is ignored.
void FBitmap::detachSub(FBitmap* sub) {
    if (!sub) return;
    unregisterFromRoot(sub);
    sub->parent = nullptr;
    const int32_t planes = sub->planeCount();
    for (int32_t i = 0; i < planes; ++i) {
        if (FBitmap* p = sub->plane(i)) sub->detachSub(p);
    }
}

// --- children ---

int32_t FBitmap::appendChild(FBitmap* c, bool notifyListeners) {
    if (!c) return -1;
    // Attached before the redraw request below, so that the request starts from a child that
    // already has its parent.
    attachSub(c);
    const int32_t index = children_.add(c);
    c->invalidateBounds({0, 0}, true);
    markBoundsStale();
    if (notifyListeners) {
        notify(evChildAppended, this, c, index);
        c->notify(evAppended, c);
    }
    releaseRenderCache();
    return index;
}

int32_t FBitmap::insertChild(int32_t index, FBitmap* c, bool notifyListeners) {
    if (!c) return -1;
    attachSub(c);
    int32_t at;
    // An index outside the present children, negative or too large, appends instead of failing;
    // the return value tells where the child went.
    if (index < 0 || index >= childCount()) {
        at = children_.add(c);
    } else {
        // Grows the array by one slot first, and reads data only afterwards because growth may
        // move the storage. Inserting X at 1 into A B C gives A B C null, the move makes it A B B
        // C, and the store leaves A X B C.
        children_.add(nullptr);
        FBitmap** slots = children_.data;
        std::move_backward(slots + index, slots + childCount() - 1, slots + childCount());
        slots[index] = c;
        at = index;
    }
    c->invalidateBounds({0, 0}, true);
    markBoundsStale();
    if (notifyListeners) {
        notify(evChildInserted, this, c, index);
        c->notify(evInserted, c);
    }
    releaseRenderCache();
    return at;
}

// Takes the child out without deleting it, so whoever removes it has to keep the pointer. An index
// out of range does nothing.
void FBitmap::removeChild(int32_t index, bool notifyListeners) {
    if (index < 0 || index >= childCount()) return;
    FBitmap* c = child(index);
    releaseRenderCache();
    // The redraw is requested while the child still has its parent; after detachSub the link
    // upwards is gone.
    c->invalidateBounds({0, 0}, true);
    delete c->parentTileCache;
    // Cleared because setSize deletes this pointer as well.
    c->parentTileCache = nullptr;
    if (notifyListeners) {
        // These two events go out while the child is still linked and in its slot; evChildRemoved
        // follows once the slot is gone, with the index the child used to have.
        notify(evChildRemoving, this, c, index);
        c->notify(evTakenOut, c);
    }
    detachSub(c);
    children_.removeRange(index, 1);
    markBoundsStale();
    if (notifyListeners) notify(evChildRemoved, this, c, index);
}

// --- geometry ---

void FBitmap::setOffset(IntPoint p, bool update) {
    if (p.x == offset.x && p.y == offset.y) return;
    // Without update only the number changes: no redraw and no stale bounds.
    if (!update) {
        offset = p;
        return;
    }
    // Called before and after the move, so that both the area left behind and the area newly
    // covered are redrawn.
    updatePlaneBounds();
    offset = p;
    markBoundsStale();
    updatePlaneBounds();
}

void FBitmap::updatePlaneBounds() {
    // A plane directly under a kindRoot node reports its redraw area to the parent, shifted by its
    // offset into the parent's coordinates. An invalid area requests nothing.
    if (parent && parent->kind() == kindRoot && isPlaneOfOwner) {
        BoundRect b;
        redrawArea(b);
        if (!b.valid()) return;
        b.offset(offset);
        parent->invalidateRectTree(b, true);
        return;
    }
    invalidateBounds({0, 0}, true);
}

// Sums the offsets up to the top of the tree. A node at (5, 5) under parents at (10, 0) and (0,
// 20) gives (15, 25), or (10, 20) with excludeSelf. The result is written to out and returned as
// well.
IntPoint& FBitmap::absoluteOffset(IntPoint& out, bool excludeSelf) const {
    out = excludeSelf ? IntPoint{0, 0} : offset;
    for (const FBitmap* n = parent; n; n = n->parent) {
        out.x += n->offset.x;
        out.y += n->offset.y;
    }
    return out;
}

void FBitmap::setSize(int32_t w, int32_t h) {
    if (w == width && h == height) return;
    width = w;
    height = h;
    markBoundsStale();
    // The views hear of the new size while the old caches still exist; evSize is sent after they
    // are dropped and before updateCaches().
    for (int32_t i = 0; i < views.count; ++i) views[i]->onResize();
    if (renderCache) {
        renderCache->releaseBuffers();
        delete renderCache;
        renderCache = nullptr;
    }
    delete tileCache;
    delete parentTileCache;
    tileCache = parentTileCache = nullptr;
    notify(evSize, this);
    updateCaches();
}

// --- attributes ---

void FBitmap::setVisibleFlag(bool v) {
    if ((visible != 0) == v) return;
    // Hiding invalidates before the flag changes and showing after it, so the request is made with
    // visible set in both cases.
    if (!v) invalidateBounds({0, 0}, true);
    visible = v ? 1 : 0;
    markBoundsStale();
    if (v) invalidateBounds({0, 0}, true);
    releaseRenderCache();
    notify(evVisible, this);
}

void FBitmap::setEditable(bool v) {
    if ((editable != 0) == v) return;
    editable = v ? 1 : 0;
    notify(evEditable, this);
    if (path) path->setEditable(v);
}

void FBitmap::setOpacity(uint16_t o) {
    if (o == opacity) return;
    // Invalidates only on the side where opacity is not 0: 100 to 0 requests one redraw before the
    // change, 0 to 100 one after it, 100 to 200 both.
    if (opacity != 0) invalidateBounds({0, 0}, true);
    opacity = o;
    if (o != 0) invalidateBounds({0, 0}, true);
    releaseRenderCache();
    notify(evOpacity, this);
}

void FBitmap::setName(const String& s) {
    // A change of ASCII letter case alone counts as no change: going from "Sky" to "sky" keeps the
    // old spelling and sends no event.
    if (sameNameIgnoringCase(name, s)) return;
    name = s;
    notify(evName, this);
}

void FBitmap::setComposeMode(int32_t m) {
    if (m == composeMode) return;
    invalidateBounds({0, 0}, true);
    composeMode = m;
    invalidateBounds({0, 0}, true);
    releaseRenderCache();
    notify(evComposeMode, this);
}

void FBitmap::setColorValue(const FColorValue& c) {
    // Both names are compared too, so renaming a colour with equal values still goes through.
    if (colorValue.sameColor(c) && colorValue.name == c.name && colorValue.name2 == c.name2) {
        return;
    }
    colorValue = c;
    channelsStale = 1;
    // The owner's channel list is built with this plane's colour in mind, so it turns stale along
    // with the plane's own.
    if (isPlaneOfOwner && parent) parent->channelsStale = 1;
    invalidateAll(true);
}

void FBitmap::setMask(FBitmap* m, bool notifyListeners) {
    if (m == mask) return;
    invalidateBounds({0, 0}, true);
    // m or the old mask may be null, since detachSub and attachSub ignore null. The old mask is
    // not deleted.
    detachSub(mask);
    attachSub(m);
    mask = m;
    invalidateBounds({0, 0}, true);
    releaseRenderCache();
    if (notifyListeners) notify(evMaskReplaced, this, m);
}

void FBitmap::setOpeque(FBitmap* p, bool notifyListeners) {
    if (p == opequePlane) return;
    invalidateBounds({0, 0}, true);
    // A borrowed plane keeps its links because they belong to another node. The new plane is taken
    // as owned, hence the flag reset below.
    if (!opequeBorrowed) detachSub(opequePlane);
    attachSub(p);
    opequePlane = p;
    opequeBorrowed = 0;
    invalidateBounds({0, 0}, true);
    releaseRenderCache();
    if (notifyListeners) notify(evOpequeReplaced, this, p);
}

void FBitmap::setFloating(FBitmap* f) {
    if (floating) {
        BoundRect b;
        floating->invalidate(floating->redrawArea(b), true);
        FBitmap* old = floating;
        detachSub(old);
        // detachSub removes what old itself carries from the root's lists, but not old, so it is
        // taken out here.
        if (FBitmapRootLists* lists = rootLists()) lists->removeFloating(old);
    }
    floating = f;
    if (f) {
        attachSub(f);
        BoundRect b;
        f->invalidate(f->redrawArea(b), true);
        if (FBitmapRootLists* lists = rootLists()) lists->addFloating(f);
    }
}

void FBitmap::newMask(uint16_t fill, int32_t bits) {
    FBitmap* old = mask;
    // Unlinks the mask before the delete, so the node never points to freed memory. Listeners get
    // evMaskReplaced with null first, then with the new plane; if createPlane fails, the node
    // stays without a mask.
    setMask(nullptr, true);
    delete old;
    FBitmap* plane = createPlane(width, height, tag, bits, nullptr);
    if (!plane) return;
    plane->fill(PixVec(fill), 1);
    setMask(plane, true);
}

void FBitmap::newOpeque(uint16_t fill, int32_t bits) {
    // Read before setOpeque, which resets opequeBorrowed.
    FBitmap* old = opequeBorrowed ? nullptr : opequePlane;
    setOpeque(nullptr, true);  // a borrowed plane is let go, not deleted
    delete old;
    FBitmap* plane = createPlane(width, height, tag, bits, nullptr);
    if (!plane) return;
    plane->fill(PixVec(fill), 1);
    setOpeque(plane, true);
}

void FBitmap::newFloating(uint16_t fill, int32_t bits) {
    deleteFloating();
    FBitmap* plane = createPlane(width, height, tag, bits, nullptr);
    if (!plane) return;
    plane->fill(PixVec(fill), 1);
    setFloating(plane);
}

void FBitmap::deleteFloating() {
    FBitmap* old = floating;
    setFloating(nullptr);
    delete old;
}

// Carries over the colour value but no pixels; the opacity plane is a new empty one of the given
// size. Returns null if no node can be made.
FBitmap* FBitmap::copyWithAttributes(int32_t w, int32_t h, uint8_t t, bool withOpeque) {
    FBitmap* copy = createEmpty(w, h, t);
    if (!copy) return nullptr;
    if (withOpeque && opequePlane) {
        if (FBitmap* p = opequePlane->createEmpty(w, h, t)) copy->setOpeque(p, true);
    }
    copy->colorValue = colorValue;
    copy->channelsStale = 1;
    if (copy->isPlaneOfOwner && copy->parent) copy->parent->channelsStale = 1;
    copy->invalidateAll(true);
    return copy;
}

int32_t FBitmap::swapContentAndPath(FBitmap& other, bool flag) {
    swapContent(other, flag);
    return path ? path->refreshUnits() : 0;
}

// Goes down through the first non-null plane until it reaches a plane node, so a composite node
// whose first plane is kind8Bit gives 8. Without such a plane, or for another kind, the fallback
// is returned.
int32_t FBitmap::sampleBits(int32_t fallback) const {
    const FBitmap* n = this;
    while (!n->isPlane()) {
        const FBitmap* found = nullptr;
        const int32_t planes = n->planeCount();
        for (int32_t i = 0; i < planes && !found; ++i) found = n->plane(i);
        if (!found) return fallback;
        n = found;
    }
    switch (n->kind()) {
        case kind1Bit:
            return 1;
        case kind8Bit:
            return 8;
        case kind16Bit:
            return 16;
        default:
            return fallback;
    }
}

bool FBitmap::findInRootList(int32_t& slot) const {
    slot = -1;
    FBitmapRootLists* lists = rootLists();
    // lists is tested first; it is non-null only with a root, which makes root->kind() valid.
    return lists && root->kind() == kindRoot && lists->findInEditList(this, slot);
}

// --- attachment rows ---

void FBitmap::addAttachment(int32_t row, Array<GStroke*>& objects, bool showInViews) {
    if (row < 0) return;  // no such row: the objects stay with the caller
    while (attachmentRows.count <= row) attachmentRows.add(AttachmentRow());
    if (showInViews) {
        for (int32_t i = 0; i < views.count; ++i) views[i]->addFeedbackObjects(objects);
    }
    // Taken only after the rows have been added, since growth may move them. Row 3 with one row
    // present first adds three empty rows.
    AttachmentRow& target = attachmentRows[row];
    for (GStroke* object : objects) target.add(object);
    objects = Array<GStroke*>();  // emptied and its storage freed
}

int32_t FBitmap::clearAttachments(int32_t row, bool handToViews) {
    if (row < 0 || row >= attachmentRows.count) return 0;
    AttachmentRow& r = attachmentRows[row];
    // Read before deleteAll(), so the caller learns how many objects the row held.
    const int32_t n = r.count;
    if (handToViews) {
        for (GStroke* object : r) {
            for (int32_t i = 0; i < views.count; ++i) views[i]->addFeedbackObject(object);
        }
    }
    r.deleteAll();
    return n;
}

// Null for a row that does not exist. Do not keep the pointer across addAttachment, which may grow
// the array.
FBitmap::AttachmentRow* FBitmap::attachmentRow(int32_t row) {
    return row >= 0 && row < attachmentRows.count ? &attachmentRows[row] : nullptr;
}

// --- memory ---

int64_t FBitmap::memoryFootprint(bool withChildren) {
    int64_t bytes = 744;
    bytes += attachmentRows.data ? 16 + attachmentRows.capacity : 16;
    bytes += views.data ? 16 + views.capacity : 16;
    bytes += stringFootprint(name) + stringFootprint(colorValue.name) +
             stringFootprint(colorValue.name2);
    bytes += 16;
    for (const FColorValue& v : channelColors.overflow) {
        bytes += 48 + stringFootprint(v.name) + stringFootprint(v.name2);
    }
    // Planes and masks count in full, whatever withChildren says; the flag only decides about this
    // node's own children.
    if (opequePlane) bytes += opequePlane->memoryFootprint(true);
    if (mask) bytes += mask->memoryFootprint(true);
    if (editMask) bytes += editMask->memoryFootprint(true);
    const int32_t planes = planeCount();
    for (int32_t i = 0; i < planes; ++i) {
        if (FBitmap* p = plane(i)) bytes += p->memoryFootprint(true);
    }
    if (withChildren) {
        for (FBitmap* c : children()) bytes += c->memoryFootprint(true);
    }
    return bytes + memorySize();
}

}  // namespace JQ
