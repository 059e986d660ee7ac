/*
 * Draws into the engine's target through transferFrom, held back by a list of masks: the root's
 * selection channels, the coverage and opacityMask. begin opens the recording on the target, and
 * apply then decides for the layer at hand between the erasing transfer and a normal blend of a
 * source bitmap.
 */
#include "engine/pinsel/compose_erase.h"

#include "engine/bitmap/node/compose_mode.h"
#include "engine/pinsel/compose_masks.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/solid/fbitmap_simple_color.h"

namespace JQ::Pinsel {

ComposeErase::ComposeErase()
    : white(std::make_unique<FBitmapSimpleColor>(FColor16{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF})) {}

ComposeErase::~ComposeErase() = default;

bool ComposeErase::begin(DocImageState* doc, Engine& engine) {
    beginRecording(doc, engine, targetFor(engine), true);
    return true;
}

void ComposeErase::apply(DocImageState* /*doc*/, Engine& engine, FBitmap* coverage,
                         const BoundRect* clip, int32_t /*reserved*/, int32_t /*providerArg*/) {
    FBitmap* dest = engine.target;
    if (!dest) return;
    FBitmapRoot* r = engine.root();
    std::vector<FBitmap*> masks = rootPlaneMasks(r, dest);
    // Without coverage no mask is added for it, so the other masks and clip alone limit the
    // result.
    if (coverage) masks.push_back(coverage);
    if (opacityMask) masks.push_back(opacityMask);
    // A float is painted even when its opacity plane is editable.
    const bool erase = dest->opequePlane && eraseToTransparency && !isFloat(r, dest) &&
                       dest->opequePlane->editable;
    FBitmap& source = eraseSource ? *eraseSource : *white;
    const IntPoint at = coverage ? coverage->offset : IntPoint{0, 0};
    try {
        transferFrom(*dest, erase ? int32_t{transferErase} : int32_t{kBlendNormal}, source, masks,
                     erase, true, 0, clip);
    } catch (...) {
        // The caller gets its coverage back at the old offset, also when the transfer throws.
        if (coverage) coverage->offset = at;
        throw;
    }
    if (coverage) coverage->offset = at;
}

}  // namespace JQ::Pinsel
