/*
 * Builds a grown copy of a selection channel by flooding the target layer from points along the
 * selection's edge. Each flood returns a coverage bitmap that is screened into the copy, so
 * coverage builds up and seeds already reached are skipped. The engine points at a compose object
 * on this stack frame meanwhile, so normal and caught paths both clear that pointer before
 * returning.
 */
#include <memory>
#include <vector>

#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/pinsel/actions/action_root.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/compose_selection.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/fill/form_flood.h"
#include "engine/storage/region/outline_mask.h"
#include "engine/tree/ops/transfer.h"

namespace JQ::Pinsel {

FBitmap* AidSelectionFlood::makeMask(Engine& engine, FBitmap& c) {
    FBitmap* layer = engine.target;
    if (!layer) return nullptr;
    FormFlood form;
    form.opacityThreshold = 2048;
    form.rangeExtension = 0;
    form.seedMode = FormFlood::seedAlways;
    form.tolerance = tolerance;
    form.softness = 2048;
    form.edgeWidth = edgeWidth;
    ComposeSelection compose;
    compose.channel = channel;
    // the unselected samples beside the selection
    Array<IntPoint> seeds;
    edgePoints(c, seeds, 1, true, 4);
    std::unique_ptr<FBitmap> r(
        c.copyWithAttributes(c.width, c.height, c.tag, c.opequePlane != nullptr));
    r->copyPixelsFrom(c);
    r->offset = c.offset;
    IntPoint at;
    layer->absoluteOffset(at, false);
    engine.currentCompose = &compose;
    engine.currentForm = nullptr;
    engine.begin(seeds.count, "");
    try {
        for (IntPoint s : seeds) {
            engine.step(1);
            if (r->getPixel(s) >= 0x8000) continue;  // an earlier flood reached it
            // Seeds are in the channel's own coordinates and the flood wants the layer's: seed x
            // 10, channel offset 5 and layer offset 3 give 12.
            const TmpPoint p{static_cast<float>(s.x + c.offset.x - at.x),
                             static_cast<float>(s.y + c.offset.y - at.y)};
            std::unique_ptr<FBitmap> cover;
            form.coverageAt(document, engine, p, cover);
            if (!cover) continue;
            cover->offset = {cover->offset.x + at.x, cover->offset.y + at.y};
            composeFrom(*r, kBlendScreen, *cover, false);
        }
    } catch (Err) {
        // Dropping the partial mask makes the result null, while end() and the pointer resets
        // below still run.
        r.reset();
    }
    engine.end();
    engine.currentForm = nullptr;
    engine.currentCompose = nullptr;
    return r.release();
}

}  // namespace JQ::Pinsel
