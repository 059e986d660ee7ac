#pragma once
// What a bitmap node needs of the code above it, as interfaces of this library: the owned
// objects it deletes or asks (vector path, render cache, feedback outlines) and the tree root's
// lists. The replaceable services (FBitmapServices) are declared with the node.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/runtime/jq_array.h"
#include "engine/bitmap/runtime/jq_string.h"

namespace JQ {

class ARCBase;
class FBitmap;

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

namespace FStroke {
class View;
class Undo;  // the path code's undo record (engine/tree/undo/undo_path.h)
class Base;
class Unit;
class Pt;
class AttrString;
class Basis;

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

// Object list links. Every path object starts with them, so one pointer type links objects of
// every class. prev/next: the circular list of a path's objects, the path itself being the
// head. chainPrev/chainNext: neighbouring segments of a chain (a ring when the chain is closed).
class Chain {
  public:
    Base* prev = nullptr;
    Base* next = nullptr;
    Unit* chainPrev = nullptr;
    Unit* chainNext = nullptr;

    // Links object into the list right before node; before the path's head appends at the end.
    static void linkBefore(Base* node, Base* object);
    // Joins the list neighbours and points both own list links at this object.
    void unlink();
};

// Kind codes, also the tags of the path record's entries.
enum ObjectKind : int32_t { kindPt = 2, kindUnitBez = 257, kindAttrString = 514, kindBasis = 1024 };

// The polymorphic root of every path object. holders: the segments holding this object in an
// attribute slot; users: the segments using it as a point. Both arrays exist only while they
// have entries.
class Base : public Chain {
  public:
    explicit Base(Basis* owner = nullptr) : owner(owner) {}
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;
    virtual ~Base() = default;

    virtual int32_t kind() const = 0;
    virtual bool isBasis() const { return false; }
    virtual bool isPt() const { return false; }
    virtual bool isControlPt() const { return false; }
    virtual bool isUnit() const { return false; }
    virtual bool isAttr() const { return false; }
    // Appends the object's points (a segment's non-null points in index order).
    virtual void collectPts(Array<Pt*>& /*out*/) const {}
    // Told to each holder when an attached object is removed, and when it comes back.
    virtual void forget(Base* /*object*/) {}
    virtual void remember(Base* /*object*/) {}
    virtual void reverse() {}
    virtual void markDirty() {}
    virtual bool isDirty() const { return false; }
    virtual FRectF bounds() const { return {}; }
    // A new object of the same kind without points, links or lists; null when not copyable.
    virtual Base* cloneEmpty() const { return nullptr; }
    // The kind-specific part of the object's record.
    virtual void write(ARCBase& arc) const = 0;
    // Turns the serials read from a record into objects of the table (entry s + 1 for s).
    virtual void resolve(std::span<Base* const> /*table*/) {}
    // Runs after insertion and after a point moves.
    virtual void changed() {}

    int32_t addHolder(Base* segment);
    int32_t addUser(Base* segment);
    // First occurrence; an emptied array is freed.
    void removeUser(Base* segment);
    void removeHolder(Base* segment);
    void collectUsers(Array<Base*>& out) const;
    void collectHolders(Array<Base*>& out) const;
    // changed on this object and on everything reachable through holders.
    void notifyChanged();
    int32_t userCount() const { return users ? users->count : 0; }
    int32_t holderCount() const { return holders ? holders->count : 0; }

    uint8_t live = 1;
    String name;
    Basis* owner = nullptr;
    std::unique_ptr<Array<Base*>> holders;
    std::unique_ptr<Array<Base*>> users;
    int32_t serial = 0;  // index in the record being written or read
};

// A segment. The bounds cache is valid while dirty is 0; visited is scratch of the chain walks;
// linked is carried by the record and passes markDirty on; attrs[0] carries the chain's text.
class Unit : public Base {
  public:
    explicit Unit(Basis* owner = nullptr) : Base(owner) {}

    int32_t kind() const override { return 0; }
    bool isUnit() const override { return true; }
    // Sets dirty, passes itself on to linked (each segment once per call) and tells the views.
    void markDirty() override;
    bool isDirty() const override { return dirty != 0; }
    FRectF bounds() const override;
    // The Unit part of the record: linked, the three attribute slots.
    void write(ARCBase& arc) const override;
    void resolve(std::span<Base* const> table) override;

    virtual bool isBezier() const { return false; }
    // Fills the unit's flattened polygons; answers its text or null.
    virtual AttrString* polygons(TmpPolyPolygon& /*out*/) const { return nullptr; }
    virtual bool intersectsRect(const FRectF& /*rect*/) const { return true; }
    virtual bool hitTest(const TmpPoint& /*p*/, float /*tolerance*/) const { return true; }
    virtual Pt* pt(int32_t /*index*/) const { return nullptr; }
    virtual Undo* setPt(int32_t /*index*/, Pt* /*point*/, bool /*withUndo*/) { return nullptr; }
    virtual int32_t ptCount() const { return 0; }
    virtual Undo* fitToText(bool /*withUndo*/) { return nullptr; }
    virtual FRectF computeBounds() const { return {}; }
    // Appends the segment's Bezier control points (start anchor first); none here.
    virtual void appendControls(TmpPolygon& /*out*/) const {}

    // The first segment of an open chain; this segment on a closed one.
    Unit* chainStart();
    // Whether other is the chain start or met walking forward from it before this segment.
    bool chainReaches(const Unit* other);
    void insertAfter(Unit* segment);
    void cutAfter();
    // The control points of the chain through this segment (3n + 1, closed for a ring) and the
    // first text a segment of it carries, or null. Leaves visited alone.
    AttrString* chainControls(TmpPolygon& out);

    mutable FRectF boundsCache;
    mutable uint8_t dirty = 1;
    uint8_t visited = 0;
    Base* linked = nullptr;
    Base* attrs[3] = {nullptr, nullptr, nullptr};
    // Raw serials between reading and resolving.
    int32_t linkedSerial = -1;
    int32_t attrSerials[3] = {-1, -1, -1};
    // Propagation stamp of markDirty: a record can make linked cyclic.
    uint32_t dirtyStamp = 0;
};

// An attribute held by segments (slot 0 carries the chain's text).
class Attr : public Base {
  public:
    using Base::Base;
    bool isAttr() const override { return true; }
    // The area the attribute covers when laid along control polygons (3n + 1 points each):
    // here the union of the polygons' bounds, the empty rectangle for no polygon.
    virtual FRectF pathBounds(const TmpPolyPolygon& polygons) const {
        FRectF area;
        for (const TmpPolygon& polygon : polygons) {
            FRectF one;
            area.unite(one.boundsOf({polygon.begin(), polygon.end()}));
        }
        return area;
    }
    // The attribute as a path transform leaves it (a new attribute outside any path), or null
    // when the transform does not change it; here always null.
    virtual Attr* transformed(bool /*flipX*/, bool /*flipY*/, float /*scaleX*/, float /*scaleY*/,
                              float /*angle*/, const TmpPoint* /*offset*/,
                              const TmpPoint* /*centre*/) const {
        return nullptr;
    }
};

// The text attached to a path's chain (its body is the path text code above this library).
class AttrString : public Attr {
  public:
    static constexpr int32_t kTextKind = kindAttrString;
    using Attr::Attr;
    int32_t kind() const override { return kTextKind; }
    FRectF bounds() const override { return {}; }
    // Through the registered text writer; nothing of its own without one.
    void write(ARCBase& arc) const override;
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
    // A new equal text outside any path; null when the text cannot be copied.
    virtual AttrString* clone() const { return nullptr; }
};

// A unit as the path hands it out for rendering its text.
struct UnitEntry {
    TmpPolyPolygon polygons;   // flattened
    TmpPolygon controlPoints;  // 3n + 1 Bezier points with the unit's closed flag
    AttrString* text = nullptr;
};

// One edit handle of a path: what it was built from and the outline that shows it.
class Guide {
  public:
    Guide() = default;
    Guide(const Guide&) = delete;
    Guide& operator=(const Guide&) = delete;
    virtual ~Guide() { delete outline; }
    virtual int32_t kind() const = 0;  // 1 point, 2 Bezier, 3 line
    // Compares with a guide of the same kind.
    virtual bool equals(const Guide& other) const = 0;
    // The path object the guide is built from: equal guides of a kind share it (null: none).
    virtual const void* identity() const { return nullptr; }
    // The same objects, positions read again.
    virtual Guide* clone() const = 0;

    GStroke* outline = nullptr;  // owned
};

// A vector path: the head of its object list, which it owns with the guides. active lists the
// selected objects; the seven derived sets are rebuilt from it while guidesDirty is set.
class Basis : public Base {
  public:
    explicit Basis(Basis* owner = nullptr, int32_t layerPath = 0);
    // Reads a path record (its header first); a refused record leaves nothing behind.
    Basis(ARCBase& arc, Basis* owner);
    ~Basis() override;

    int32_t kind() const override { return kindBasis; }
    bool isBasis() const override { return true; }
    // Marks every segment of the list dirty, oldest first.
    void markDirty() override;
    // The path contents after its header (the caller writes the header).
    void write(ARCBase& arc) const override;

    // Copies the layer's lock into the path's own editable byte.
    virtual void setEditable(bool isEditable) { editable = isEditable ? 1 : 0; }
    // After the node's content was swapped: lets the path's units refresh; the last answer.
    virtual int32_t refreshUnits();
    // A deep copy through the path record (null when no path reader is installed).
    virtual Basis* clone() const;
    // NUL-terminated name bytes; null for a path without a name.
    virtual const char* pathName() const { return name.text; }
    // What the record header holds of the path's own links and lists: always none.
    virtual int32_t linkedElementIndex(int32_t /*which*/) const { return -1; }
    virtual int32_t guideCount(int32_t /*list*/) const { return 0; }
    virtual int32_t guideIndex(int32_t /*list*/, int32_t /*entry*/) const { return -1; }
    // The path body, written by the path's own archive writer.
    virtual void writeBody(ARCBase& arc) const { write(arc); }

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
    virtual bool unitPolygons(TmpPolyPolygon& out, int32_t index);
    // Every chain of Bezier segments, oldest first, with its flattened polygons, its control
    // points and its text: what the text along the chain is laid on.
    virtual void collectUnits(std::vector<UnitEntry>& out);

    // --- the object list ---
    // Appends the object (newest), takes it in, runs changed, notifies and marks it dirty.
    void insert(Base* object);
    // Whether the list holds no object.
    bool emptyList() const { return next == this; }
    // Calls f on every object, oldest first (newestFirst: the other way). f may not unlink.
    template <class F>
    void forEach(F&& f, bool newestFirst = false) const {
        for (Base* o = newestFirst ? prev : next; o != this; o = newestFirst ? o->prev : o->next)
            f(o);
    }
    void setVisited(uint8_t value);
    // Passes the full-redraw flag to every view; full also sets guidesDirty.
    void invalidateViews(bool full);

    // --- editing (the path code, engine/stroke) ---
    // Inserts with an UndoBaseIns (present, owns) when withUndo.
    Undo* insert(Base* object, bool withUndo, bool owns);
    // Activation; each returns its record (an UndoAry, UndoActiveDel, UndoActiveDelAll) or null.
    Undo* activate(Base* object, bool withUndo, bool exclusive);
    Undo* deactivate(Base* object, bool withUndo);
    Undo* deactivateAll(bool withUndo);
    Undo* toggleActive(Base* object, bool withUndo, bool exclusive);
    Undo* toggleActiveList(const Array<Base*>& objects, bool withUndo, bool exclusive);
    bool isActive(const Base* object) const;
    // Hit tests within t on both axes; null when nothing is there.
    Pt* anchorAt(const TmpPoint& p, float t) const;
    Unit* unitAt(const TmpPoint& p, float t) const;
    Pt* selectedPointAt(const TmpPoint& p, float t) const;
    Pt* handleAt(const TmpPoint& p, float t) const;
    Unit* selectedUnitAt(const TmpPoint& p, float t) const;
    // The points that move with the active objects, each once.
    void collectMovingPoints(Array<Pt*>& out) const;
    bool moveActive(const TmpPoint& offset);
    void copySelectedUnits(Array<Base*>& out) const;
    void showOutline(const GStroke& outline);
    void hideOutlines();
    // The derived selection sets; false when guidesDirty was clear.
    bool rebuildSelectionSets();
    void buildOutlines(Array<GStroke*>& out) const;
    // Path-wide operations.
    Undo* transform(bool selectedOnly, bool flipX, bool flipY, float scaleX, float scaleY,
                    float angle, const TmpPoint* offset, const TmpPoint* centre, bool withUndo,
                    bool withAttributes);
    void collectPoints(Array<Pt*>& out, bool withControls) const;
    void collectSelectedAttrs(Array<Base*>& out) const;
    void collectAttrs(Array<Base*>& out) const;
    Undo* removeCascade(Base* object, bool withUndo, bool owns);
    void rebuildGuides(Array<Guide*>& out, bool withChainUnits);
    void setShown(uint8_t flag);
    bool chainPolylines(TmpPolyPolygon& out, int32_t index);
    struct ChainText {
        TmpPolygon polygon;
        AttrString* text = nullptr;
    };
    bool chainTexts(Array<ChainText>& out, int32_t index);

    Array<Base*> active;
    Array<Base*> activeUnits;
    Array<Base*> wholeUnits;
    Array<Base*> activePoints;
    Array<Base*> unitAnchors;
    Array<Base*> chainUnits;
    Array<Base*> chainAnchors;
    Array<Base*> shownHandles;
    Array<Guide*> guides;  // owned
    uint8_t guidesDirty = 0;
    uint8_t shown = 1;
    uint8_t editable = 1;
    int32_t layerPath = 0;

  protected:
    // For subclasses that copy their own fields: an empty path with this one's flags.
    Basis(const Basis& other) : Basis(nullptr, other.layerPath) {
        shown = other.shown;
        editable = other.editable;
    }
};

// The reader of path records, installed by the path code (engine/stroke); clone reads through
// it. A registered reader and writer of the text kind (514) serve its record entries.
struct PathRecordServices {
    Basis* (*readPath)(ARCBase& arc) = nullptr;
    AttrString* (*readText)(ARCBase& arc, Basis* owner) = nullptr;
    void (*writeText)(const AttrString& text, ARCBase& arc) = nullptr;
};
PathRecordServices& pathRecordServices();

// The object that serial s names in a record's table (entry s + 1); any serial outside
// -1 .. N - 2 names nothing. Serials come from files, so every value is safe.
Base* objectOfSerial(std::span<Base* const> table, int32_t serial);

}  // namespace FStroke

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
