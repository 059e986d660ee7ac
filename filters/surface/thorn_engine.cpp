/*
 * Connects the thorn kernel to the buffered filter base. margins states how much surround the
 * cells need, and processRows wraps the supplied rows in SurfacePlanes, runs the kernel over the
 * whole work area at once and then marks the tiles it covers as changed.
 */
#include "filters/surface/thorn_engine.h"

#include "engine/pinsel/engine.h"
#include "filters/common/runtime_random.h"

namespace {

constexpr int32_t kThornTile = 64;

int32_t thornFloorDiv(int64_t a, int32_t b) {
    // Rounds towards minus infinity, where plain division would put -1 into tile 0: -1 gives -((1
    // + 63) / 64) = -1, and -65 gives -2.
    return static_cast<int32_t>(a >= 0 ? a / b : -((-a + b - 1) / b));
}

}  // namespace

void FilterThornWithData::margins(JQ::Pinsel::FilterMargins& m) {
    m = JQ::Pinsel::FilterMargins{};
    // Taken from the clamped size, so the margin follows the cells really painted.
    const int32_t reach = 2 * ThornKernel(cellSize, strength, direction).cellSize();
    m.top = m.bottom = m.left = m.right = reach;
    m.rowStep = 1;
}

bool FilterThornWithData::processRows(JQ::Pinsel::Engine& engine, const ::BoundRect& work,
                                      const JQ::Pinsel::FilterRows& rows) {
    // Random directions repeat from run to run (preview and final).
    startRuntimeRandomAsNewThread();
    SurfacePlanes planes;
    planes.stride = rows.stride;
    // The right and bottom of work are inclusive, hence the + 1.
    planes.width = work.right - work.left + 1;
    planes.height = work.bottom - work.top + 1;
    planes.source = rows.source;
    planes.sourceOpacity = rows.sourceOpacity;
    planes.coverage = rows.coverage;
    planes.result = rows.result;
    planes.resultOpacity = rows.resultOpacity;
    planes.active = rows.active;
    const ThornKernel kernel(cellSize, strength, direction);
    const bool ran = kernel.run(
        planes, {[&](int32_t n) { progressBegin(engine, n); }, [&] { progressStep(engine, 1); }});
    // The kernel refuses before it begins progress, so there is nothing to end and no tile to
    // mark.
    if (!ran) return true;
    // Every tile of the work area goes back to the layer.
    const int32_t firstColumn = thornFloorDiv(int64_t{work.left} - rows.bufferX, kThornTile);
    const int32_t lastColumn = thornFloorDiv(int64_t{work.right} - rows.bufferX, kThornTile);
    const int32_t firstRow = thornFloorDiv(int64_t{work.top} - rows.bufferY, kThornTile);
    const int32_t lastRow = thornFloorDiv(int64_t{work.bottom} - rows.bufferY, kThornTile);
    for (int32_t r = firstRow; r <= lastRow; ++r)
        for (int32_t c = firstColumn; c <= lastColumn; ++c) markChangedTile(c, r);
    progressEnd(engine);
    return true;
}
