#pragma once
// Records of child layers added, inserted or removed. The three forms differ only in how they
// are made; while a record holds the child out of the tree it owns it (when owns is set).

#include <cstdint>

#include "engine/bitmap/node/fbitmap_undo_base.h"

namespace JQ {

class FBitmap::UndoChildBase : public FBitmap::UndoBase {
  public:
    FBitmap* parent;
    FBitmap* child;  // the held child; null while it is in the tree
    int32_t index;   // position in the parent's children; -1: the last one
    uint8_t held;
    uint8_t owns;  // a held child is deleted with the record

    UndoChildBase(FBitmap* parent, FBitmap* child, int32_t index, bool held, bool owns)
        : parent(parent), child(child), index(index), held(held ? 1 : 0), owns(owns ? 1 : 0) {}
    UndoChildBase(const UndoChildBase&) = delete;
    UndoChildBase& operator=(const UndoChildBase&) = delete;
    ~UndoChildBase() override;

    void recordTile(int32_t /*tx*/, int32_t /*ty*/) override {}
    // Held: puts the child back at the index (appends past the end); else takes it out.
    void apply(bool refresh) override;
    void discardData() override;
    int32_t memorySize() override;
    void packData() override;
};

// A child was appended.
class FBitmap::UndoChildAdd : public FBitmap::UndoChildBase {
  public:
    explicit UndoChildAdd(FBitmap* parent) : UndoChildBase(parent, nullptr, -1, false, true) {}
};

// A child was inserted at index.
class FBitmap::UndoChildIns : public FBitmap::UndoChildBase {
  public:
    UndoChildIns(FBitmap* parent, int32_t index)
        : UndoChildBase(parent, nullptr, index, false, true) {}
};

// Child index was removed; the record holds it.
class FBitmap::UndoChildDel : public FBitmap::UndoChildBase {
  public:
    UndoChildDel(FBitmap* parent, int32_t index, FBitmap* removed)
        : UndoChildBase(parent, removed, index, true, true) {}
};

}  // namespace JQ
