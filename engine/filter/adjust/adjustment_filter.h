#pragma once
// The filter an adjustment layer holds: a pixel filter with the private engine that is the
// context of its operations. It filters the composite beneath the layer tile by tile and is
// stored, read back and copied through the filter's archive form.

#include <memory>

#include "engine/pinsel/engine.h"
#include "engine/pinsel/filter.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"

namespace JQ::Pinsel {

class AdjustmentFilter : public FBitmapFilterPixBlk::PixelFilter {
  public:
    explicit AdjustmentFilter(std::unique_ptr<Filter> filter);

    Filter& filter() const { return *filter_; }

    void write(ARCBase& arc) const override { filter_->write(arc); }
    // Skips tiles the mask leaves out (or, when the filter skips them, fully transparent ones);
    // otherwise runs the tile kernel on working copies, converted to the filter's colour model
    // when it names one or the composite's layout is not among the filter's, and merges the
    // result into the tiles by the kernel's merge kind. No undo, no layer is written.
    void render(IntPoint p, const PixBlk16& mask, TileList& colour, PixBlk16& transparency,
                const FColorList& colours) override;
    // Rebuilt from a level-2 archive: only the archivable filters survive.
    PixelFilter* convertedCopy() const override;

  private:
    std::unique_ptr<Engine> pinsel_;  // no target, no owner
    std::unique_ptr<Filter> filter_;
};

// Installs the archive factory as the adjustment layers' filter reader, and the blur as the
// engine's softening of coverage.
void installAdjustmentFilters();

}  // namespace JQ::Pinsel
