/*
 * Fills polygons by moving a copy close to the origin, running it through a scan converter and
 * writing the reported pixels and runs back at their true place. The context passed through the
 * converter's user pointer carries the target, the colour and the origin that the callbacks add
 * again. Full coverage overwrites colour and opacity, while partial coverage goes through
 * fillCoveredPixel, which weighs the new colour against what the layer already shows.
 */
#include "engine/tree/scans/polygon_fill.h"

#include <cmath>

#include "engine/bitmap/tiles/tile_arith.h"
#include "engine/tree/scan/polygon_spans.h"

namespace JQ {
namespace {

constexpr int32_t kFullCover = 0xFFFF;
// Beyond this the scan converter reports nothing; it also keeps the origin an int.
constexpr double kFarthestPoint = 1073741824.0;

// One fill: where it writes, with what, and the corner the converter's coordinates count from.
struct PolygonFillContext {
    FBitmap* target;
    const PixVec* colour;
    bool invalidate;
    IntPoint origin;
};

// The same point addresses the layer and its opacity plane, so the plane is taken to share the
// layer's coordinates.
void fillCoveredRun(FBitmap& target, IntPoint p, int32_t length, const PixVec& colour,
                    bool invalidate) {
    target.fillRowChecked(p, length, colour, invalidate);
    if (FBitmap* opeque = target.opequePlane)
        opeque->fillRowChecked(p, length, PixVec(static_cast<uint16_t>(kFullCover)), invalidate);
}

void onPolygonPixel(void* user, int x, int y, int coverage) {
    if (coverage <= 0) return;
    const auto& ctx = *static_cast<PolygonFillContext*>(user);
    fillCoveredPixel(*ctx.target, {x + ctx.origin.x, y + ctx.origin.y}, coverage, *ctx.colour,
                     ctx.invalidate);
}

// xEnd is exclusive: a run from 3 to 7 covers four pixels.
void onPolygonRun(void* user, int xStart, int xEnd, int y, int coverage) {
    if (coverage <= 0 || xEnd <= xStart) return;
    const auto& ctx = *static_cast<PolygonFillContext*>(user);
    const int32_t row = y + ctx.origin.y;
    if (coverage >= kFullCover) {
        fillCoveredRun(*ctx.target, {xStart + ctx.origin.x, row}, xEnd - xStart, *ctx.colour,
                       ctx.invalidate);
        return;
    }
    for (int x = xStart; x < xEnd; ++x)
        fillCoveredPixel(*ctx.target, {x + ctx.origin.x, row}, coverage, *ctx.colour,
                         ctx.invalidate);
}

TmpPoint towardOrigin(IntPoint origin) {
    return {-static_cast<float>(origin.x), -static_cast<float>(origin.y)};
}

}  // namespace

bool fillOriginOf(const FRectF& bounds, IntPoint& origin) {
    if (!bounds.valid()) return false;
    // Truncating after subtracting 1 never lands right of the smallest x: 10.3 gives 9 and -3.5
    // gives -4. Moved points therefore have no negative coordinates.
    const double x = std::trunc(static_cast<double>(std::fmin(bounds.x0, bounds.x1)) - 1.0);
    const double y = std::trunc(static_cast<double>(std::fmin(bounds.y0, bounds.y1)) - 1.0);
    // Written as a negated less-than so that NaN fails too; origin is then left unchanged.
    if (!(std::fabs(x) < kFarthestPoint && std::fabs(y) < kFarthestPoint)) return false;
    origin = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return true;
}

void fillCoveredPixel(FBitmap& target, IntPoint p, int32_t coverage, const PixVec& colour,
                      bool invalidate) {
    FBitmap* opeque = target.opequePlane;
    if (coverage >= kFullCover) {
        target.putColorChecked(p, colour, invalidate);
        if (opeque) opeque->putPixelChecked(p, kFullCover, invalidate);
        return;
    }
    const auto c = static_cast<uint32_t>(coverage);
    // Outside the layer old stays empty, and its missing channels count as 0 in the mix below.
    PixVec old;
    if (target.contains(p)) {
        target.syncStroke();
        target.getColor(p, old);
    }
    uint32_t transparency = 0;  // a layer without an opacity plane counts as opaque
    if (opeque) transparency = 0xFFFFu - (opeque->contains(p) ? opeque->getPixel(p) : 0u);
    // The transparency left after the fill is the old one times the uncovered share. The product
    // of two 16-bit values still fits in 32 bits.
    const uint32_t m = transparency * (0xFFFFu - c) / 0x10000u;
    // The m >> 15 term corrects the rounding for large m: coverage 1 over a clear pixel gives m =
    // 65533 and opacity 65535 - 65533 - 1 = 1, equal to the coverage.
    const uint32_t opacity = 0xFFFFu - m - (m >> 15);
    // The colour's share of the resulting opacity. Over an opaque pixel opacity is 0xFFFF and the
    // weight follows the coverage; over a clear pixel the two nearly match, so the new colour
    // takes over almost entirely.
    const uint32_t weight = ratio16(c, opacity);

    PixVec mixed;
    for (int32_t i = 0; i < colour.size(); ++i) {
        const uint16_t before = i < old.size() ? old.get(i) : 0;
        mixed.add(lerp16(before, colour.get(i), weight));
    }
    target.putColorChecked(p, mixed, invalidate);
    if (opeque) opeque->putPixelChecked(p, static_cast<uint16_t>(opacity), invalidate);
}

void fillPolygon(FBitmap& target, const TmpPolygon& polygon, const PixVec& colour, int32_t setting1,
                 bool invalidate, int32_t setting2) {
    PolygonFillContext ctx{&target, &colour, invalidate, {}};
    if (polygon.count == 0 || !fillOriginOf(polygon.bounds(), ctx.origin)) return;
    // offset changes the polygon in place, so the caller's const polygon is copied first.
    TmpPolygon moved = polygon;
    moved.offset(towardOrigin(ctx.origin));
    fillPolygonSpans(moved, onPolygonPixel, onPolygonRun, &ctx, setting1, setting2 != 0);
}

void fillPolyPolygon(FBitmap& target, const TmpPolyPolygon& polygons, const PixVec& colour,
                     int32_t setting1, bool invalidate, int32_t setting2) {
    PolygonFillContext ctx{&target, &colour, invalidate, {}};
    FRectF bounds;
    if (!fillOriginOf(polygons.bounds(bounds), ctx.origin)) return;
    TmpPolyPolygon moved = polygons;
    moved.offset(towardOrigin(ctx.origin));
    fillOutlineSpans(moved, onPolygonPixel, onPolygonRun, &ctx, setting1, setting2 != 0);
}

}  // namespace JQ
