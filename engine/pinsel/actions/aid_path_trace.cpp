/*
 * Flattens the selected chains of the current path into polylines and uses them in three ways: as
 * a mask that replaces a selection channel, as an area filled by the default compositor, and as
 * strokes of a pen form. flattenPath feeds the three run methods, and each stops when it yields no
 * line. The fill and the pen work between redirectToFloat and restoreTarget, and shift their
 * result by the offset that the redirect writes.
 */
#include "engine/pinsel/actions/aid_path_trace.h"

#include <cmath>
#include <memory>

#include "engine/bitmap/geometry/bezier_subdivide.h"
#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/pinsel/actions/action_root.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/compose.h"
#include "engine/pinsel/drafter.h"
#include "engine/pinsel/forms/form_base.h"
#include "engine/pinsel/pen/stroke_polyline.h"
#include "engine/tree/scans/polygon_fill.h"

namespace JQ::Pinsel {

namespace {

void traceFill(FBitmap& m, const TmpPolyPolygon& lines) {
    fillPolyPolygon(m, lines, PixVec(0xFFFF), 1, false, 0);
}

}  // namespace

void AidPathTrace::start(Engine& engine) {
    run(engine);
    finished = true;
}

void AidPathTrace::flattenPath(Engine& engine, TmpPolyPolygon& out) {
    if (!engine.drafter) return;
    TmpPolyPolygon controls;
    engine.drafter->controlPolygons(controls);
    for (const TmpPolygon& cp : controls) {
        TmpPolygon line(0);
        // Neighbouring segments share an end point, so n segments take 3n + 1 points: 7 points
        // give n = 2, using points 0 to 3 and 3 to 6. An empty polygon gives -1 / 3, which
        // truncates to 0, and so an empty line.
        const int32_t n = (cp.count - 1) / 3;
        for (int32_t k = 0; k < n; ++k) {
            const TmpPoint seg[4] = {cp[3 * k], cp[3 * k + 1], cp[3 * k + 2], cp[3 * k + 3]};
            line.add(seg[0]);
            subdivideBezier(std::span<const TmpPoint, 4>(seg), line, 1.0f, 16, 16);
        }
        if (n > 0) line.closed = cp.closed;
        out.add(line);
    }
}

void AidPathTraceSelection::run(Engine& engine) {
    TmpPolyPolygon lines;
    flattenPath(engine, lines);
    FBitmapRoot* r = actionRoot(engine);
    if (lines.count == 0 || !r) return;
    auto m = std::make_unique<FBitmap8Bit>(r->width, r->height, 0);
    traceFill(*m, lines);
    // The nested run retires the pending action, which is this one while its start is still
    // running: step off the stack for the nested run and back on, so the engine retires this
    // action only after start returns.
    const bool onTop = engine.pendingAid() == this;
    if (onTop) r->popPendingAid();
    engine.runAid(new AidSelectionSwap(document, channel, false, m.release()), 0);
    if (onTop) r->pushPendingAid(this);
}

void AidPathTraceFill::run(Engine& engine) {
    TmpPolyPolygon lines;
    flattenPath(engine, lines);
    if (lines.count == 0) return;
    FRectF b;
    lines.bounds(b);
    if (!b.valid()) return;
    const auto w = static_cast<int32_t>(std::fabs(b.x1 - b.x0) + 1);
    const auto h = static_cast<int32_t>(std::fabs(b.y1 - b.y0) + 1);
    auto m = std::make_unique<FBitmap8Bit>(w, h, 0);
    const auto ix = static_cast<int32_t>(b.x0), iy = static_cast<int32_t>(b.y0);
    // The mask covers only the bounds, so the lines move to its origin by whole pixels: a left
    // edge at 12.5 shifts by 12 and keeps its 0.5. setOffset below adds the 12 back, together with
    // the redirect's offset.
    lines.offset({-static_cast<float>(ix), -static_cast<float>(iy)});
    TmpPoint d{0, 0};
    engine.redirectToFloat(&d, true);
    traceFill(*m, lines);
    m->setOffset({ix + static_cast<int32_t>(d.x), iy + static_cast<int32_t>(d.y)}, true);
    engine.runCompose(document, engine.defaultCompose, m.get());
    engine.restoreTarget();
}

void AidPathTracePen::run(Engine& engine) {
    TmpPolyPolygon lines;
    flattenPath(engine, lines);
    if (lines.count == 0 || !pen || !engine.defaultCompose) return;
    TmpPoint d{0, 0};
    engine.redirectToFloat(&d, true);
    lines.offset(d);
    Compose* k = engine.defaultCompose;
    engine.currentForm = pen;
    engine.currentCompose = k;
    // The compositor opens before the pen and closes after it, so the whole stroke of the pen lies
    // inside the compositor's bracket.
    k->begin(document, engine);
    pen->begin(document, engine);
    engine.begin(lines.count, "");
    for (const TmpPolygon& line : lines) {
        engine.step(1);
        strokePolyline(document, engine, line, *k, pen);
    }
    engine.end();
    pen->end(document, engine);
    k->end(document, engine);
    engine.restoreTarget();
    engine.currentForm = nullptr;
    engine.currentCompose = nullptr;
}

}  // namespace JQ::Pinsel
