#pragma once
// The top of a document's layer tree: a group that also keeps what belongs to the document
// rather than to a layer. Its planes are the selection channels (owned, entries may be null);
// the edit list holds the layers being edited as floating selections (children elsewhere in the
// tree, not owned); the floating list mirrors the layers' floating selections; pending actions
// of the painting engine and the document's paths are owned. The stripe pattern animates the
// outlines of the selection and of the edit list in the views.

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_set>

#include "engine/bitmap/runtime/jq_array.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/root_neighbours.h"
#include "engine/tree/root/stripe_pattern.h"

namespace JQ {

class PixBlk1;

class FBitmapRoot : public FBitmapGroup, public FBitmapRootLists {
  public:
    static constexpr int32_t kDefaultChannelViewMode = 16;
    static constexpr int64_t kMemorySize = 2664;

    Array<FBitmap*> editList;
    Array<FBitmap*> selectionChannels;
    Array<FBitmap*> floatingList;
    std::unique_ptr<uint8_t[]> stripePattern;  // kStripePatternBytes
    int32_t stripePhaseA = 0;                  // selection stripes, 0..63
    int32_t stripePhaseB = 0;                  // edit-list stripes, 0..63
    int32_t activeChannel = 0;                 // the channel edit actions use as the selection
    // Archived; when not 16, replacing a channel also redraws the new channel's whole extent.
    int32_t channelViewMode = kDefaultChannelViewMode;
    // Kept and archived only, so that files read and written again keep their content.
    RgbTiles reservedTiles;
    PixBlk16 reservedTile;
    Array<Pinsel::PendingAid*> pendingAids;  // newest last
    Array<FStroke::Basis*> paths;            // no duplicates
    FStroke::Basis* currentPath = nullptr;

    FBitmapRoot(int32_t width, int32_t height);
    ~FBitmapRoot() override;

    // The state of a new root; the tree reader and convert start from it as well.
    void initDefaults();

    // --- node interface ---
    int32_t kind() const override { return kindRoot; }
    bool isCompatible(const FBitmap& other) const override { return other.kind() == kindRoot; }
    // Fresh display caches for the channels, then every view of the tree is told.
    void updateCaches() override;
    int32_t planeCount() const override { return selectionChannels.count; }
    int32_t appendPlane() override;
    // A negative index appends; an index past the end adds nothing and answers -1.
    int32_t insertPlane(int32_t index) override;
    // The channel is let go (not deleted); an index outside the channels does nothing.
    void removePlane(int32_t index) override;
    // Null outside the channels.
    FBitmap* plane(int32_t index) const override;
    void setPlane(int32_t index, FBitmap* plane) override { replacePlane(index, plane); }
    void savePixels(ARCBase& arc, Progress* progress) override;
    // A new root of the same size with copies of the channels and clones of the paths; the
    // arguments are ignored.
    FBitmap* convert(FBitmap* context, int32_t model, int32_t bits, bool withOpeque, bool withMask,
                     bool withChildren, bool withEditList) override;
    int64_t memorySize() const override { return kMemorySize; }

    // --- lists of the tree (FBitmapRootLists) ---
    void addFloating(FBitmap* floating) override;
    void removeFloating(FBitmap* floating) override;
    void rejoinEditList(FBitmap* node) override;
    void leaveEditList(FBitmap* node) override;
    bool findInEditList(const FBitmap* node, int32_t& slot) const override;

    // --- selection channels ---
    // The channel setter: the old channel is detached and handed to the caller, the new one
    // attached with a display cache; both areas are redrawn. An index outside does nothing.
    // The root owns the new channel from the moment plane(index) answers it, also when a later
    // step throws; a caller that still holds it must then let it go.
    void replacePlane(int32_t index, FBitmap* plane);

    // --- edit list (root_edit_list.cpp) ---
    // Appends the layer, or with toggle takes a listed one out; gives it an edit mask.
    void addToEditList(FBitmap* layer, bool toggle);
    void removeFromEditList(FBitmap* layer);
    // Empties the list; the record puts the members back.
    FBitmap::UndoBase* releaseEditList();
    EditUndoList* setEditList(std::span<FBitmap* const> layers);
    bool hitTestEditList(IntPoint p);
    void moveEditedLayers(IntPoint delta, bool keepMasks);
    // Takes the members out of the tree; null when there was nothing to take.
    EditUndoList* createChildUndo();
    // Merges the members into their parents bottom-up (and with alsoDelete takes them out);
    // null for an empty list.
    EditUndoList* createEditUndo(bool alsoDelete);
    // Members sharing a parent stand in the order of their child indices.
    void sortEditList();
    // A plane of the root's size (depth 1, 8 or 16) covering the visible members.
    FBitmap* editListCoverage(int32_t depth);
    // Whether a visible member's edit mask shows in the 64 x 64 square at p (any position).
    bool editListTouchesTile(IntPoint p);
    // Union of the visible members' edit masks at the square, thresholded.
    void editListMaskTile(PixBlk1& out, IntPoint p);
    // Screen union of the visible members' opacity at the square.
    void editListOpacityTile(PixBlk16& out, IntPoint p);
    void notifyEditListChanged() { broadcastViewRefresh(); }

    // --- pending actions of the painting engine ---
    void pushPendingAid(Pinsel::PendingAid* aid);
    void popPendingAid();  // not deleted
    Pinsel::PendingAid* pendingAid() const;
    // Commits and deletes every action, newest first; whether there was any.
    bool commitPendingAids(int32_t value);

    // --- paths (owned once added) ---
    // A path already listed stays where it is; adding and inserting take constant time, so a
    // document of many paths opens in time linear in their number.
    void addPath(FStroke::Basis* path);
    void insertPath(int32_t index, FStroke::Basis* path);
    void removePath(FStroke::Basis* path);  // not deleted

    // --- animated outlines ---
    void advanceStripes();
    std::span<const uint8_t, kTileSamples> selectionStripeSource() const;
    std::span<const uint8_t, kTileSamples> editStripeSource() const;
    // The three 8-bit display tiles (red, green, blue) get the stripes where mask is set.
    void drawSelectionStripes(std::span<PixBlk8, 3> displayTiles, const PixBlk1& mask);
    void drawEditStripes(std::span<PixBlk8, 3> displayTiles, const PixBlk1& mask);

  private:
    // The members of `paths`, which only the path operations above change.
    std::unordered_set<const FStroke::Basis*> listedPaths_;

    // The member's edit mask, made from its opacity plane's coverage when missing.
    FBitmap* editMaskOf(FBitmap& member, bool fromOpeque);
};

}  // namespace JQ
