/*
 * Gives the compositors their mask list, the test for floats, and a blurred, enlarged copy of a
 * coverage. The masks are borrowed from the root, while the copy belongs to the caller.
 */
#include "engine/pinsel/compose_masks.h"

#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/pinsel/filter.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_root.h"

namespace JQ::Pinsel {

bool isFloat(FBitmapRoot* root, const FBitmap* layer) {
    int32_t slot = 0;
    return root && layer && root->findInEditList(layer, slot);
}

std::vector<FBitmap*> rootPlaneMasks(FBitmapRoot* root, const FBitmap* dest) {
    std::vector<FBitmap*> masks;
    // A float gets an empty list, so the selection does not limit drawing in it.
    if (!root || isFloat(root, dest)) return masks;
    for (FBitmap* channel : root->selectionChannels)
        if (channel) masks.push_back(channel);
    return masks;
}

std::unique_ptr<FBitmap> featheredCoverage(DocImageState* doc, FBitmap& coverage, int32_t r) {
    // The margin gives the blur room to spread. With r = 8, a 100 x 40 coverage at (50, 60)
    // becomes a 116 x 56 plane at (42, 52), and its first pixel lands at (8, 8), still (50, 60)
    // outside.
    auto soft = std::make_unique<FBitmap16Bit>(coverage.width + 2 * r, coverage.height + 2 * r,
                                               coverage.tag);
    if (coverage.opequePlane) soft->newOpeque(0, 16);
    soft->setColorValue(coverage.colorValue);
    const IntPoint at = coverage.offset;
    coverage.offset = {r, r};
    try {
        composeFrom(*soft, kBlendNormal, coverage, false);
    } catch (...) {
        coverage.offset = at;
        throw;
    }
    coverage.offset = at;
    soft->offset = {at.x - r, at.y - r};
    if (!featherMask(doc, *soft, r)) return nullptr;
    return soft;
}

}  // namespace JQ::Pinsel
