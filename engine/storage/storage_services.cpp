/*
 * Connects the storage code to the engine at start-up by filling two entries of the FBitmap
 * service table and registering the ramp resizer, gradient drawing and archive services.
 */
#include "engine/storage/storage_services.h"

#include "engine/bitmap/node/fbitmap.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/gradient/gradient_drawing.h"
#include "engine/storage/gradient/tile_ramp.h"
#include "engine/storage/region/outline_mask.h"
#include "engine/storage/resample/create_resized.h"

namespace JQ {

namespace {
// The fixed-direction gradient stretches its one-row ramp, opacity included, by interpolation.
FBitmap* resizeRamp(FBitmap& ramp, int32_t width, int32_t height) {
    return createResized(ramp, width, height, true, resizeInterpolate, nullptr);
}
}  // namespace

void installStorageServices() {
    // The table is taken by reference, so the assignments change the one that FBitmap::services()
    // hands out.
    FBitmapServices& s = FBitmap::services();
    s.createResized = &createResized;
    s.create1BitMask = &create1BitMask;
    installGradientDrawing();
    setRampResizer(&resizeRamp);
    installArchiveServices();
}

}  // namespace JQ
