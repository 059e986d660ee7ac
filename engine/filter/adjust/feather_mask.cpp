/*
 * Softens a bitmap by setting up a blur filter, lending the engine the bitmap as its target for
 * one run, and putting the engine's previous state back afterwards.
 */
#include "engine/filter/adjust/feather_mask.h"

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/filter/convolution/filter_matrix2.h"
#include "engine/pinsel/filter.h"

namespace JQ::Pinsel {

bool featherMaskWith(Engine& engine, DocImageState* doc, FBitmap& bitmap, int32_t radius) {
    FilterOutFocus3 blur;
    blur.radius = static_cast<float>(radius);
    blur.blurCommitMode = 1;
    blur.buildBlurKernel();
    blur.grid2.spreadingMode = static_cast<int32_t>(SpreadingMode::gridOnly);
    // Integer division: a radius below 10 gives 0, and 25 gives 2.
    blur.grid2.stepXMinus1 = blur.grid2.stepYMinus1 = radius / 10;

    FBitmap* const savedTarget = engine.target;
    auto* const savedForm = engine.currentForm;
    auto* const savedCompose = engine.currentCompose;
    engine.target = &bitmap;
    engine.currentForm = nullptr;
    engine.currentCompose = nullptr;
    bool ok = true;
    try {
        if (blur.begin(doc, engine)) {
            BoundRect area;
            bitmap.contentBounds(area, 0);
            if (area.valid()) {
                // Blurred coverage spreads past the content, so content spanning 10..20 with
                // radius 5 is run over 5..25.
                area.grow(-radius, -radius, radius, radius);
                blur.run(engine, {}, &area);
            }
        }
    } catch (Err) {
        // Execution continues to the restore below, so the caller's engine gets its state back
        // after a library error too.
        ok = false;
    }
    engine.target = savedTarget;
    engine.currentForm = savedForm;
    engine.currentCompose = savedCompose;
    // Also true when begin declined or the bitmap had no content, although no blur was run.
    return ok;
}

bool featherMaskBlur(DocImageState* doc, FBitmap& bitmap, int32_t radius) {
    Engine engine;
    return featherMaskWith(engine, doc, bitmap, radius);
}

void installFeatherMaskBlur() {
    installFeatherMask(&featherMaskBlur);
}

}  // namespace JQ::Pinsel
