/*
 * Runs a pixel filter over the composite beneath an adjustment layer, one tile at a time.
 * Rendering copies the tile into shared working storage, converts its colour model if needed,
 * applies the filter's kernel and merges the result into the caller's tiles. Filters arrive from
 * an archive through an installed reader, and copies are rebuilt from the filter itself.
 */
#include "engine/filter/adjust/adjustment_filter.h"

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/filter/adjust/feather_mask.h"
#include "engine/filter/filter_factory.h"
#include "engine/filter/point/filter_pix_blk.h"
#include "engine/filter/point/tile_model_convert.h"
#include "engine/tree/multi/fbitmap_mlt.h"

namespace JQ::Pinsel {

namespace {

// The layout bit of a channel count (0: no channels).
int32_t adjustLayoutBit(int32_t count) {
    switch (count) {
        case 0:
            return 0;
        case 1:
            return layoutGrey;
        case 3:
            return layoutRGB;
        case 4:
            return layoutFour;
        default:
            return layoutOther;
    }
}

// Shared by every adjustment layer: composites are built on one thread at a time.
struct AdjustWork {
    TileList colour;
    PixBlk16 transparency;
    // Stand-ins that let the write-back merge into the composite's tiles and write no layer:
    // invisible, so nothing is written; the plane is editable so transparency is merged.
    FBitmapMLT noLayer{0, 0, 0};
    FBitmapMLT noPlane{0, 0, 0};
    AdjustWork() {
        noLayer.visible = 0;
        noPlane.visible = 0;
        noPlane.editable = 1;
    }
};

// Built on the first call and then shared, so tiles from an earlier render remain until render
// overwrites them.
AdjustWork& adjustWork() {
    static AdjustWork work;
    return work;
}

// Returns null when the archive yields no filter; otherwise the caller owns the released object.
FBitmapFilterPixBlk::PixelFilter* adjustReadFilter(ARCBase& arc) {
    std::unique_ptr<Filter> f = createFilterFromArchive(arc);
    if (!f) return nullptr;
    return std::make_unique<AdjustmentFilter>(std::move(f)).release();
}

}  // namespace

// The filter must not be null, since write and filter() dereference it. Members are destroyed in
// reverse order, so the filter goes before the engine.
AdjustmentFilter::AdjustmentFilter(std::unique_ptr<Filter> filter)
    : pinsel_(std::make_unique<Engine>()), filter_(std::move(filter)) {}

void AdjustmentFilter::render(IntPoint p, const PixBlk16& mask, TileList& colour,
                              PixBlk16& transparency, const FColorList& colours) {
    // A filter that has no tile kernel leaves the composite as it is.
    auto* tile = dynamic_cast<FilterPixBlk*>(filter_.get());
    if (!tile) return;
    if (transparency.isUniform(0) && filter_->skipsTransparent()) return;
    if (mask.isUniform(0)) return;
    AdjustWork& work = adjustWork();
    work.colour = colour;
    work.transparency = transparency;
    filter_->channels = colours;
    filter_->channels.flag = colours.flag;
    // The kernel gets a copy of the mask, so the merge below still reads the original coverage.
    PixBlk16 workMask(mask);
    const int32_t bit = adjustLayoutBit(colours.size());
    const int32_t own = colours.colorKind();
    const bool supported = bit != 0 && (filter_->layoutMaskFor(*pinsel_) & bit) != 0;
    // Model 2 is the fallback when the filter's mask lacks the bit for this channel count, such as
    // four channels without layoutFour. A model of 0, or one equal to the composite's own, means
    // no conversion.
    const int32_t model = supported ? filter_->colourModel : 2;
    int32_t kind = mergeNothing;
    TileList converted;
    if (model != 0 && model != own && convertTileModel(work.colour, own, converted, model)) {
        kind = tile->applyBlock(*pinsel_, p, converted, work.transparency, workMask);
        convertTileModel(converted, model, work.colour, own);
    } else {
        kind = tile->applyBlock(*pinsel_, p, work.colour, work.transparency, workMask);
    }
    // Until now colour and transparency have held the unfiltered composite. The merge needs both
    // that and the filtered copies, so the kernel must not work on the caller's tiles directly.
    filter_->writeBackTile(kind, colour, transparency, work.colour, work.transparency, mask,
                           work.noLayer, &work.noPlane, p, nullptr);
}

FBitmapFilterPixBlk::PixelFilter* AdjustmentFilter::convertedCopy() const {
    // A successful copy gets an engine of its own; null means the filter could not be rebuilt.
    std::unique_ptr<Filter> copy = rebuildFilter(*filter_, 2);
    if (!copy) return nullptr;
    return std::make_unique<AdjustmentFilter>(std::move(copy)).release();
}

void installAdjustmentFilters() {
    installFeatherMaskBlur();
    FBitmapFilterPixBlk::installFilterReader(adjustReadFilter);
}

}  // namespace JQ::Pinsel
