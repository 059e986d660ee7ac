#include <memory>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/compose_selection.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/fill/form_flood.h"
#include "engine/tree/ops/transfer.h"

namespace JQ::Pinsel {

namespace {

// The unselected samples with a selected four-neighbour, in the channel's coordinates.
std::vector<IntPoint> floodOuterEdge(FBitmap& c) {
    std::vector<IntPoint> seeds;
    auto set = [&c](int32_t x, int32_t y) { return c.contains({x, y}) && c.getPixel({x, y}) >= 1; };
    for (int32_t y = 0; y < c.height; ++y)
        for (int32_t x = 0; x < c.width; ++x)
            if (!set(x, y) && (set(x - 1, y) || set(x + 1, y) || set(x, y - 1) || set(x, y + 1)))
                seeds.push_back({x, y});
    return seeds;
}

}  // namespace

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
    const std::vector<IntPoint> seeds = floodOuterEdge(c);
    std::unique_ptr<FBitmap> r(
        c.copyWithAttributes(c.width, c.height, c.tag, c.opequePlane != nullptr));
    r->copyPixelsFrom(c);
    r->offset = c.offset;
    IntPoint at;
    layer->absoluteOffset(at, false);
    engine.currentCompose = &compose;
    engine.currentForm = nullptr;
    engine.begin(static_cast<int32_t>(seeds.size()), "");
    try {
        for (IntPoint s : seeds) {
            engine.step(1);
            if (r->getPixel(s) >= 0x8000) continue;  // an earlier flood reached it
            const TmpPoint p{static_cast<float>(s.x + c.offset.x - at.x),
                             static_cast<float>(s.y + c.offset.y - at.y)};
            std::unique_ptr<FBitmap> cover;
            form.coverageAt(document, engine, p, cover);
            if (!cover) continue;
            cover->offset = {cover->offset.x + at.x, cover->offset.y + at.y};
            composeFrom(*r, 4, *cover, false);
        }
    } catch (Err) {
        r.reset();
    }
    engine.end();
    engine.currentForm = nullptr;
    engine.currentCompose = nullptr;
    return r.release();
}

}  // namespace JQ::Pinsel
