#pragma once
// What the tree root needs of code above it, as interfaces of this folder: the painting engine's
// pending actions, the undo records of edit-list changes and the selection channels' display
// cache. The higher folders install their implementations at start-up (rootNeighbours()); tests
// install fakes. The tree operations the root calls (merging, coverage transfer, per-tile
// opacity) and the undo records are replaceable the same way and default to the tree's own.

#include <cstdint>
#include <span>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/node/fbitmap_undo_base.h"

namespace JQ {

class PixBlk16;

namespace Pinsel {
// What the root needs of a pending edit action of the painting engine (its Aid): it only
// stacks, commits and deletes it.
class PendingAid {
  public:
    virtual ~PendingAid() = default;
    virtual void commitPending(int32_t value) = 0;
};
}  // namespace Pinsel

// A list of undo records applied as one (the undo code's record list).
class EditUndoList : public FBitmap::UndoBase {
  public:
    // Appends a record; the list owns it.
    virtual void append(FBitmap::UndoBase* record) = 0;
    // Moves every record of other to the end of this list; other ends empty.
    virtual void takeRecordsFrom(EditUndoList& other) = 0;
    virtual int32_t recordCount() const = 0;
};

// Makes the records the root hands out; each is owned by the caller.
class EditUndoRecords {
  public:
    virtual ~EditUndoRecords() = default;
    virtual EditUndoList* newList() = 0;
    // Membership of the layers (copied) in the root's edit list; inList: they are in it now.
    virtual FBitmap::UndoBase* activeChild(FBitmap& root, std::span<FBitmap* const> layers,
                                           bool inList) = 0;
    // A child just taken out of parent at index; the record owns it while the removal stands.
    virtual FBitmap::UndoBase* childDeleted(FBitmap& parent, int32_t index, FBitmap& child) = 0;
    // A recorder of the layer's tiles, installed as its change recorder during an edit.
    virtual FBitmap::UndoBase* tileRecorder(FBitmap& layer) = 0;
};

struct RootNeighbours {
    EditUndoRecords* undoRecords = nullptr;  // not owned; null: the tree's own records
    // Draws a layer into its parent with its compose mode; null: mergeIntoParent.
    void (*mergeIntoParent)(FBitmap& layer) = nullptr;
    // Screens the source's composite into the target plane; null: transferFrom in mode 4.
    void (*transferCoverage)(FBitmap& target, FBitmap& source) = nullptr;
    // The opacity of a node at a tile, every factor applied; null: readOpequeTile.
    void (*readOpacityTile)(FBitmap& node, PixBlk16& out, IntPoint origin) = nullptr;
    // The display cache of a selection channel; null: a plain tile map over the plane.
    FBitmap::Cache* (*newSelectionCache)(FBitmap& channel) = nullptr;
};

RootNeighbours& rootNeighbours();

// The installed undo records, else the tree's own.
EditUndoRecords& installedUndoRecords();
// The installed tree operations, else the tree's own.
void mergeLayerIntoParent(FBitmap& layer);
void transferLayerCoverage(FBitmap& target, FBitmap& source);
void readLayerOpacityTile(FBitmap& node, PixBlk16& out, IntPoint origin);
FBitmap::Cache* newSelectionChannelCache(FBitmap& channel);

}  // namespace JQ
