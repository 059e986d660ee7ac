#pragma once
// The texture node (kind 3): an unbounded fill that repeats the pattern held in its content
// plane in both directions, the pattern's offset giving the phase. Without a pattern it shows
// nothing.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

class FBitmapTexture : public FBitmap {
  public:
    // The pattern plane. Replacing it does not delete the old one (whoever bound it takes it
    // back); the plane still bound when the node goes is deleted with it.
    FBitmap* contentPlane = nullptr;

    FBitmapTexture() = default;
    ~FBitmapTexture() override;

    // Binds the pattern plane (index 0 only); the channel list must follow it.
    void setPlane(int32_t index, FBitmap* plane) override;
    FBitmap* plane(int32_t index) const override { return index == 0 ? contentPlane : nullptr; }
    int32_t planeCount() const override { return 1; }
    int32_t isGenerated() const override { return 1; }

    int32_t kind() const override { return kindTexture; }
    uint16_t defaultValue() const override { return 0; }
    // The pattern's opacity repeats with its samples: the node's own opacity, mixed in general.
    bool hasOwnOpeque(IntPoint /*p*/) override { return true; }
    uint16_t ownOpequeValue(IntPoint /*p*/) override { return 0xFFFE; }
    // false without a pattern.
    bool readOwnOpequeTile(PixBlk16& out, IntPoint origin) override;
    // The repeated pattern's channel tiles at a tile origin of this node.
    void getTiles(TileList& out, IntPoint origin) override;
    void updateChannelList() override;
    // A new texture of the size without a pattern.
    FBitmap* createEmpty(int32_t width, int32_t height, uint8_t tag) override;

  private:
    FBitmapTexture(int32_t width, int32_t height, uint8_t tag) : FBitmap(width, height, tag) {}
};

}  // namespace JQ
