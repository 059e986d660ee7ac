#pragma once
// A layer folder or a top-level group of a document: a node whose content is only its children.
// Its channel layout is that of its first child with channels that is not an adjustment layer.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

class FBitmapGroup : public FBitmap {
  public:
    FBitmapGroup(int32_t width, int32_t height, uint8_t tag) : FBitmap(width, height, tag) {}

    // Exchanges offset and size (not the children) and drops both edit masks.
    void swapContent(FBitmap& other, bool invalidate) override;
    int32_t kind() const override { return kindGroup; }
    bool isCompatible(const FBitmap& other) const override { return other.kind() == kindGroup; }
    bool isGroup() const override { return true; }
    uint16_t defaultValue() const override { return 0; }
    // An empty optional block: the group has no pixels of its own.
    void savePixels(ARCBase& arc, Progress* progress) override;
    void updateChannelList() override;
    FBitmap* createEmpty(int32_t width, int32_t height, uint8_t tag) override;
    // One uniform 0 tile per channel; compositing reads the children.
    void getTiles(TileList& out, IntPoint origin) override;
};

}  // namespace JQ
