/*
 * Links the transforms and the undo code in both directions through one call. The transforms
 * receive a maker that builds the concrete undo records, and the undo code receives the functions
 * that turn and mirror when a record is replayed. The call has to come before the first document
 * transform, which raises an error without a maker.
 */
#include "engine/tree/transform/transform_undo.h"

#include "engine/tree/transform/mirror.h"
#include "engine/tree/transform/quarter_turns.h"
#include "engine/tree/transform/transform_records.h"
#include "engine/tree/undo/undo_content.h"
#include "engine/tree/undo/undo_geometry.h"
#include "engine/tree/undo/undo_list.h"
#include "engine/tree/undo/undo_path.h"

namespace JQ {

namespace {

class TreeTransformRecords final : public TransformRecords {
  public:
    UndoRecord newList() override { return std::make_unique<FBitmap::UndoAry>(); }
    // The cast throws std::bad_cast for any other kind of list. The record is released from its
    // unique_ptr at the call.
    void append(FBitmap::UndoBase& list, UndoRecord record) override {
        // Only lists made by newList above reach here.
        dynamic_cast<FBitmap::UndoAry&>(list).append(record.release());
    }
    UndoRecord offset(FBitmap& target, IntPoint before) override {
        return std::make_unique<FBitmap::UndoOffset>(&target, before);
    }
    UndoRecord widthHeight(FBitmap& target, int32_t width, int32_t height, IntPoint before,
                           bool withOffset) override {
        return std::make_unique<FBitmap::UndoWidthHeight>(&target, width, height, before,
                                                          withOffset);
    }
    UndoRecord swapContent(FBitmap& target, std::unique_ptr<FBitmap> oldContent) override {
        return std::make_unique<FBitmap::UndoSwapContent>(&target, oldContent.release(), true);
    }
    UndoRecord rotate90(FBitmap& target, int32_t turns) override {
        return std::make_unique<FBitmap::UndoRot90>(&target, turns);
    }
    UndoRecord mirrored(FBitmap& target, bool topBottom, bool leftRight) override {
        return std::make_unique<FBitmap::UndoRev>(&target, topBottom, leftRight);
    }
    UndoRecord pathChange(std::unique_ptr<FStroke::Undo> pathUndo) override {
        return std::make_unique<FBitmap::UndoPath>(pathUndo.release());
    }
};

// Fits createRotated90 to the hook's raw pointer: the caller owns the result, which is null for a
// bitmap without pixels.
FBitmap* turnedCopy(FBitmap& bitmap, int32_t turns, bool withOpacity) {
    return createRotated90(bitmap, turns, withOpacity).release();
}

}  // namespace

void installTransformUndo() {
    // Static because setTransformRecords keeps only the address; a repeated call installs the same
    // object again.
    static TreeTransformRecords records;
    setTransformRecords(&records);
    UndoTransforms& replay = undoTransforms();
    replay.createRotated90 = &turnedCopy;
    replay.mirror = &mirror;
}

}  // namespace JQ
