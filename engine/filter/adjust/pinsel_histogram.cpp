/*
 * Counts the pixels of the engine's target layer, or of a child that stands in for it, and returns
 * false with the outputs untouched when there is no target.
 */
#include "engine/filter/adjust/pinsel_histogram.h"

#include "engine/pinsel/engine.h"
#include "engine/storage/region/histogram.h"
#include "engine/tree/root/fbitmap_root.h"

namespace JQ::Pinsel {

bool histogram(Engine& engine, uint32_t* bins, int32_t& histogramCount, int32_t& pixelCount,
               bool perChannel, bool withProgress, int32_t layout) {
    FBitmap* layer = engine.target;
    if (!layer) return false;
    FBitmap::Progress* progress = withProgress ? &engine : nullptr;
    for (FBitmap* child : layer->children()) {
        int32_t slot = -1;
        // The first visible child found in the root list is counted instead of the layer, as RGB
        // and without selection masks; the caller's layout is ignored. The slot value itself is
        // not used.
        if (child->visible && child->findInRootList(slot)) {
            return computeHistogram(*child, bins, histogramCount, pixelCount, perChannel, nullptr,
                                    progress, histogramRGB);
        }
    }
    FBitmapRoot* root = engine.root();
    // Stays null without a root or selection channels, so computeHistogram gets a mask list only
    // when it has entries.
    const Array<FBitmap*>* masks =
        root && root->selectionChannels.count > 0 ? &root->selectionChannels : nullptr;
    return computeHistogram(*layer, bins, histogramCount, pixelCount, perChannel, masks, progress,
                            layout);
}

}  // namespace JQ::Pinsel
