#pragma once
// What a bitmap node needs of the code above it, as interfaces of this library: the owned
// objects it deletes or asks (vector path, render cache, feedback outlines) and the tree root's
// lists. The replaceable services (FBitmapServices) are declared with the node.

#include <cstdint>

namespace JQ {

class ARCBase;
class FBitmap;

namespace FStroke {
// A vector path or text attached to a node; the node owns and deletes it.
class Basis {
  public:
    virtual ~Basis() = default;
    // Copies the layer's lock into the path's own editable byte.
    virtual void setEditable(bool editable) = 0;
    // After the node's content was swapped: lets the path's units refresh; the last answer.
    virtual int32_t refreshUnits() = 0;
    // What the root's path record reads of a path. A new equal path (null: cannot be copied).
    virtual Basis* clone() const { return nullptr; }
    // NUL-terminated name bytes; null for a path without a name.
    virtual const char* pathName() const { return nullptr; }
    // Archive index of linked element 0 or 1, -1 when there is none.
    virtual int32_t linkedElementIndex(int32_t /*which*/) const { return -1; }
    // Guide list 0 or 1: its entry count (0 when missing) and an entry's archive index (-1 empty).
    virtual int32_t guideCount(int32_t /*list*/) const { return 0; }
    virtual int32_t guideIndex(int32_t /*list*/, int32_t /*entry*/) const { return -1; }
    // The path body, written by the path's own archive writer.
    virtual void writeBody(ARCBase& /*arc*/) const {}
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

}  // namespace JQ
