#pragma once
// A layer's whole content exchanged with a saved bitmap (pixels and path); applying exchanges
// them back.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap_undo_base.h"

namespace JQ {

class FBitmap::UndoSwapContent : public FBitmap::UndoBase {
  public:
    FBitmap* layer;
    std::unique_ptr<FBitmap> saved;  // the other content
    uint8_t refreshViews;            // the root's views are told after each exchange

    UndoSwapContent(FBitmap* layer, FBitmap* saved, bool refreshViews)
        : layer(layer), saved(saved), refreshViews(refreshViews ? 1 : 0) {}

    void recordTile(int32_t /*tx*/, int32_t /*ty*/) override {}
    void apply(bool refresh) override;
    void discardData() override { saved.reset(); }
    int32_t memorySize() override;
    void packData() override;
};

}  // namespace JQ
