#pragma once
// A vector path edit, wrapped from the path code's own undo record.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap_undo_base.h"

namespace JQ {

namespace FStroke {
// The path code's undo record (a toggle like the bitmap records).
class Undo {
  public:
    virtual ~Undo() = default;
    virtual void apply() = 0;
    // Bytes charged: 4 for every kind of path record.
    virtual int32_t size() { return 4; }
    virtual bool canMerge(Undo* /*other*/) { return false; }
    // Takes other over.
    virtual void merge(Undo* /*other*/) {}
};
}  // namespace FStroke

class FBitmap::UndoPath : public FBitmap::UndoBase {
  public:
    std::unique_ptr<FStroke::Undo> pathUndo;

    explicit UndoPath(FStroke::Undo* pathUndo) : pathUndo(pathUndo) {}

    void recordTile(int32_t /*tx*/, int32_t /*ty*/) override {}
    void apply(bool refresh) override;
    void discardData() override {}
    int32_t memorySize() override { return pathUndo ? pathUndo->size() : 0; }
    // Another path record whose path change this record's path change can merge.
    bool canAbsorb(UndoBase* later) override;
    // Takes later's path change over and deletes later.
    void absorb(UndoBase* later) override;
};

}  // namespace JQ
