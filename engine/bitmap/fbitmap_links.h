#pragma once
// What a bitmap node needs of the code above it, as interfaces of this library: the owned
// objects it deletes or asks (vector path, path view, render cache, feedback outlines), the
// tree root's lists, and replaceable services (plane factory, layer writer, composite grey
// tile, content bounds, path sync) that later parts of the library install at start-up.

#include <cstdint>

#include "engine/bitmap/bound_rect.h"

namespace JQ {

class ARCBase;
class FBitmap;
class PixBlk16;

namespace FStroke {
// A vector path or text attached to a node; the node owns and deletes it.
class Basis {
  public:
    virtual ~Basis() = default;
    // Copies the layer's lock into the path's own editable byte.
    virtual void setEditable(bool editable) = 0;
    // After the node's content was swapped: lets the path's units refresh; the last answer.
    virtual int32_t refreshUnits() = 0;
};
}  // namespace FStroke

// An outline object of the tool engine shown by every view of a node (attachment rows).
class GStroke {
  public:
    virtual ~GStroke() = default;
    // A new object with the colour, placement values and flags of this one.
    virtual GStroke* clone() const = 0;
};

// Cached composites of a subtree, one record per 64 x 64 tile; owned by the node.
class RenderCacheTable {
  public:
    virtual ~RenderCacheTable() = default;
    // Gives back every composite buffer the table holds.
    virtual void releaseBuffers() = 0;
};

// The lists a tree root keeps of nodes below it (floating bitmaps, the edit list). A node finds
// them on its root through this interface.
class FBitmapRootLists {
  public:
    virtual ~FBitmapRootLists() = default;
    virtual void addFloating(FBitmap* floating) = 0;  // unless already listed
    virtual void removeFloating(FBitmap* floating) = 0;
    // Puts a node flagged inEditList back into the edit list without moving it.
    virtual void rejoinEditList(FBitmap* node) = 0;
    virtual void leaveEditList(FBitmap* node) = 0;
    // Whether node stands in the edit list, with its slot.
    virtual bool findInEditList(const FBitmap* node, int32_t& slot) const = 0;
};

// Services of later parts of the library. Each pointer may be null; the node then does the
// conservative thing noted beside it.
struct FBitmapServices {
    // New 1-, 8- or 16-bit plane with its super-tile table; null: no plane.
    FBitmap* (*createPlane)(int32_t width, int32_t height, uint8_t tag, int32_t bits) = nullptr;
    // The shared layer writer; null: nothing is written.
    void (*saveLayer)(FBitmap& node, ARCBase& arc) = nullptr;
    // Composite grey tile of a node (base readTile16); null: a uniform 0 tile.
    void (*compositeGreyTile)(FBitmap& node, PixBlk16& out, IntPoint origin) = nullptr;
    // Content bounds against a value; null: the node's bounds.
    BoundRect& (*contentBounds)(FBitmap& node, BoundRect& out, uint16_t value) = nullptr;
    // Re-renders an attached path into the node's pixels; null: nothing to do.
    void (*syncStroke)(FBitmap& node) = nullptr;
};

}  // namespace JQ
