#pragma once
// The texture node (kind 3): repeats the pattern held in its content plane. This holds the
// node's own members; the pattern's drawing belongs to the texture renderer.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

class FBitmapTexture : public FBitmap {
  public:
    // The pattern plane; not owned (whoever binds it keeps it).
    FBitmap* contentPlane = nullptr;

    FBitmapTexture() = default;

    // Binds the pattern plane (the index is not used); the channel list must follow it.
    void setPlane(int32_t index, FBitmap* plane) override;

    int32_t kind() const override { return kindTexture; }
    uint16_t defaultValue() const override { return 0; }
    void updateChannelList() override;
    // A new texture of the size without a pattern.
    FBitmap* createEmpty(int32_t width, int32_t height, uint8_t tag) override;

  private:
    FBitmapTexture(int32_t width, int32_t height, uint8_t tag) : FBitmap(width, height, tag) {}
};

}  // namespace JQ
