#pragma once
// An adjustment layer (kind 12): a filter applied to what lies beneath it. It holds no colour
// pixels of its own; plane 0, when present, is its coverage source. The filter itself belongs
// to the filter engine, which plugs in through PixelFilter and installs its archive reader.

#include <cstdint>
#include <memory>

#include "engine/tree/multi/fbitmap_mlt.h"

namespace JQ {

class FBitmapFilterPixBlk : public FBitmapMLT {
  public:
    // What the layer needs of its filter; the filter engine implements it.
    class PixelFilter {
      public:
        virtual ~PixelFilter() = default;
        // The filter's own archive record.
        virtual void write(ARCBase& arc) const = 0;
        // Filters the composite built so far at tile p under the layer's mask tile, in place.
        virtual void render(IntPoint /*p*/, const PixBlk16& /*mask*/, TileList& /*colour*/,
                            PixBlk16& /*transparency*/, const FColorList& /*colours*/) {}
        // The copy a converted layer carries (rebuilt from the archive form), or null.
        virtual PixelFilter* convertedCopy() const { return nullptr; }
    };
    // Rebuilds a filter from its archive record; null when the class is not known.
    using FilterArchiveReader = PixelFilter* (*)(ARCBase& arc);
    // The filter engine installs its reader at start-up (null: filters cannot be read).
    static void installFilterReader(FilterArchiveReader reader);
    static bool hasFilterReader();
    // A layer's stored filter through the installed reader; null for an unknown class.
    static PixelFilter* readFilter(ARCBase& arc);

    // No slots, no filter.
    FBitmapFilterPixBlk(int32_t width, int32_t height, uint8_t tag);
    ~FBitmapFilterPixBlk() override;

    // Installs an owned filter; with deleteOld the previous one is deleted first, otherwise it
    // is handed back to the caller.
    PixelFilter* setFilter(PixelFilter* f, bool deleteOld);
    PixelFilter* filter() const { return filter_.get(); }
    // Deletes the filter's parts; the destructor's first step.
    void releaseParts();

    int32_t kind() const override { return kindFilter; }
    bool isFilterBitmap() const override { return true; }
    int32_t isGenerated() const override { return 1; }
    // An optional-block marker, int32 1 and the filter's record (int32 0 without a filter), and
    // a second marker.
    void savePixels(ARCBase& arc, Progress* progress) override;
    // A layer without a filter and one slot, holding an empty counterpart of plane 0 (with its
    // opacity plane and colour) when this layer has one.
    FBitmap* createEmpty(int32_t width, int32_t height, uint8_t tag) override;
    // A layer with one slot holding plane 0 converted with the same arguments, and a copy of
    // the filter rebuilt from its archive form (none when the class cannot be rebuilt).
    FBitmap* convert(FBitmap* context, int32_t model, int32_t bits, bool withOpeque, bool withMask,
                     bool withChildren, bool withEditList) override;
    // The compositing callback: applies the filter (when there is one) to the composite's
    // colour and transparency tiles at p under the mask tile.
    void render(IntPoint p, const PixBlk16& mask, TileList& colour, PixBlk16& transparency,
                const FColorList& colours);
    // The planes' tiles with a plane 0; otherwise one uniform tile of full coverage.
    void getTiles(TileList& out, IntPoint origin) override;

  private:
    std::unique_ptr<PixelFilter> filter_;
};

}  // namespace JQ
