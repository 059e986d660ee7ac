#pragma once
// What a bitmap node needs of the code above it, as interfaces of this library: the owned
// objects it deletes or asks (vector path, render cache, feedback outlines) and the tree root's
// lists. The replaceable services (FBitmapServices) are declared with the node.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/runtime/jq_array.h"

namespace JQ {

class ARCBase;
class FBitmap;

class GStroke;

namespace FStroke {
class View;

// One entry of a unit's text item list, in the order the text was written.
struct TextItem {
    enum Kind : int32_t { characters, faceName, spacing, size, colour, fontValue, fontFlag };
    Kind kind = characters;
    const uint16_t* codes = nullptr;  // characters: 16-bit codes ended by 0
    const char* face = nullptr;       // faceName: NUL-terminated CP932 bytes
    float number = 0;                 // spacing, size
    int32_t colourKind = 0;           // colour: 0 the direct kind; others are ignored
    uint16_t red = 0, green = 0, blue = 0;
    int32_t value = 0;  // fontValue (16 bits), fontFlag
};

// The text attached to a path unit.
class AttrString {
  public:
    static constexpr int32_t kTextKind = 514;
    virtual ~AttrString() = default;
    virtual int32_t kind() const { return kTextKind; }
    virtual FRectF bounds() const { return {}; }
    virtual int32_t alignment() const { return 0; }  // 1 centred, 2 end, 3 spread
    virtual int32_t direction() const { return 0; }  // 3, 4 and 5 are vertical
    virtual std::span<const TextItem> items() const { return {}; }
    // Measures the text with its fonts: width, glyph count and the width without spacing;
    // returns the glyph count.
    virtual int32_t measure(float& width, int32_t& glyphs, float& widthWithoutSpacing) const {
        width = widthWithoutSpacing = 0;
        glyphs = 0;
        return 0;
    }
};

// A unit of a path; the Bezier units give flattened polygons and may carry text.
class Unit {
  public:
    virtual ~Unit() = default;
    virtual FRectF bounds() const { return {}; }
    virtual bool isBezier() const { return false; }
    // Fills the unit's flattened polygons; answers its text or null.
    virtual AttrString* polygons(TmpPolyPolygon& /*out*/) const { return nullptr; }
};

// A unit as the path hands it out for rendering its text.
struct UnitEntry {
    TmpPolyPolygon polygons;   // flattened
    TmpPolygon controlPoints;  // 3n + 1 Bezier points with the unit's closed flag
    AttrString* text = nullptr;
};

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

    // --- what the path views touch ---
    Array<View*> views;         // registered views, in registration order (not owned)
    int32_t changeCounter = 0;  // copied into a new view
    // Registers a view (once) and marks it stale; removeView forgets it.
    void addView(View& view);
    void removeView(View& view);
    // When stale, rebuilds the outline objects for the style and appends them (owned by the
    // list's holder) to out.
    virtual void rebuildOutlines(std::vector<GStroke*>& /*out*/, uint8_t /*style*/) {}
    // Appends the flattened polygons of every Bezier unit (index < 0) or of one; whether it
    // produced anything.
    virtual bool unitPolygons(TmpPolyPolygon& /*out*/, int32_t /*index*/) { return false; }
    // Every unit with its polygons, control points and text.
    virtual void collectUnits(std::vector<UnitEntry>& /*out*/) {}
};
}  // namespace FStroke

// An outline object of the tool engine shown by every view of a node (attachment rows). The
// subclasses live with the device-context wrapper that draws them (engine/display/wdc).
class GStroke {
  public:
    virtual ~GStroke() = default;
    // 3 line, 4 oval, 5 rectangle, 6 polygon, 7 poly-polygon, 8 text, 9 Bezier; 0 none.
    virtual int32_t kind() const { return 0; }
    // Anchored: the degenerate valid rectangle at the anchor; otherwise shapeBounds.
    virtual FRectF bounds() const {
        if (!anchored) return shapeBounds();
        FRectF r;
        return r.set({dx, dy}, {dx, dy}, false);
    }
    // The bounds of the outline's own coordinates; the empty rectangle here.
    virtual FRectF shapeBounds() const { return {}; }
    // A new outline of the same class and geometry, with tag -1, anchor (0, 0), not anchored.
    virtual GStroke* clone() const = 0;
    // Moves the outline's own coordinates (not the anchor).
    virtual void moveBy(const TmpPoint& /*offset*/) {}

    // Copies tag, anchor and anchored from another outline (what clone leaves out).
    void copyPlacement(const GStroke& from) {
        tag = from.tag;
        dx = from.dx;
        dy = from.dy;
        anchored = from.anchored;
    }

    // A point of the shape on the view: anchored shapes keep their pixel size and only the
    // anchor follows the zoom; then the offset, when given, is added.
    TmpPoint& placePoint(TmpPoint& p, float zoom, const TmpPoint* offset) const {
        if (anchored) {
            p.x += zoom * dx;
            p.y += zoom * dy;
        } else {
            p.x *= zoom;
            p.y *= zoom;
        }
        if (offset) p += *offset;
        return p;
    }

    int32_t tag = -1;  // the handle this outline stands for; -1 none
    float dx = 0;      // anchor point (document coordinates)
    float dy = 0;
    // The outline's coordinates are screen-pixel offsets from the anchor: it keeps its size at
    // every zoom (handles, cross-hairs, labels).
    uint8_t anchored = 0;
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
