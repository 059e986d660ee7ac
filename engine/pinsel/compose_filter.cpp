/*
 * Runs a borrowed Filter on the target layer, with the selection channels, the coverage and
 * sometimes the layer's own opacity as masks. The preview and area calls pass straight to the
 * filter and have neutral answers without one. begin opens the undo recording; apply may swap
 * engine.target for a reduced copy, then brackets the filter's run with its own begin and end.
 */
#include "engine/pinsel/compose_filter.h"

#include <memory>
#include <vector>

#include "engine/color/tiles/cmyk_method.h"
#include "engine/pinsel/compose_masks.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/filter.h"
#include "engine/tree/render/flatten.h"
#include "engine/tree/root/fbitmap_root.h"

namespace JQ::Pinsel {

void ComposeFilter::beginPreview(Engine& engine) {
    if (filter) filter->beginPreview(engine);
}

void ComposeFilter::beginCommit(Engine& engine, int32_t arg) {
    if (filter) filter->beginCommit(engine, arg);
}

bool ComposeFilter::previewIsFinal(Engine& engine) {
    return filter ? filter->previewIsFinal(engine) : true;
}

void ComposeFilter::widenRect(BoundRect& rect) {
    if (filter) filter->growArea(rect);
}

bool ComposeFilter::begin(DocImageState* doc, Engine& engine) {
    FBitmap* dest = targetFor(engine);
    if (!dest) return false;
    beginRecording(doc, engine, dest, !isFloat(engine.root(), dest));
    return true;
}

void ComposeFilter::apply(DocImageState* doc, Engine& engine, FBitmap* coverage,
                          const BoundRect* /*clip*/, int32_t /*reserved*/, int32_t sourceRecord) {
    if (!filter) return;
    FBitmap* dest = targetFor(engine);
    if (!dest) return;
    uint16_t uniform = 0;
    // A layer whose opacity is 0 throughout shows nothing, so filters that allow it skip the work.
    if (filter->skipsEmptyLayers() && dest->uniformOpeque(uniform) && uniform == 0) return;
    FBitmapRoot* r = engine.root();
    std::vector<FBitmap*> masks = rootPlaneMasks(r, dest);
    if (coverage) masks.push_back(coverage);
    if (opacityMask) masks.push_back(opacityMask);
    // A filter that samples coarsely runs on a flattened, reduced copy made the target.
    std::unique_ptr<FBitmap> reduced;
    FBitmap* const savedTarget = engine.target;
    // A factor of 1 works on the layer itself, 2 or more on the copy; if no copy comes back, the
    // layer stays the target.
    if (filter->samplingFactor >= 2) {
        reduced = flattenToRGB(*dest, filter->samplingFactor, nullptr, true);
        if (reduced) engine.target = reduced.get();
    }
    // Declared after reduced, so it is destroyed first: engine.target points at the layer again
    // before the copy is freed, on early returns and exceptions too.
    struct TargetBack {
        Engine& engine;
        FBitmap* saved;
        ~TargetBack() { engine.target = saved; }
    } targetBack{engine, savedTarget};
    if (!filter->begin(doc, engine)) return;
    // The opacity plane joins the masks when it exists and the layer is a float or the plane is
    // locked.
    if ((isFloat(r, dest) || !dest->opequePlane || !dest->opequePlane->editable) &&
        dest->opequePlane)
        masks.push_back(dest->opequePlane);
    filter->setHasSourceRecord(sourceRecord != 0);
    {
        const CmykMethodScope method(dest->sampleBits(16));
        try {
            filter->run(engine, masks, nullptr);
        } catch (Err) {
            // A failing run leaves what it drew; the bracket still closes.
        }
    }
    filter->end(doc, engine);
}

}  // namespace JQ::Pinsel
