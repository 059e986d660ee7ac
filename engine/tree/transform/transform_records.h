#pragma once
// What the document transforms need of the undo code: the list they return and the records of
// offsets, sizes, content exchanges, quarter turns, mirrors and path changes. The undo code
// installs its maker at start-up (setTransformRecords); tests install fakes.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/node/fbitmap_undo_base.h"

namespace JQ {

using UndoRecord = std::unique_ptr<FBitmap::UndoBase>;

class TransformRecords {
  public:
    virtual ~TransformRecords() = default;
    // An empty list in the done state: applying it takes back its records, last first.
    virtual UndoRecord newList() = 0;
    virtual void append(FBitmap::UndoBase& list, UndoRecord record) = 0;
    // The target's offset before the change.
    virtual UndoRecord offset(FBitmap& target, IntPoint before) = 0;
    // The size (and with withOffset the offset) of a target without pixels before the change.
    virtual UndoRecord widthHeight(FBitmap& target, int32_t width, int32_t height, IntPoint before,
                                   bool withOffset) = 0;
    // The target's old content, handed to the record.
    virtual UndoRecord swapContent(FBitmap& target, std::unique_ptr<FBitmap> oldContent) = 0;
    // The target was turned by turns quarter turns clockwise.
    virtual UndoRecord rotate90(FBitmap& target, int32_t turns) = 0;
    // The target was mirrored.
    virtual UndoRecord mirrored(FBitmap& target, bool topBottom, bool leftRight) = 0;
    // A path was moved: its path undo list (owned from here on) wrapped as a document record.
    virtual UndoRecord pathChange(std::unique_ptr<FStroke::Undo> pathUndo) = 0;
};

// Null until installed; the document transforms raise errNoTileBuffer without a maker.
void setTransformRecords(TransformRecords* records);
TransformRecords* transformRecords();

}  // namespace JQ
