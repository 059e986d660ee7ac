#pragma once
// Records of a bitmap's placement and geometry: offset, size, quarter turns and mirrors. Each
// keeps what the next application sets and stores what it replaced. The turns and mirrors come
// from the transform code, reached through undoTransforms() (tests install their own).

#include <cstdint>

#include "engine/bitmap/node/fbitmap_undo_base.h"

namespace JQ {

// The transforms the records replay; missing ones raise errNoTileBuffer when a record needs them.
struct UndoTransforms {
    // A new copy of the bitmap turned by quarter turns (clockwise), owned by the caller.
    FBitmap* (*createRotated90)(FBitmap& bitmap, int32_t turns, bool flag) = nullptr;
    // Mirrors the bitmap in place.
    void (*mirror)(FBitmap& bitmap, bool topBottom, bool leftRight, bool flag) = nullptr;
};

UndoTransforms& undoTransforms();

// After a record exchanged a node's content: when that changed its size (a multi-plane image
// exchanges its size without a resize), the dirty maps of the old tile grid go and its views
// (the icons) are told, as a resize would.
void afterContentExchange(FBitmap& node, int32_t oldWidth, int32_t oldHeight);

class FBitmap::UndoOffset : public FBitmap::UndoBase {
  public:
    FBitmap* bitmap;
    int32_t x;  // the offset the next application sets
    int32_t y;

    UndoOffset(FBitmap* bitmap, IntPoint offset) : bitmap(bitmap), x(offset.x), y(offset.y) {}

    void recordTile(int32_t /*tx*/, int32_t /*ty*/) override {}
    void apply(bool refresh) override;
    void discardData() override {}
    int32_t memorySize() override { return 32; }
};

// A selection's offset: the root's views redraw the outline after each exchange.
class FBitmap::UndoOffsetSelection : public FBitmap::UndoOffset {
  public:
    using UndoOffset::UndoOffset;
    void apply(bool refresh) override;
};

class FBitmap::UndoWidthHeight : public FBitmap::UndoBase {
  public:
    FBitmap* bitmap;
    int32_t width;  // the size (and offset) the next application sets
    int32_t height;
    int32_t x;
    int32_t y;
    uint8_t withOffset;  // the offset is set too (it is stored back either way)

    UndoWidthHeight(FBitmap* bitmap, int32_t width, int32_t height, IntPoint offset,
                    bool withOffset)
        : bitmap(bitmap),
          width(width),
          height(height),
          x(offset.x),
          y(offset.y),
          withOffset(withOffset ? 1 : 0) {}

    void recordTile(int32_t /*tx*/, int32_t /*ty*/) override {}
    void apply(bool refresh) override;
    void discardData() override {}
    int32_t memorySize() override { return 32; }
};

class FBitmap::UndoRot90 : public FBitmap::UndoBase {
  public:
    FBitmap* bitmap;
    int32_t turns;  // quarter turns the next application inverts and makes; low two bits count

    UndoRot90(FBitmap* bitmap, int32_t turns) : bitmap(bitmap), turns(turns) {}

    void recordTile(int32_t /*tx*/, int32_t /*ty*/) override {}
    void apply(bool refresh) override;
    void discardData() override {}
    int32_t memorySize() override { return 16; }
};

class FBitmap::UndoRev : public FBitmap::UndoBase {
  public:
    FBitmap* bitmap;
    uint8_t topBottom;  // the mirror that was made
    uint8_t leftRight;

    UndoRev(FBitmap* bitmap, bool topBottom, bool leftRight)
        : bitmap(bitmap), topBottom(topBottom ? 1 : 0), leftRight(leftRight ? 1 : 0) {}

    void recordTile(int32_t /*tx*/, int32_t /*ty*/) override {}
    void apply(bool refresh) override;
    void discardData() override {}
    int32_t memorySize() override { return 16; }
};

}  // namespace JQ
