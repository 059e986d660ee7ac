#pragma once
// Records of the root's edit list: which layers are being edited, and moves of them all.

#include <cstdint>
#include <span>

#include "engine/bitmap/node/fbitmap_undo_base.h"
#include "engine/bitmap/runtime/jq_array.h"

namespace JQ {

class FBitmapRoot;

// Toggles the layers' membership in the root's edit list.
class FBitmap::UndoActiveChild : public FBitmap::UndoBase {
  public:
    FBitmapRoot* root;
    Array<FBitmap*> layers;  // not owned
    uint8_t inList;          // the layers are in the edit list now

    UndoActiveChild(FBitmapRoot* root, std::span<FBitmap* const> layers, bool inList);

    void recordTile(int32_t /*tx*/, int32_t /*ty*/) override {}
    void apply(bool refresh) override;
    void discardData() override { layers.clear(); }
    int32_t memorySize() override { return 32; }
};

// The edited layers were moved by (dx, dy); applying moves them back, and again forth.
class FBitmap::UndoActiveChildMove : public FBitmap::UndoBase {
  public:
    FBitmapRoot* root;
    int32_t dx;
    int32_t dy;

    UndoActiveChildMove(FBitmapRoot* root, int32_t dx, int32_t dy) : root(root), dx(dx), dy(dy) {}

    void recordTile(int32_t /*tx*/, int32_t /*ty*/) override {}
    void apply(bool refresh) override;
    void discardData() override {}
    int32_t memorySize() override { return 20; }
};

}  // namespace JQ
