#pragma once
// The tile-level change record of one layer. Installed as the layer's change recorder during an
// edit, it saves each 64 x 64 tile into a private copy of the layer at the tile's first change
// (sharing the tile's block, copying no samples). Applying exchanges the saved tiles with the
// layer's, so one operation serves undo and redo. The tool engine's live previews re-arm it per
// frame: apply, cloneMap, draw the frame, releaseStaleTiles.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap_undo_base.h"
#include "engine/bitmap/planes/bitmap_cache.h"

namespace JQ {

class PixBlk16;
class TileList;

// A record of changed tiles; swapRect is common, the rest belongs to the record.
class FBitmap::UndoChg : public FBitmap::UndoBase {
  public:
    virtual void restoreTile(int32_t tx, int32_t ty, bool invalidate) = 0;
    virtual void restoreAll(bool invalidate) = 0;
    virtual bool matchesAt(const TileList& tiles, IntPoint tile) = 0;
    virtual bool opacityMatchesAt(const PixBlk16& tile, IntPoint at) = 0;
    virtual void cloneMap() = 0;
    virtual void releaseStaleTiles(bool invalidate) = 0;
    // Exchanges every recorded tile of a tile rectangle (inclusive), clipped to the layer.
    virtual void swapRect(const BoundRect& tiles, int32_t ignored);
    virtual void swapTile(int32_t tx, int32_t ty, bool invalidate) = 0;

  protected:
    // The layer whose tiles are recorded (null: nothing to clip to).
    virtual const FBitmap* recordedLayer() const = 0;
};

class FBitmap::Undo : public FBitmap::UndoChg {
  public:
    FBitmap* layer;
    std::unique_ptr<FBitmap> copy;  // holds the saved tiles; null when none could be made
    CacheFBitmap tileMap;           // set bit: the tile is recorded (its old content is in copy)
    std::unique_ptr<Cache> previousMap;  // the previous preview frame's map, between cloneMap
                                         // and releaseStaleTiles

    // withOpacity: the copy gets an empty opacity plane when the layer has one.
    Undo(FBitmap* layer, bool withOpacity);
    ~Undo() override;

    void recordTile(int32_t tx, int32_t ty) override;
    void apply(bool refresh) override;
    void discardData() override;
    int32_t memorySize() override;
    void packData() override;

    void restoreTile(int32_t tx, int32_t ty, bool invalidate) override;
    void restoreAll(bool invalidate) override;
    // Only tiles of the previous frame match: the copy holds them there.
    bool matchesAt(const TileList& tiles, IntPoint tile) override;
    bool opacityMatchesAt(const PixBlk16& tile, IntPoint at) override;
    void cloneMap() override;
    // The copy forgets (uniform 0) the tiles the previous frame touched and this one did not.
    void releaseStaleTiles(bool invalidate) override;
    void swapTile(int32_t tx, int32_t ty, bool invalidate) override;

  protected:
    const FBitmap* recordedLayer() const override { return layer; }

  private:
    void makeCopy(bool withOpacity);
    // Calls step(layer side, copy side) for the pixels, then for the opacity planes, where the
    // kinds agree and the tile lies inside both.
    template <class Step>
    void forSavedPairs(int32_t tx, int32_t ty, Step step);
    template <class Step>
    void forMarkedTiles(Step step);
};

}  // namespace JQ
