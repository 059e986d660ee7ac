/*
 * Moves selection channels between the root's plane slots and the records, and inverts them.
 * isHeld decides the next apply: set, the held channel goes back into its slot; clear, the slot's
 * channel is taken out and owned by the record. Each move updates the slot, the parent link and
 * the isPlaneOfOwner flag before the root is notified.
 */
#include "engine/tree/undo/undo_selection.h"

#include "engine/bitmap/node/fb_stat.h"
#include "engine/tree/undo/pack_tree.h"

namespace JQ {

namespace {

// The root's setPlane links the planes in and out; a root kind that only fills the slot gets
// the links here.
void unlinkChannel(FBitmap& root, FBitmap* channel) {
    if (!channel) return;
    // Skips the detach when setPlane already did it.
    if (channel->parent == &root) root.detachSub(channel);
    channel->isPlaneOfOwner = 0;
}

void linkChannel(FBitmap& root, FBitmap* channel) {
    if (!channel) return;
    if (channel->parent != &root) root.attachSub(channel);
    channel->isPlaneOfOwner = 1;
}

}  // namespace

FBitmap::UndoNewSelectionBase::UndoNewSelectionBase(FBitmap* r, int32_t i, bool removeNow)
    : root(r), index(i) {
    // With a null root or an index out of range nothing is taken and isHeld stays 0.
    if (removeNow && root && index >= 0 && index < root->planeCount()) takeOut(true);
}

FBitmap::UndoNewSelectionBase::~UndoNewSelectionBase() = default;

void FBitmap::UndoNewSelectionBase::takeOut(bool notifyRoot) {
    FBitmap* current = root->plane(index);
    root->setPlane(index, nullptr);
    unlinkChannel(*root, current);
    held.reset(current);
    if (notifyRoot) root->notify(evPlaneReplaced, root, nullptr, index);
    // Set even when the slot was empty and held is null, so the direction still alternates.
    isHeld = 1;
}

void FBitmap::UndoNewSelectionBase::apply(bool refresh) {
    if (!root || index < 0 || index >= root->planeCount()) return;
    // Decided once from the slot before the exchange, so the broadcasts before and after come as a
    // pair or not at all.
    const bool tellViews = refresh && root->plane(index);
    if (tellViews) root->broadcastToViews(1);
    if (isHeld) {
        FBitmap* current = root->plane(index);
        FBitmap* channel = held.release();
        root->setPlane(index, channel);
        unlinkChannel(*root, current);
        linkChannel(*root, channel);
        root->notify(evPlaneReplaced, root, channel, index);
        isHeld = 0;
    } else {
        takeOut(true);
    }
    if (tellViews) root->broadcastToViews(1);
}

void FBitmap::UndoNewSelectionBase::discardData() {
    held.reset();
    isHeld = 0;
}

void FBitmap::UndoNewSelectionBase::packData() {
    if (held) packTree(*held);
}

void FBitmap::UndoRevSelection::apply(bool refresh) {
    if (!root) return;
    if (FBitmap* channel = root->plane(index)) channel->invert(refresh ? 1 : 0);
}

}  // namespace JQ
