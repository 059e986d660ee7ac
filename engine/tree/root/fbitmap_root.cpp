// Construction, selection channels, lists, pending actions, paths, stripes and the archive
// record of the tree root.
#include "engine/tree/root/fbitmap_root.h"

#include <algorithm>
#include <string>

#include "base/text/cp932_convert.h"
#include "engine/bitmap/node/fb_stat.h"
#include "engine/bitmap/planes/bitmap_cache.h"
#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/record_end.h"

namespace JQ {

namespace {

// Stands in the record where an archive of level 0 has kRecordEnd, and announces the path list.
inline constexpr int32_t kPathsFollow = 99999900;

int32_t slotInNodes(const Array<FBitmap*>& list, const FBitmap* node) {
    for (int32_t i = 0; i < list.count; ++i) {
        if (list[i] == node) return i;
    }
    return -1;
}

int32_t pathSlot(const Array<FStroke::Basis*>& list, const FStroke::Basis* path) {
    for (int32_t i = 0; i < list.count; ++i) {
        if (list[i] == path) return i;
    }
    return -1;
}

// Inserts a value at index (0..count) of a list of pointers.
template <typename T>
void insertPointerAt(Array<T*>& list, int32_t index, T* value) {
    // The list grows by one first, and its data pointer is read after that because growing may
    // move the storage. Inserting x at 1 into a, b, c shifts b and c up from the back and gives a,
    // x, b, c. An index equal to the old count shifts nothing.
    list.add(nullptr);
    T** slots = list.data;
    std::move_backward(slots + index, slots + list.count - 1, slots + list.count);
    slots[index] = value;
}

FBitmap::Cache* selectionCacheOf(FBitmap& channel) {
    // The root stores nothing but the channel's display cache in a channel's auxiliary slot.
    return static_cast<FBitmap::Cache*>(channel.auxObject.get());
}

void dropSelectionCache(FBitmap& channel) {
    // The cache leaves the channel's views before the reset deletes it; otherwise the channel
    // would keep a view that no longer exists.
    if (FBitmap::Cache* old = selectionCacheOf(channel)) channel.removeView(old, false, true);
    channel.auxObject.reset<FBitmap::Cache>(nullptr);
}

void renewSelectionCache(FBitmap& channel) {
    // The new cache joins the views before the old one leaves them, and the old one is deleted
    // last, once nothing in the view list refers to it.
    FBitmap::Cache* fresh = newSelectionChannelCache(channel);
    channel.addView(fresh, true);
    if (FBitmap::Cache* old = selectionCacheOf(channel)) channel.removeView(old, false, true);
    channel.auxObject.reset(fresh);  // deletes the old cache
}

// Redraws a channel's area in the tree: its content bounds, or its whole extent.
void redrawChannelArea(FBitmapRoot& root, FBitmap& channel, bool wholeExtent) {
    BoundRect b;
    if (wholeExtent)
        channel.getBounds(b);
    else
        channel.contentBounds(b, 0);
    if (!b.valid()) return;
    // The bounds are in the channel's own coordinates and must be moved by its offset before the
    // root can use them.
    b.offset(channel.offset);
    root.invalidateRectTree(b, true);
}

void writePathRecord(ARCBase& arc, const FStroke::Basis& path) {
    arc.writeInt(0);
    if (const char* name = path.pathName()) {
        // The name in CP932, the code page of the files; "?" for a character it cannot hold.
        const std::string stored = cp932FromUtf8Marked(name);
        // The length includes the closing zero: a two-byte name writes 3 and then three bytes, and
        // an empty name writes 1. A length of 0 is kept for a path without a name.
        const auto length = static_cast<int32_t>(stored.size() + 1);
        arc.writeInt(length);
        arc.write(stored.c_str(), length);
    } else {
        arc.writeInt(0);
    }
    arc.writeInt(path.linkedElementIndex(0));
    arc.writeInt(path.linkedElementIndex(1));
    for (int32_t list = 0; list < 2; ++list) {
        const int32_t n = path.guideCount(list);
        arc.writeInt(n);
        for (int32_t i = 0; i < n; ++i) arc.writeInt(path.guideIndex(list, i));
    }
    arc.writeInt(kRecordBlockFollows);
    arc.writeInt(0);
    path.writeBody(arc);
}

}  // namespace

// --- construction ---

FBitmapRoot::FBitmapRoot(int32_t w, int32_t h) : FBitmapGroup(w, h, 1) {
    initDefaults();
}

void FBitmapRoot::initDefaults() {
    stripePhaseA = 0;
    stripePhaseB = 0;
    channelViewMode = kDefaultChannelViewMode;
    reservedTiles.reset(0, 0, 255);
    reservedTile = PixBlk16(0x8000);
    activeChannel = 0;
    stripePattern = std::make_unique<uint8_t[]>(kStripePatternBytes);
    buildDiagonalStripePattern(
        std::span<uint8_t, kStripePatternBytes>(stripePattern.get(), kStripePatternBytes));
    // The root is its own root, so code that goes through a node's root pointer works on this node
    // too.
    root = this;
    currentPath = nullptr;
}

// The root owns its pending actions, selection channels and paths and deletes them here. Empty
// channel slots hold null, which delete accepts.
FBitmapRoot::~FBitmapRoot() {
    for (Pinsel::PendingAid* aid : pendingAids) delete aid;
    pendingAids.clear();
    for (FBitmap* channel : selectionChannels) delete channel;
    selectionChannels.clear();
    for (FStroke::Basis* path : paths) delete path;
    paths.clear();
    listedPaths_.clear();
    currentPath = nullptr;
    // The members of the edit and floating lists belong to the tree, deleted with it.
    editList.clear();
    floatingList.clear();
}

// --- node interface ---

void FBitmapRoot::updateCaches() {
    for (FBitmap* channel : selectionChannels) {
        if (channel) renewSelectionCache(*channel);
    }
    broadcastToViews(1);
}

// Adds an empty slot. The channel itself is put in by replacePlane, which also attaches it and
// makes its cache.
int32_t FBitmapRoot::appendPlane() {
    return selectionChannels.add(nullptr);
}

int32_t FBitmapRoot::insertPlane(int32_t index) {
    // A negative index appends, an index equal to the count inserts at the end, and a larger one
    // changes nothing and answers -1.
    if (index < 0) return appendPlane();
    if (index > selectionChannels.count) return -1;
    insertPointerAt(selectionChannels, index, static_cast<FBitmap*>(nullptr));
    return index;
}

void FBitmapRoot::removePlane(int32_t index) {
    if (index < 0 || index >= selectionChannels.count) return;
    // Emptying the slot first lets replacePlane redraw the area, detach the channel and drop its
    // cache; afterwards just the null slot has to go.
    replacePlane(index, nullptr);
    selectionChannels.removeRange(index, 1);
}

FBitmap* FBitmapRoot::plane(int32_t index) const {
    if (index < 0 || index >= selectionChannels.count) return nullptr;
    return selectionChannels[index];
}

// Puts p, which may be null, into an existing slot. The root owns p from then on, as its
// destructor deletes what the slots hold. The old channel is detached but not deleted here, so a
// caller that still needs it, or has to free it, must fetch the pointer beforehand.
void FBitmapRoot::replacePlane(int32_t index, FBitmap* p) {
    if (index < 0 || index >= selectionChannels.count) return;
    FBitmap* old = selectionChannels[index];
    // Putting the same channel in again must do nothing, or it would be detached and its cache
    // rebuilt for no change.
    if (old == p) return;
    if (old) {
        // The old channel's area is redrawn while it is still attached and its offset and bounds
        // still describe what was on show.
        redrawChannelArea(*this, *old, false);
        detachSub(old);
        old->isPlaneOfOwner = 0;
        dropSelectionCache(*old);
    }
    selectionChannels[index] = p;
    if (!p) return;
    attachSub(p);
    p->isPlaneOfOwner = 1;
    // In any other view mode the whole extent is redrawn, not just the content bounds that are
    // redrawn at the end.
    if (channelViewMode != kDefaultChannelViewMode) redrawChannelArea(*this, *p, true);
    renewSelectionCache(*p);
    redrawChannelArea(*this, *p, false);
}

void FBitmapRoot::savePixels(ARCBase& arc, Progress* /*progress*/) {
    // The order of these writes is the record's layout: the group part, two settings, the three
    // reserved colour tiles, the single reserved tile, then the paths. Changing it makes existing
    // archives unreadable.
    writeRecordEnd(arc);  // the group part
    arc.writeInt(activeChannel);
    arc.writeInt(channelViewMode);
    constexpr int kTileWriteLevel = 2;
    reservedTiles.r.write(arc, kTileWriteLevel);
    reservedTiles.g.write(arc, kTileWriteLevel);
    reservedTiles.b.write(arc, kTileWriteLevel);
    reservedTile.write(arc, kTileWriteLevel);
    // The flat archives of level 0 carry no paths.
    if (arc.formatLevel <= 0) {
        arc.writeInt(kRecordEnd);
        return;
    }
    arc.writeInt(kPathsFollow);
    arc.writeInt(paths.count);
    // The current path is stored as its place in the list written next, with -1 when there is none
    // or it is not listed.
    arc.writeInt(currentPath ? pathSlot(paths, currentPath) : -1);
    for (FStroke::Basis* path : paths) writePathRecord(arc, *path);
    writeRecordEnd(arc);
}

FBitmap* FBitmapRoot::convert(FBitmap* /*context*/, int32_t /*model*/, int32_t /*bits*/,
                              bool /*withOpeque*/, bool /*withMask*/, bool /*withChildren*/,
                              bool /*withEditList*/) {
    // The result is a fresh root of the same size with copies of the selection channels and paths.
    // The child nodes are not copied, and none of the arguments has an effect.
    auto copy = std::make_unique<FBitmapRoot>(width, height);
    for (int32_t i = 0; i < selectionChannels.count; ++i) {
        // A slot is added even when the channel is null or its copy fails, so the channels keep
        // their indexes: A, null, B leaves B at 2.
        copy->appendPlane();
        copy->notify(evPlanesChanged, copy.get());
        FBitmap* channel = selectionChannels[i];
        if (!channel) continue;
        std::unique_ptr<FBitmap> c(
            channel->copyWithAttributes(channel->width, channel->height, channel->tag, true));
        if (!c) continue;
        c->copyPixelsFrom(*channel);
        if (channel->opequePlane && c->opequePlane) {
            c->opequePlane->copyPixelsFrom(*channel->opequePlane);
        }
        c->setOffset(channel->offset, false);
        // Ownership passes to the new root here, because its slots delete their channels; keeping
        // the unique_ptr as well would delete the channel twice.
        FBitmap* placed = c.release();
        copy->replacePlane(i, placed);
        copy->notify(evPlaneReplaced, copy.get(), placed, i);
    }
    for (FStroke::Basis* path : paths) {
        if (FStroke::Basis* clone = path->clone()) copy->addPath(clone);
    }
    return copy.release();
}

// --- lists of the tree ---

void FBitmapRoot::addFloating(FBitmap* f) {
    // Null and nodes already listed are ignored, so one removal is enough to take a node out.
    if (f && slotInNodes(floatingList, f) < 0) floatingList.add(f);
}

void FBitmapRoot::removeFloating(FBitmap* f) {
    const int32_t slot = slotInNodes(floatingList, f);
    if (slot >= 0) floatingList.removeRange(slot, 1);
}

void FBitmapRoot::rejoinEditList(FBitmap* node) {
    if (node && slotInNodes(editList, node) < 0) editList.add(node);
}

void FBitmapRoot::leaveEditList(FBitmap* node) {
    const int32_t slot = slotInNodes(editList, node);
    if (slot >= 0) editList.removeRange(slot, 1);
}

bool FBitmapRoot::findInEditList(const FBitmap* node, int32_t& slot) const {
    // The slot is written in either case and is -1 when the node is not in the list.
    slot = slotInNodes(editList, node);
    return slot >= 0;
}

// --- pending actions ---

void FBitmapRoot::pushPendingAid(Pinsel::PendingAid* aid) {
    // The stack takes the action over: commitPendingAids or the destructor deletes it.
    if (aid) pendingAids.add(aid);
}

void FBitmapRoot::popPendingAid() {
    // The top action is taken off without being deleted, unlike in commitPendingAids, so the
    // caller must already hold it through pendingAid and becomes responsible for it.
    if (pendingAids.count > 0) pendingAids.removeRange(pendingAids.count - 1, 1);
}

Pinsel::PendingAid* FBitmapRoot::pendingAid() const {
    return pendingAids.count > 0 ? pendingAids[pendingAids.count - 1] : nullptr;
}

// Commits the actions from the newest to the oldest and answers whether there were any. The
// question is settled before the loop, which leaves the stack empty. As the last entry is removed
// after commitPending returns, that call must leave its action on top of the stack.
bool FBitmapRoot::commitPendingAids(int32_t value) {
    const bool any = pendingAids.count > 0;
    while (pendingAids.count > 0) {
        Pinsel::PendingAid* aid = pendingAids[pendingAids.count - 1];
        aid->commitPending(value);  // an action that fails stays on the stack
        pendingAids.removeRange(pendingAids.count - 1, 1);
        delete aid;
    }
    return any;
}

// --- paths ---

namespace {

// The list's room doubles when it is full: the array alone grows by a few entries at a time, and
// copying the whole list that often made adding n paths take time n squared.
void makeRoomForOnePath(Array<FStroke::Basis*>& list) {
    if (list.count >= list.capacity) list.reserve(std::max(list.count, int32_t{16}));
}

}  // namespace

void FBitmapRoot::addPath(FStroke::Basis* path) {
    // Inserting into the set both tests for a duplicate and records the path, without a search
    // through the list. The set and the list must therefore change together, here and in
    // insertPath and removePath.
    if (!path || !listedPaths_.insert(path).second) return;
    makeRoomForOnePath(paths);
    paths.add(path);
    broadcastPathAdded(path);
}

void FBitmapRoot::insertPath(int32_t index, FStroke::Basis* path) {
    if (!path || !listedPaths_.insert(path).second) return;
    makeRoomForOnePath(paths);
    // An index outside the list appends the path. The broadcast below still passes on the index as
    // it was given, such as -1, and not the slot the path landed in.
    if (index < 0 || index >= paths.count)
        paths.add(path);
    else
        insertPointerAt(paths, index, path);
    broadcastPathInserted(index, path);
}

void FBitmapRoot::removePath(FStroke::Basis* path) {
    const int32_t slot = pathSlot(paths, path);
    if (slot < 0) return;
    // Listeners are told while the path is still in the list, so they can look up its place. The
    // path is not deleted here; once it is off the list the destructor no longer frees it either.
    broadcastPathRemoved(path);
    paths.removeRange(slot, 1);
    listedPaths_.erase(path);
}

// --- animated outlines ---

void FBitmapRoot::advanceStripes() {
    // Both phases run through 0..63 and wrap, which keeps the windows taken by the two stripe
    // sources inside the pattern.
    stripePhaseA = (stripePhaseA + 1) % 64;
    stripePhaseB = (stripePhaseB + 1) % 64;
    broadcastViewReset();
}

std::span<const uint8_t, kTileSamples> FBitmapRoot::selectionStripeSource() const {
    // The window slides forward one byte per step, so the stripes move without the pattern being
    // redrawn.
    return std::span<const uint8_t, kTileSamples>(stripePattern.get() + stripePhaseA, kTileSamples);
}

std::span<const uint8_t, kTileSamples> FBitmapRoot::editStripeSource() const {
    // This window starts at 64 for phase 0 and at 1 for phase 63, so it slides the opposite way to
    // the selection stripes. The pattern must hold at least 64 bytes more than kTileSamples.
    return std::span<const uint8_t, kTileSamples>(stripePattern.get() + (64 - stripePhaseB),
                                                  kTileSamples);
}

void FBitmapRoot::drawSelectionStripes(std::span<PixBlk8, 3> displayTiles, const PixBlk1& mask) {
    drawStripesThroughMask(selectionStripeSource().data(), displayTiles, mask);
}

void FBitmapRoot::drawEditStripes(std::span<PixBlk8, 3> displayTiles, const PixBlk1& mask) {
    drawStripesThroughMask(editStripeSource().data(), displayTiles, mask);
}

}  // namespace JQ
