#pragma once
// The tree's own undo records behind the root's EditUndoRecords: the root uses them unless the
// application installs others (rootNeighbours().undoRecords).

#include "engine/tree/root/root_neighbours.h"

namespace JQ {

class TreeUndoRecords : public EditUndoRecords {
  public:
    EditUndoList* newList() override;
    FBitmap::UndoBase* activeChild(FBitmap& root, std::span<FBitmap* const> layers,
                                   bool inList) override;
    FBitmap::UndoBase* childDeleted(FBitmap& parent, int32_t index, FBitmap& child) override;
    // Saves the layer's opacity tiles too: merging into it may change them.
    FBitmap::UndoBase* tileRecorder(FBitmap& layer) override;
};

TreeUndoRecords& treeUndoRecords();

}  // namespace JQ
