#pragma once
// The gradient node (kind 11): draws a colour ramp of one shape into its content plane. This
// holds the node's own members; the ramp and its drawing belong to the gradient renderer.

#include <array>
#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

class FBitmapGrad : public FBitmap {
  public:
    enum Shape : int32_t {
        shapeNone = 0,
        shapeLinear = 2,
        shapeCircular = 3,
        shapeRectangular = 4,
        shapeSquare = 5,
        shapeElliptic = 6,
        shapeAngular = 7,
    };

    FBitmap* contentPlane = nullptr;  // plane 0 the ramp is drawn into; owned unless it is this
    int32_t shape = shapeNone;
    int32_t gradFlags = 0;               // renderer settings; the low two bits are read
    std::array<int32_t, 4> rampState{};  // renderer state words, 0 in a new node
    uint8_t hasTarget = 0;               // contentPlane is bound
    uint8_t rampStale = 1;               // the ramp must be rebuilt before drawing

    FBitmapGrad() = default;
    ~FBitmapGrad() override;

    // Binds a content plane (null unbinds) and resets the drawing state. A different plane bound
    // before is deleted, since the node owned it.
    void bindTarget(FBitmap* target);

    int32_t kind() const override { return kindGrad; }
    int32_t planeCount() const override { return contentPlane ? 1 : 0; }
    uint16_t defaultValue() const override { return 0; }
    // shape, gradFlags and the closing marker; no pixels.
    void savePixels(ARCBase& arc, Progress* progress) override;
    void updateChannelList() override;
    // A new unbound gradient of the size: nothing of this one's ramp is carried over.
    FBitmap* createEmpty(int32_t width, int32_t height, uint8_t tag) override;

  private:
    FBitmapGrad(int32_t width, int32_t height, uint8_t tag) : FBitmap(width, height, tag) {}
    void deleteContentPlane();
};

}  // namespace JQ
