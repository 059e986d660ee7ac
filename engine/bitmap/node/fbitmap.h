#pragma once
// The one node type of every image: a layer tree, a folder, an RGB or CMYK layer, one plane, a
// mask, a solid colour or a gradient. A node holds an ordered list of owned children (back to
// front), changed only through its child operations, and a bundle of layer attributes with optional
// owned companions (mask, opacity plane, floating selection), links up the tree (parent, root),
// observers (views, listeners, change recorder) and caches. The pixel operations are virtual with
// neutral defaults here; the plane and multi-plane kinds replace them.
//
// Membership in a tree is only the parent and root links; attachSub and detachSub are the only
// operations that change them. The destructor does not unlink the node: callers take it out of
// the tree first, or delete the whole tree from its top.
//
// Every change of pixels or attributes is followed by an invalidation that climbs to the root
// (change_notify.cpp); guarded entry points check visibility, lock and extent, tell the change
// recorder and invalidate before calling the pixel operations (guarded_access.cpp).

#include <cstdint>
#include <memory>
#include <span>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/bitmap/runtime/jq_array.h"
#include "engine/bitmap/runtime/jq_string.h"
#include "engine/bitmap/values/fcolor_list.h"
#include "engine/bitmap/values/fcolor_value.h"
#include "engine/bitmap/values/pix_vec.h"

namespace JQ {

class ARCBase;
class FBStat;
class PixBlk16;
class PixBlk8;
class TileList;
class ValueGrid;
class ValueGridList;
struct FBitmapServices;

// Kind codes answered by FBitmap::kind (10 is not used).
enum BitmapKind : int32_t {
    kindRoot = 1,
    kindGroup = 2,
    kindTexture = 3,
    kindSimpleColor = 4,
    kind1Bit = 5,
    kind8Bit = 6,
    kind16Bit = 7,
    kindRGB = 8,
    kindMLT = 9,
    kindGrad = 11,
    kindFilter = 12,
    kindCMYK = 13,
};

// Answer of every per-tile question for a tile whose samples differ.
inline constexpr uint16_t kMixedTile = 0xFFFE;

// Quotient rounded toward minus infinity (b > 0): pixel to tile coordinates.
constexpr int32_t floorDiv(int32_t a, int32_t b) {
    return (a >= 0 || a % b == 0) ? a / b : a / b - 1;
}
// Remainder matching floorDiv: -1 mod 64 is 63.
constexpr int32_t floorMod(int32_t a, int32_t b) {
    return a - floorDiv(a, b) * b;
}
// The 64 x 64 tile square whose top-left sample is origin.
inline BoundRect tileRect(IntPoint origin) {
    BoundRect r;
    r.set(origin.x, origin.y, origin.x + 63, origin.y + 63, false);
    return r;
}

class FBitmap {
  public:
    class Cache;
    class CacheFBitmap;
    class CacheIcon;  // engine/tree/icon
    class UndoBase;
    // The undo records (engine/tree/undo).
    class UndoChg;
    class Undo;
    class UndoAry;
    class UndoSwapContent;
    class UndoNewSelectionBase;
    class UndoNewSelection;
    class UndoDelSelection;
    class UndoRevSelection;
    class UndoActiveChild;
    class UndoActiveChildMove;
    class UndoOffset;
    class UndoOffsetSelection;
    class UndoPath;
    class UndoWidthHeight;
    class UndoRot90;
    class UndoRev;
    class UndoChildBase;
    class UndoChildAdd;
    class UndoChildIns;
    class UndoChildDel;

    // The path view kept for an attached path (owned by the node; stroke_view.h).
    class StrokeViewTmp;

    // Progress of long operations; the painting engine implements it.
    class Progress {
      public:
        virtual ~Progress() = default;
        virtual void begin(int32_t /*total*/, const char* /*label*/) {}
        virtual void step(int32_t /*count*/) {}
        virtual int32_t end() { return 0; }
        // The user cancelled: the display closes before the cancel error unwinds.
        virtual void abortProgress() {}
    };

    // Busy indication of long operations without a known length; the painting engine implements it.
    class Clock {
      public:
        virtual ~Clock() = default;
        virtual void beginBusy() {}
        virtual void endBusy() {}
        // Polled during the work; may raise the cancel error.
        virtual void tickBusy() {}
    };

    // A deep-owning row of outline objects: copying clones each object.
    class AttachmentRow : public Array<GStroke*> {
      public:
        AttachmentRow() = default;
        AttachmentRow(const AttachmentRow& other);
        AttachmentRow(AttachmentRow&& other) noexcept = default;
        AttachmentRow& operator=(const AttachmentRow& other);
        AttachmentRow& operator=(AttachmentRow&& other) noexcept;
        ~AttachmentRow() { deleteAll(); }
        void deleteAll();
    };

    // Owner of the auxiliary object: deletes it through the deleter it was given.
    class AuxSlot {
      public:
        template <typename T>
        void reset(T* object) {
            ptr_.reset(object ? new Holder<T>(object) : nullptr);
        }
        void* get() const { return ptr_ ? ptr_->object() : nullptr; }

      private:
        struct Base {
            virtual ~Base() = default;
            virtual void* object() const = 0;
        };
        template <typename T>
        struct Holder : Base {
            explicit Holder(T* o) : owned(o) {}
            void* object() const override { return owned.get(); }
            std::unique_ptr<T> owned;
        };
        std::unique_ptr<Base> ptr_;
    };

    // --- fields, in declared order ---
    Array<AttachmentRow> attachmentRows;  // feedback objects shown by every view
    Array<Cache*> views;                  // display views (not owned)
    Array<FBitmap*> dependents;           // nodes whose display follows this one (not owned)
    Array<FBStat*> listeners;             // event listeners (not owned)
    UndoBase* recorder = nullptr;         // told of every tile before it changes (not owned)
    FBitmap* parent = nullptr;
    FBitmap* root = nullptr;
    FBitmap* mask = nullptr;           // owned
    FBitmap* opequePlane = nullptr;    // owned unless opequeBorrowed
    FBitmap* editMask = nullptr;       // one-bit change mask while in the edit list; owned
    AuxSlot auxObject;                 // owned object of another subsystem
    FBitmap* floating = nullptr;       // floating selection; owned
    FBitmap* previewBackup = nullptr;  // content kept during a transform preview; owned
    int32_t composeMode = kBlendNormal;
    uint16_t opacity = 0xFFFF;
    String name;
    IntPoint offset;  // origin in the parent's coordinates
    uint8_t visible = 1;
    uint8_t editable = 1;
    uint8_t tag = 0;  // given at construction, carried into copies
    int32_t width = 0;
    int32_t height = 0;
    uint8_t unbounded = 0;  // extent is the union of the children
    uint8_t isPlaneOfOwner = 0;
    uint8_t opequeBorrowed = 0;
    FColorValue colorValue;  // display colour and its two names
    FColor16 blankColor{0, 0, 0, 0xFFFF};
    FColorList channelColors;  // rebuilt by updateChannelList
    uint8_t channelsStale = 1;
    BoundRect boundsCache;  // union of the visible children (unbounded nodes)
    uint8_t boundsStale = 0;
    uint8_t inEditList = 0;
    FStroke::Basis* path = nullptr;           // owned
    StrokeViewTmp* pathView = nullptr;        // owned
    RenderCacheTable* renderCache = nullptr;  // owned
    CacheFBitmap* tileCache = nullptr;        // dirty map of the node's tiles; owned
    CacheFBitmap* parentTileCache = nullptr;  // dirty map in the parent's tile grid; owned

    FBitmap(int32_t width, int32_t height, uint8_t tag);
    // Unbounded, size 0 and tag 0: covers whatever it is composited over.
    FBitmap() : FBitmap(0, 0, 0) { unbounded = 1; }
    FBitmap(const FBitmap&) = delete;
    FBitmap& operator=(const FBitmap&) = delete;

    // --- virtual interface (defaults are those of the base node) ---
    // Bounded: (0, 0)-(width-1, height-1); unbounded: the cached union of visible children.
    virtual BoundRect& getBounds(BoundRect& out);
    virtual void swapContent(FBitmap& /*other*/, bool /*flag*/) {}
    virtual ~FBitmap();
    // The shared layer writer (a service of the storage code).
    virtual void save(ARCBase& arc, Progress* progress);
    virtual int32_t kind() const = 0;
    virtual void fill(const PixVec& /*colour*/, int32_t /*flags*/) {}
    virtual void invert(int32_t /*flags*/) {}
    virtual bool isCompatible(const FBitmap& /*other*/) const { return false; }
    virtual void updateCaches() {}
    virtual bool getUniformColor(PixVec& /*out*/) { return false; }
    // Without an opacity plane: defaultValue and true; with one: its uniform value, if any.
    virtual bool uniformOpeque(uint16_t& out);
    virtual bool isPlane() const { return false; }
    virtual bool isMultiPlane() const { return false; }
    virtual bool isGroup() const { return false; }
    virtual bool isFilterBitmap() const { return false; }
    virtual bool isReservedKind() const { return false; }
    virtual bool hasPixels() const { return false; }
    virtual void copyPixelsFrom(FBitmap& /*source*/) {}
    // 0 stored pixels; -1 multi-plane images; 1 generated (gradient, filtered, texture).
    virtual int32_t isGenerated() const { return 0; }
    virtual int32_t planeCount() const { return 0; }
    virtual void get2x2(IntPoint p, uint16_t out[4]);
    virtual bool hasOwnOpeque(IntPoint /*p*/) { return false; }
    virtual uint16_t ownOpequeValue(IntPoint /*p*/) { return 0; }
    virtual bool readOwnOpequeTile(PixBlk16& /*out*/, IntPoint /*origin*/) { return false; }
    virtual uint16_t defaultValue() const { return 0xFFFF; }
    virtual int32_t appendPlane() { return 0; }
    virtual int32_t insertPlane(int32_t /*index*/) { return 0; }
    virtual void removePlane(int32_t /*index*/) {}
    virtual FBitmap* plane(int32_t /*index*/) const { return nullptr; }
    virtual void setPlane(int32_t /*index*/, FBitmap* /*plane*/) {}
    virtual void compact() {}
    virtual void pack() {}
    virtual void savePixels(ARCBase& /*arc*/, Progress* /*progress*/) {}
    virtual void updateChannelList() {}
    // A new empty node of the same kind, owned by the caller.
    virtual FBitmap* createEmpty(int32_t width, int32_t height, uint8_t tag) = 0;
    // A new node converted to a colour model and depth (the base: a service of the tree code).
    virtual FBitmap* convert(FBitmap* context, int32_t model, int32_t bits, bool withOpeque,
                             bool withMask, bool withChildren, bool withEditList);
    // First value of getColor, 0 when it gives none.
    virtual uint16_t getPixel(IntPoint p);
    // One sample per tile of getTiles at the point (coordinates taken modulo 64, floored).
    virtual void getColor(IntPoint p, PixVec& out);
    virtual void setPixel(IntPoint /*p*/, uint16_t /*v*/, bool /*flag*/) {}
    virtual void setColor(IntPoint /*p*/, const PixVec& /*colour*/, bool /*flag*/) {}
    // The composite grey tile (a service of the tree operations).
    virtual void readTile16(PixBlk16& out, IntPoint origin);
    // The base grey tile reduced to its high bytes.
    virtual void readTile8(PixBlk8& out, IntPoint origin);
    virtual void getTiles(TileList& /*out*/, IntPoint /*origin*/) {}
    virtual void readRectRaw(IntPoint /*src*/, IntPoint /*dst*/, int32_t /*w*/, int32_t /*h*/,
                             ValueGrid& /*grid*/) {}
    virtual void readRectColor(IntPoint /*src*/, IntPoint /*dst*/, int32_t /*w*/, int32_t /*h*/,
                               ValueGridList& /*grids*/) {}
    virtual void copyTileFromAt(int32_t /*tx*/, int32_t /*ty*/, int32_t /*sx*/, int32_t /*sy*/,
                                FBitmap& /*source*/) {}
    // Exchanges the tile with the other bitmap's tile at the same position.
    virtual void swapTile(int32_t /*tx*/, int32_t /*ty*/, FBitmap& /*other*/) {}
    virtual void writeTile(const PixBlk16& /*tile*/, IntPoint /*origin*/, bool /*flag*/) {}
    virtual void writeTileColor(const TileList& /*tiles*/, IntPoint /*origin*/, bool /*flag*/) {}
    virtual void writeRectRaw(IntPoint /*src*/, IntPoint /*dst*/, int32_t /*w*/, int32_t /*h*/,
                              const ValueGrid& /*grid*/, bool /*flag*/) {}
    virtual void writeRectColor(IntPoint /*src*/, IntPoint /*dst*/, int32_t /*w*/, int32_t /*h*/,
                                const ValueGridList& /*grids*/, bool /*flag*/) {}
    // Row pointers: one pointer to 16-bit samples per channel, in channel order.
    virtual void putRow(IntPoint /*p*/, int32_t /*length*/, uint16_t* const* /*rows*/,
                        bool /*flag*/) {}
    virtual void fillRow(IntPoint /*p*/, int32_t /*length*/, const PixVec& /*colour*/,
                         bool /*flag*/) {}
    virtual void getRow(IntPoint /*p*/, int32_t /*length*/, uint16_t* const* /*rows*/) {}
    // Uniform value of the tile at an origin, kMixedTile when its samples differ.
    virtual uint16_t tileValue(IntPoint /*origin*/) { return kMixedTile; }
    virtual uint16_t tileValue2(IntPoint /*origin*/, int32_t /*flags*/) { return kMixedTile; }
    virtual int64_t memorySize() const { return 0; }

    // --- services installed by later parts of the library ---
    static FBitmapServices& services();

    // --- tree and attributes (fbitmap_tree.cpp) ---
    void initLinks();
    // Plane factory (with the plane kinds): bits 1, 8 or 16 (0 takes the model's depth: kind 5
    // -> 1, 7 -> 16, else 8); any other depth gives null.
    static FBitmap* createPlane(int32_t width, int32_t height, uint8_t tag, int32_t bits,
                                const FBitmap* model);
    FBitmap* child(int32_t i) const { return children_.data[i]; }
    int32_t childCount() const { return children_.count; }
    std::span<FBitmap* const> children() const {
        return {children_.data, static_cast<size_t>(children_.count)};
    }
    // Adds a child at the end; returns its index (-1 for a null child).
    int32_t appendChild(FBitmap* child, bool notify);
    // A negative index appends; event 14 carries the index as given. Returns where it is.
    int32_t insertChild(int32_t index, FBitmap* child, bool notify);
    // Takes the child out without deleting it.
    void removeChild(int32_t index, bool notify);
    void attachSub(FBitmap* sub);
    void detachSub(FBitmap* sub);
    void setOffset(IntPoint p, bool update);
    void updatePlaneBounds();
    IntPoint& absoluteOffset(IntPoint& out, bool excludeSelf) const;
    void setSize(int32_t width, int32_t height);
    void setWidth(int32_t w) { setSize(w, height); }
    void setHeight(int32_t h) { setSize(width, h); }
    void setVisible(bool v) { setVisibleFlag(v); }
    void setVisibleFlag(bool v);
    void setEditable(bool v);
    void setOpacity(uint16_t o);
    // Compared without regard to letter case; an unchanged name sends nothing.
    void setName(const String& s);
    void setComposeMode(int32_t m);
    // The colour and both names; an equal value (names compared exactly) sends nothing.
    void setColorValue(const FColorValue& c);
    // Replace a companion; the old one is unlinked, not deleted. The same one changes nothing.
    void setMask(FBitmap* m, bool notify);
    void setOpeque(FBitmap* p, bool notify);
    void setFloating(FBitmap* f);
    // Delete the old companion and attach a new plane filled with the value.
    void newMask(uint16_t fill, int32_t bits);
    void newOpeque(uint16_t fill, int32_t bits);
    void newFloating(uint16_t fill, int32_t bits);
    void deleteFloating();
    // An empty node of this kind with the display colour (and an empty opacity plane).
    FBitmap* copyWithAttributes(int32_t width, int32_t height, uint8_t tag, bool withOpeque);
    int32_t swapContentAndPath(FBitmap& other, bool flag);
    // Depth of the first plane found below (1, 8, 16), else fallback.
    int32_t sampleBits(int32_t fallback) const;
    bool findInRootList(int32_t& slot) const;
    FBitmapRootLists* rootLists() const;
    void markBoundsStale();
    // Content bounds against a value: a plane's scan (a service); a multi-plane node's opacity
    // plane, or without one the union of its planes; any other node answers getBounds.
    BoundRect& contentBounds(BoundRect& out, uint16_t value);
    // Widens area (normalized first when valid) by the bounds of every visible child, moved
    // by the child's offset; an invalid area becomes the first child's bounds.
    void uniteChildBounds(BoundRect& area);
    // Brings an attached path's rendering up to date before pixels are read.
    void syncStroke();
    void releaseRenderCache();
    // The channel layout, rebuilt first when stale; every reader of the layout asks here.
    FColorList& getChannelColors() {
        if (channelsStale) {
            updateChannelList();
            channelsStale = 0;
        }
        return channelColors;
    }

    // --- attachment rows ---
    // Moves the objects into the row (created as needed); the given array is emptied and freed.
    // A negative row is refused and the objects stay with the caller.
    void addAttachment(int32_t row, Array<GStroke*>& objects, bool showInViews);
    // Deletes the row's objects (after offering them to the views); returns how many there were.
    int32_t clearAttachments(int32_t row, bool handToViews);
    AttachmentRow* attachmentRow(int32_t row);

    // Estimated memory of the node (and its subtree), charged by undo records.
    int64_t memoryFootprint(bool withChildren);

    // --- listeners, views and events (change_notify.cpp) ---
    int32_t addListener(FBStat* listener);
    int32_t removeListener(FBStat* listener);
    // Delivers to this node's listeners, then to each ancestor's, re-reading counts each step.
    void notify(int32_t code, FBitmap* source, void* argument = nullptr, int32_t index = 0,
                int32_t extra1 = 0, int32_t extra2 = 0);
    int32_t addView(Cache* view, bool notify);
    bool removeView(Cache* view, bool deleteIt, bool notify);

    // --- invalidation ---
    void invalidate(const BoundRect& rect, bool flag);
    void invalidatePoint(IntPoint p, bool flag);
    void invalidateAll(bool flag);
    // The node and every node below it redraw whole (an adjustment layer's filter changed).
    void invalidateTree();
    // Invalidates the tiles the node shows in, skipping those where nothing of it shows.
    void invalidateBounds(IntPoint delta, bool flag);
    void broadcastToDependents(const BoundRect& rect, bool flag);
    void broadcastPointToDependents(IntPoint p, bool flag);
    void broadcastAllToDependents(bool flag);
    void invalidateRectTree(const BoundRect& rect, bool flag);
    void invalidatePointTree(IntPoint p, bool flag);
    void broadcastToViews(int32_t value);
    void broadcastPathAdded(FStroke::Basis* path);
    void broadcastPathInserted(int32_t index, FStroke::Basis* path);
    void broadcastPathRemoved(FStroke::Basis* path);
    void broadcastViewRefresh();
    void broadcastViewReset();

    // --- per-tile opacity ---
    enum OpacityFlags : int32_t {
        opLayerOpacity = 1,  // apply the layer opacity
        opOwnOpacity = 2,    // opacity plane or own opacity of generated kinds
        opMask = 4,          // consult the mask
        opClip = 8,          // clip to the node's bounds
        opChildren = 16,     // include the children
        opAll = 31,
    };
    // 0 nothing shows, 0xFFFF full cover, 0xFFFE partial, or another uniform opacity.
    uint16_t tileOpacityClass(IntPoint origin, int32_t flags);
    uint16_t areaOpacityClass(IntPoint origin, int32_t columns, int32_t rows);

    // --- change recorder and guarded access (guarded_access.cpp) ---
    // Tiles are addressed by floor division, so -64..-1 is tile -1.
    void touchTile(IntPoint p);
    void touchRect(const BoundRect& rect);
    bool contains(IntPoint p) const;
    bool spanIntersects(IntPoint p, int32_t length) const;
    bool tileIntersects(IntPoint origin) const;
    void putPixelChecked(IntPoint p, uint16_t value, bool invalidate);
    void putColorChecked(IntPoint p, const PixVec& colour, bool invalidate);
    void fillRowChecked(IntPoint p, int32_t length, const PixVec& colour, bool invalidate);
    void putRowChecked(IntPoint p, int32_t length, uint16_t* const* rows, bool invalidate);
    void putTileChecked(const PixBlk16& tile, IntPoint origin, bool invalidate);
    void putColorTileChecked(const TileList& tiles, IntPoint origin, bool invalidate);
    void getRowChecked(IntPoint p, int32_t length, uint16_t* const* rows);
    void getOpequeRow(IntPoint p, int32_t length, uint16_t* buffer);
    void getBlkChecked(PixBlk16& out, IntPoint origin);
    void getTilesChecked(TileList& out, IntPoint origin);

  private:
    Array<FBitmap*> children_;  // owned, back to front; changed only by the child operations

    // What to redraw for the node's content: its content bounds against 0, or its whole bounds
    // while no scan is installed (redrawing more than changed is always safe).
    BoundRect& redrawArea(BoundRect& out);
    void registerWithRoot(FBitmap* sub);
    static void unregisterFromRoot(FBitmap* sub);
};

// Services of later parts of the library, installed at start-up (FBitmap::services()). A base
// operation whose service is missing raises errNoTileBuffer: the node has nothing to produce
// the pixels or records with, and answering nothing would pass for a result.
struct FBitmapServices {
    // The shared layer writer behind FBitmap::save.
    void (*saveLayer)(FBitmap& node, ARCBase& arc, FBitmap::Progress* progress) = nullptr;
    // The shared conversion behind the base convert; a new node owned by the caller.
    FBitmap* (*convert)(FBitmap& node, FBitmap* context, int32_t model, int32_t bits,
                        bool withOpeque, bool withMask, bool withChildren,
                        bool withEditList) = nullptr;
    // Composite grey tile of a node (base readTile16).
    void (*compositeGreyTile)(FBitmap& node, PixBlk16& out, IntPoint origin) = nullptr;
    // Content bounds of a plane against a value (other nodes answer their bounds).
    BoundRect& (*contentBounds)(FBitmap& node, BoundRect& out, uint16_t value) = nullptr;
    // Re-renders an attached path into the node's pixels (a node without a path needs none).
    void (*syncStroke)(FBitmap& node) = nullptr;
    // A new 1-bit plane of the layer's size from the coverage of its opacity plane (or of the
    // layer itself); null when that source is missing or is not a single plane.
    FBitmap* (*create1BitMask)(FBitmap& layer, bool fromOpeque, int32_t level) = nullptr;
    // A resized copy of a node with pixels (kind 0 interpolating, 1 nearest, 2 zoom engine);
    // null for a node without pixels.
    FBitmap* (*createResized)(FBitmap& node, int32_t width, int32_t height, bool withOpeque,
                              int32_t kind, FBitmap::Progress* progress) = nullptr;
};

}  // namespace JQ
