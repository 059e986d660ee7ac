/*
 * Builds the undo records for edits to a tree as newly allocated objects, through one shared
 * factory.
 */
#include "engine/tree/undo/tree_undo_records.h"

#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/undo/undo_children.h"
#include "engine/tree/undo/undo_edit_list.h"
#include "engine/tree/undo/undo_list.h"
#include "engine/tree/undo/undo_tiles.h"

namespace JQ {

EditUndoList* TreeUndoRecords::newList() {
    return new FBitmap::UndoAry;
}

FBitmap::UndoBase* TreeUndoRecords::activeChild(FBitmap& root, std::span<FBitmap* const> layers,
                                                bool inList) {
    // If root is not an FBitmapRoot the cast gives null, and applying the record does nothing.
    return new FBitmap::UndoActiveChild(dynamic_cast<FBitmapRoot*>(&root), layers, inList);
}

FBitmap::UndoBase* TreeUndoRecords::childDeleted(FBitmap& parent, int32_t index, FBitmap& child) {
    // The record starts out holding the child and deletes it with itself unless an apply has put
    // it back first.
    return new FBitmap::UndoChildDel(&parent, index, &child);
}

FBitmap::UndoBase* TreeUndoRecords::tileRecorder(FBitmap& layer) {
    return new FBitmap::Undo(&layer, true);
}

TreeUndoRecords& treeUndoRecords() {
    static TreeUndoRecords records;
    return records;
}

}  // namespace JQ
