#include "engine/stroke/view/path_view.h"

#include <memory>

#include "engine/display/wdc/wdc.h"
#include "engine/stroke/path_ops.h"

namespace JQ::FStroke {

namespace {

constexpr int32_t kPathViewGuideRoom = 300;

// The list drawShape takes, borrowing the view's outlines.
Array<GStroke*> pathViewBorrowed(const View::Objects& objects) {
    Array<GStroke*> list(static_cast<int32_t>(objects.size()), 16);
    for (const auto& o : objects) list.add(o.get());
    return list;
}

TmpPoint pathViewOrigin(IntPoint origin) {
    return {static_cast<float>(origin.x), static_cast<float>(origin.y)};
}

}  // namespace

void rebuildViewHandles(View& view) {
    Array<Guide*> fresh(kPathViewGuideRoom, 16);
    if (view.path) {
        view.path->rebuildGuides(view.path->guides, view.style != 0);
        for (Guide* g : view.path->guides) fresh.add(g->clone());
    }
    // The union of the changed handles' areas: merging them first would not change it.
    Array<FRectF> areas;
    unmatchedGuideBounds(view.guides, fresh, areas);
    FRectF changed;
    for (const FRectF& a : areas) changed.unite(a);
    view.rectChanged(changed);
    for (Guide* g : view.guides) delete g;
    view.guides.clear();
    view.guides.appendAll(fresh);
    view.stale = 0;
}

void installPathViews() {
    viewServices().rebuild = &rebuildViewHandles;
}

}  // namespace JQ::FStroke

namespace JQ {

void FStroke::View::drawPath(WDC& dc, IntPoint origin, uint32_t colour) {
    if (!path) return;
    TmpPolyPolygon chains;
    path->chainPolylines(chains, -1);
    const auto factor = static_cast<float>(scale);
    for (TmpPolygon& chain : chains) {
        chain.scale(factor);
        chain.offset(FStroke::pathViewOrigin(origin));
        dc.drawBezier(chain, colour);
    }
}

void FStroke::View::drawHandles(WDC& dc, IntPoint origin, uint32_t colour) {
    rebuild();
    if (!handlesShown) return;
    std::vector<std::unique_ptr<GStroke>> clones;
    Array<GStroke*> list(guides.count, 16);
    for (Guide* g : guides) {
        if (!g->outline) continue;
        GStroke* c = clones.emplace_back(g->outline->clone()).get();
        c->copyPlacement(*g->outline);
        list.add(c);
    }
    dc.drawShape(list, FStroke::pathViewOrigin(origin), static_cast<float>(scale), colour);
}

void FStroke::View::drawShownOutlines(WDC& dc, IntPoint origin, uint32_t colour) {
    dc.drawShape(FStroke::pathViewBorrowed(committed), FStroke::pathViewOrigin(origin),
                 static_cast<float>(scale), colour);
}

int32_t FStroke::View::drawPendingOutlines(WDC& dc, IntPoint origin, uint32_t colour) {
    dc.drawShape(FStroke::pathViewBorrowed(pending), FStroke::pathViewOrigin(origin),
                 static_cast<float>(scale), colour);
    const auto drawn = static_cast<int32_t>(pending.size());
    pending.clear();
    return drawn;
}

}  // namespace JQ
