#pragma once
// The gradient node (kind 11): draws a colour ramp of one shape into its content plane. This
// holds the node's own members; the ramp and its drawing belong to the gradient renderer.

#include <array>
#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

class FBitmapGrad : public FBitmap {
  public:
    // Shape codes, stored in the gradient record.
    enum Shape : int32_t {
        shapeNone = 0,
        shapeFixedDirection = 1,  // along the width, height or a diagonal (gradFlags)
        shapeLinear = 2,
        shapeCircular = 3,
        shapeElliptic = 4,
        shapeSquare = 5,
        shapeRectangular = 6,
        shapeAngular = 7,
        shapeEdgeDistance = 8,  // distance from the edge of a shape bitmap
    };

    // The drawing of the gradient (engine/storage), installed at start-up. Without it the
    // gradient reads no tiles and converts as any node.
    struct DrawingHooks {
        void (*getTiles)(FBitmapGrad& grad, TileList& out, IntPoint origin) = nullptr;
        bool (*readOwnOpequeTile)(FBitmapGrad& grad, PixBlk16& out, IntPoint origin) = nullptr;
        FBitmap* (*convert)(FBitmapGrad& grad, FBitmap* context, int32_t model, int32_t bits,
                            bool withOpeque, bool withMask, bool withChildren,
                            bool withEditList) = nullptr;
    };
    static DrawingHooks& drawingHooks();

    FBitmap* contentPlane = nullptr;  // plane 0 the ramp is drawn into; owned unless it is this
    int32_t shape = shapeNone;
    int32_t gradFlags = 0;               // renderer settings; the low two bits are read
    std::array<int32_t, 4> rampState{};  // renderer state words, 0 in a new node
    uint8_t hasTarget = 0;               // contentPlane is bound
    uint8_t rampStale = 1;               // the ramp must be rebuilt before drawing
    AuxSlot drawing;                     // geometry and lookup tables of the drawing code; owned

    FBitmapGrad() = default;
    ~FBitmapGrad() override;

    // Binds a content plane (null unbinds) and resets the drawing state. A different plane bound
    // before is deleted, since the node owned it.
    void bindTarget(FBitmap* target);

    int32_t kind() const override { return kindGrad; }
    int32_t planeCount() const override { return contentPlane ? 1 : 0; }
    int32_t isGenerated() const override { return 1; }
    bool hasOwnOpeque(IntPoint /*p*/) override { return contentPlane != nullptr; }
    // 0 without a ramp; the ramp's uniform opacity when it is 0 or 65535, else 65534.
    uint16_t ownOpequeValue(IntPoint p) override;
    FBitmap* plane(int32_t index) const override { return index == 0 ? contentPlane : nullptr; }
    // Index 0 only: the old ramp is detached (not deleted), the new one attached as plane.
    void setPlane(int32_t index, FBitmap* ramp) override;
    void getTiles(TileList& out, IntPoint origin) override;
    bool readOwnOpequeTile(PixBlk16& out, IntPoint origin) override;
    FBitmap* convert(FBitmap* context, int32_t model, int32_t bits, bool withOpeque, bool withMask,
                     bool withChildren, bool withEditList) override;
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
