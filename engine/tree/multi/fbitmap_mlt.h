#pragma once
// The generic multi-plane node (kind 9): an ordered list of plane slots, each holding one owned
// single-plane bitmap or nothing. Every pixel operation is answered by dispatching to the planes
// in slot order, one value, row, tile or grid per slot.
//
// Dispatch: reads take a plane that exists and is visible; writes take one that exists and is
// editable, and write into it when it is also visible and the position lies inside it (or it is
// unbounded). Only the first plane written keeps its parent link during its write, so change
// marks climb through this node once per operation.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/jq_array.h"

namespace JQ {

class FBitmapMLT : public FBitmap {
  public:
    // Plane slots in channel order; a slot may be null. Each plane in a slot is owned, has this
    // node as parent and its isPlaneOfOwner and opequeBorrowed flags set.
    Array<FBitmap*> planes{0, 16};

    // No plane slots; channel list flag 1.
    FBitmapMLT(int32_t width, int32_t height, uint8_t tag);
    ~FBitmapMLT() override;

    // --- plane slots ---
    int32_t appendPlane() override;
    // A negative index or one past the slots appends; returns where the empty slot is.
    int32_t insertPlane(int32_t index) override;
    // Takes the slot out; the plane in it is unlinked, not deleted.
    void removePlane(int32_t index) override;
    // Null outside the slots.
    FBitmap* plane(int32_t index) const override;
    // The old plane is unlinked, not deleted; outside the slots nothing happens.
    void setPlane(int32_t index, FBitmap* p) override;
    int32_t planeCount() const override { return planes.count; }
    // appendPlane, then event 21 with notify.
    int32_t appendPlane(bool notify);
    // setPlane with the plane flags, then event 20 (argument p, index) with notify. Outside
    // the slots nothing happens and p stays with the caller.
    void setPlane(int32_t index, FBitmap* p, bool notify);

    // --- predicates ---
    int32_t kind() const override { return kindMLT; }
    bool isMultiPlane() const override { return true; }
    bool hasPixels() const override { return true; }
    int32_t isGenerated() const override { return -1; }
    uint16_t tileValue(IntPoint /*origin*/) override { return kMixedTile; }
    uint16_t tileValue2(IntPoint /*origin*/, int32_t /*flags*/) override { return kMixedTile; }

    // --- pixels, rows, tiles and rectangles (mlt_pixels.cpp, mlt_tiles.cpp) ---
    void fill(const PixVec& values, int32_t flags) override;
    void invert(int32_t flags) override;
    // One value per existing plane; false when any plane is not uniform.
    bool getUniformColor(PixVec& out) override;
    // Four values per slot appended to out (zeros for a slot without a visible plane). out
    // must hold 4 x planeCount() values.
    void get2x2(IntPoint p, uint16_t out[4]) override;
    uint16_t getPixel(IntPoint p) override;
    void getColor(IntPoint p, PixVec& out) override;
    void setPixel(IntPoint p, uint16_t v, bool notify) override;
    void setColor(IntPoint p, const PixVec& values, bool notify) override;
    void getTiles(TileList& out, IntPoint origin) override;
    void writeTileColor(const TileList& tiles, IntPoint origin, bool notify) override;
    void copyTileFromAt(int32_t tx, int32_t ty, int32_t sx, int32_t sy, FBitmap& source) override;
    void swapTile(int32_t tx, int32_t ty, FBitmap& other) override;
    void readRectColor(IntPoint src, IntPoint dst, int32_t w, int32_t h,
                       ValueGridList& grids) override;
    void writeRectColor(IntPoint src, IntPoint dst, int32_t w, int32_t h,
                        const ValueGridList& grids, bool notify) override;
    void putRow(IntPoint p, int32_t length, uint16_t* const* rows, bool notify) override;
    void fillRow(IntPoint p, int32_t length, const PixVec& values, bool notify) override;
    void getRow(IntPoint p, int32_t length, uint16_t* const* rows) override;
    // A run of samples into the opacity plane under the guard and clipping of putRowChecked;
    // nothing without an opacity plane.
    void putSpan16(IntPoint p, int32_t length, const uint16_t* samples, bool invalidate);

    // --- whole node ---
    bool isCompatible(const FBitmap& other) const override;
    void swapContent(FBitmap& other, bool notify) override;
    void copyPixelsFrom(FBitmap& source) override;
    // Rebuilds channelColors from the planes' display colours (white grey for an empty slot).
    void updateChannelList() override;
    FBitmap* createEmpty(int32_t width, int32_t height, uint8_t tag) override;
    // Copies (same colour model) or converts every tile into a new grey plane, RGB or CMYK node.
    FBitmap* convert(FBitmap* context, int32_t model, int32_t bits, bool withOpeque, bool withMask,
                     bool withChildren, bool withEditList) override;

    // Rebuilds channelColors when a slot changed since the last rebuild.
    void refreshChannelList();

  protected:
    // The slots and planes of a new RGB or CMYK node made empty from this one: one slot per
    // colour, each with an empty plane like this node's plane there.
    void fillEmptyLike(FBitmapMLT& copy, int32_t slots, int32_t width, int32_t height, uint8_t tag);
};

}  // namespace JQ
