#include "engine/pinsel/actions/aid_modify_handles.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/display/wdc/outline_shapes.h"
#include "engine/pinsel/info.h"
#include "engine/storage/resample/create_resized.h"
#include "engine/tree/transform/distortion.h"
#include "engine/tree/transform/mirror.h"
#include "engine/tree/transform/quad_geometry.h"
#include "engine/tree/transform/rotation.h"

namespace JQ::Pinsel {

namespace {

// The offset sum of a bitmap's parents.
IntPoint handlesParentsOffset(const FBitmap& f) {
    IntPoint at;
    f.absoluteOffset(at, true);
    return at;
}

float handlesSign(float v) {
    return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f;
}

float handlesTriangleArea(const TmpPoint& a, const TmpPoint& b, const TmpPoint& c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

TmpPoint handlesLerp(const TmpPoint& a, const TmpPoint& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

// --- AidResize ---

void AidResize::handles(TmpPolygon& out) {
    out.add({target.left, target.top});
    out.add({target.right, target.top});
    out.add({target.right, target.bottom});
    out.add({target.left, target.bottom});
}

bool AidResize::dragHandle(Engine& engine, int32_t h, const TmpPoint& delta) {
    if (h < 0 || h > 3) return false;
    const bool movesLeft = h == 0 || h == 3, movesTop = h == 0 || h == 1;
    float x = (movesLeft ? target.left : target.right) + delta.x;
    float y = (movesTop ? target.top : target.bottom) + delta.y;
    engine.snapToGrid(x, y);
    const float fx = movesLeft ? target.right : target.left;
    const float fy = movesTop ? target.bottom : target.top;
    constrained = (engine.modifiers & modShift) != 0;
    if (constrained) {
        const float w = sourceWidth(), hgt = sourceHeight();
        const float sx = (std::fabs(x - fx) + 1) / w, sy = (std::fabs(y - fy) + 1) / hgt;
        if (sx >= sy)
            x = fx + w * sy * handlesSign(x - fx);
        else
            y = fy + hgt * sx * handlesSign(y - fy);
    }
    (movesLeft ? target.left : target.right) = x;
    (movesTop ? target.top : target.bottom) = y;
    const float tw = std::fabs(target.right - target.left) + 1;
    const float th = std::fabs(target.bottom - target.top) + 1;
    engine.setInfo(new InfoSizeDst(tw, th));
    engine.setInfo(new InfoRate(tw / sourceWidth(), th / sourceHeight()));
    return true;
}

void AidResize::scaleFactors(float& sx, float& sy) const {
    sx = (target.right - target.left + (target.right >= target.left ? 1 : -1)) / sourceWidth();
    sy = (target.bottom - target.top + (target.bottom >= target.top ? 1 : -1)) / sourceHeight();
}

void AidResize::scaledSize(const FBitmap& src, int32_t& w, int32_t& h) const {
    float sx = 0, sy = 0;
    scaleFactors(sx, sy);
    w = static_cast<int32_t>(sx * static_cast<float>(src.width));
    h = static_cast<int32_t>(sy * static_cast<float>(src.height));
}

FBitmap* AidResize::transform(Engine& engine, FBitmap&, FBitmap& src, bool preview) {
    int32_t w = 0, h = 0;
    scaledSize(src, w, h);
    // a float whose size truncates to nothing keeps its bitmap
    if (w == 0 || h == 0) return nullptr;
    // The place scales by the group's factors, not by the float's truncated size: a factor
    // recomputed from that size would pull each float towards the group's corner.
    float sx = 0, sy = 0;
    scaleFactors(sx, sy);
    const IntPoint parents = handlesParentsOffset(src);
    const auto absX = static_cast<float>(parents.x + src.offset.x);
    const auto absY = static_cast<float>(parents.y + src.offset.y);
    int32_t nx = static_cast<int32_t>((absX - source.left) * sx + target.left);
    int32_t ny = static_cast<int32_t>((absY - source.top) * sy + target.top);
    if (w < 0) nx += w + 1;
    if (h < 0) ny += h + 1;
    std::unique_ptr<FBitmap> fresh;
    if (preview) {
        fresh.reset(createBlankResized(src, std::abs(w), std::abs(h), true));
    } else {
        fresh.reset(createResized(src, std::abs(w), std::abs(h), true, interpolation, &engine));
        if (fresh && (w < 0 || h < 0)) mirror(*fresh, h < 0, w < 0, true);
    }
    if (fresh) fresh->offset = {nx - parents.x, ny - parents.y};
    return fresh.release();
}

void AidResize::transformRows(Engine&, FBitmap& f, FBitmap& src, int32_t first, int32_t last) {
    int32_t w = 0, h = 0;
    scaledSize(src, w, h);
    if (w == 0 || h == 0) return;
    if (h < 0)
        fillResizedRows(src, f, w, h, -first, -last, true);
    else
        fillResizedRows(src, f, w, h, first, last, true);
}

void AidResize::showHandles(Engine& engine) {
    if (!engine.displayRoot) return;
    engine.clearFeedback(0);
    IntPoint at;
    engine.displayRoot->absoluteOffset(at, false);
    const float l = std::min(target.left, target.right) - static_cast<float>(at.x);
    const float r = std::max(target.left, target.right) + 0.99999f - static_cast<float>(at.x);
    const float t = std::min(target.top, target.bottom) - static_cast<float>(at.y);
    const float b = std::max(target.top, target.bottom) + 0.99999f - static_cast<float>(at.y);
    FRectF box;
    box.set({l, t}, {r, b}, true);
    Array<GStroke*> objects;
    objects.add(new GStrokeRect(box, 0));
    int32_t tags[4] = {0, 1, 2, 3};
    if (target.right < target.left) {
        std::swap(tags[0], tags[1]);
        std::swap(tags[2], tags[3]);
    }
    if (target.bottom < target.top) {
        std::swap(tags[0], tags[3]);
        std::swap(tags[1], tags[2]);
    }
    const TmpPoint corners[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    for (int32_t i = 0; i < 4; ++i) objects.add(newModifyHandle(corners[i], tags[i]));
    engine.displayRoot->addAttachment(0, objects, true);
}

// --- AidRotate ---

TmpPoint AidRotate::centre() const {
    return {source.left + sourceWidth() * 0.5f, source.top + sourceHeight() * 0.5f};
}

TmpPoint AidRotate::turned(TmpPoint p) const {
    const TmpPoint c = centre();
    const double x = p.x - c.x, y = p.y - c.y;
    const double ca = std::cos(angle), sa = std::sin(angle);
    return {static_cast<float>(ca * x + sa * y + c.x), static_cast<float>(ca * y - sa * x + c.y)};
}

void AidRotate::handles(TmpPolygon& out) {
    out.add(turned({source.left, source.top}));
    out.add(turned({source.right, source.top}));
    out.add(turned({source.right, source.bottom}));
    out.add(turned({source.left, source.bottom}));
}

bool AidRotate::dragHandle(Engine& engine, int32_t h, const TmpPoint& delta) {
    TmpPolygon corners;
    handles(corners);
    if (h < 0 || h >= corners.count) return false;
    const TmpPoint c = centre();
    const TmpPoint p = corners[h];
    const TmpPoint q{p.x + delta.x, p.y + delta.y};
    angle -= std::atan2(q.y - c.y, q.x - c.x) - std::atan2(p.y - c.y, p.x - c.x);
    engine.setInfo(new InfoDegree(static_cast<float>(angle * -180.0 / 3.1415927)));
    return true;
}

FBitmap* AidRotate::transform(Engine& engine, FBitmap&, FBitmap& src, bool preview) {
    const auto s = static_cast<float>(std::sin(angle)), c = static_cast<float>(std::cos(angle));
    std::unique_ptr<FBitmap> fresh = preview ? createRotatedCanvas(src, s, c, true)
                                             : createRotated(src, s, c, true, false, &engine);
    if (!fresh) return nullptr;
    const IntPoint parents = handlesParentsOffset(src);
    const TmpPoint g = centre();
    const float fx = static_cast<float>(parents.x + src.offset.x + src.width / 2) - g.x;
    const float fy = static_cast<float>(parents.y + src.offset.y + src.height / 2) - g.y;
    const float x = c * fx + s * fy, y = c * fy - s * fx;
    fresh->offset = {
        static_cast<int32_t>(g.x + x - static_cast<float>(fresh->width) * 0.5f) - parents.x,
        static_cast<int32_t>(g.y + y - static_cast<float>(fresh->height) * 0.5f) - parents.y};
    return fresh.release();
}

void AidRotate::transformRows(Engine&, FBitmap& f, FBitmap& src, int32_t first, int32_t last) {
    renderRotatedBand(src, f, static_cast<float>(std::sin(angle)),
                      static_cast<float>(std::cos(angle)), first, last, true, false);
}

// --- AidTransform ---

void AidTransform::initGeometry(Engine&) {
    sourceQuad = {TmpPoint{source.left, source.top}, TmpPoint{source.right, source.top},
                  TmpPoint{source.right, source.bottom}, TmpPoint{source.left, source.bottom}};
    targetQuad = sourceQuad;
}

void AidTransform::handles(TmpPolygon& out) {
    for (const TmpPoint& p : targetQuad) out.add(p);
}

void AidTransform::outline(TmpPolygon& out) {
    for (const TmpPoint& p : targetQuad) out.add(p);
}

bool AidTransform::dragHandle(Engine& engine, int32_t a, const TmpPoint& delta) {
    if (a < 0 || a > 3) return false;
    auto at = [&](int32_t i) -> TmpPoint& { return targetQuad[static_cast<size_t>((a + i) % 4)]; };
    const float others = handlesTriangleArea(at(1), at(2), at(3));
    const TmpPoint old = at(0);
    float x = old.x + delta.x, y = old.y + delta.y;
    engine.snapToGrid(x, y);
    at(0) = {x, y};
    const float areaA = handlesTriangleArea(at(0), at(1), at(2));
    const float areaB = handlesTriangleArea(at(2), at(3), at(0));
    // a fold (the corner in or near the triangle of the other three) is refused
    if (areaA + areaB < others + 2) at(0) = old;
    engine.setInfo(new InfoPoint(at(0).x, at(0).y));
    return true;
}

TmpPoint AidTransform::map(TmpPoint p) const {
    // a float one pixel wide or high has no extent on that axis: take the fraction 0
    const float dx = source.right - source.left, dy = source.bottom - source.top;
    const float u = dx != 0 ? (p.x - source.left) / dx : 0.0f;
    const float v = dy != 0 ? (p.y - source.top) / dy : 0.0f;
    const TmpPoint top = handlesLerp(targetQuad[0], targetQuad[1], u);
    const TmpPoint bottom = handlesLerp(targetQuad[3], targetQuad[2], u);
    const TmpPoint left = handlesLerp(targetQuad[0], targetQuad[3], v);
    const TmpPoint right = handlesLerp(targetQuad[1], targetQuad[2], v);
    FloatPoint meet;
    if (intersectLines2D({bottom.x - top.x, bottom.y - top.y}, {top.x, top.y},
                         {right.x - left.x, right.y - left.y}, {left.x, left.y}, &meet, nullptr,
                         nullptr))
        return {meet.x, meet.y};
    return handlesLerp(top, bottom, v);  // parallel lines: the bilinear point
}

namespace {

// The float's mapped corners relative to the whole-pixel box that holds them.
struct HandlesQuadPlace {
    Quad quad{};
    IntPoint corner;
};

HandlesQuadPlace handlesPlace(const AidTransform& t, const FBitmap& src) {
    const IntPoint parents = handlesParentsOffset(src);
    const auto l = static_cast<float>(parents.x + src.offset.x);
    const auto tp = static_cast<float>(parents.y + src.offset.y);
    const float r = l + static_cast<float>(src.width - 1),
                b = tp + static_cast<float>(src.height - 1);
    const TmpPoint mapped[4] = {t.map({l, tp}), t.map({r, tp}), t.map({r, b}), t.map({l, b})};
    float minX = mapped[0].x, minY = mapped[0].y;
    for (const TmpPoint& p : mapped) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    HandlesQuadPlace place;
    place.corner = {static_cast<int32_t>(std::floor(minX)), static_cast<int32_t>(std::floor(minY))};
    for (size_t i = 0; i < 4; ++i)
        place.quad[i] = {mapped[i].x - static_cast<float>(place.corner.x),
                         mapped[i].y - static_cast<float>(place.corner.y)};
    place.corner = {place.corner.x - parents.x, place.corner.y - parents.y};
    return place;
}

}  // namespace

FBitmap* AidTransform::transform(Engine& engine, FBitmap&, FBitmap& src, bool preview) {
    const HandlesQuadPlace place = handlesPlace(*this, src);
    std::unique_ptr<FBitmap> fresh = preview
                                         ? createQuadCanvas(src, place.quad, true)
                                         : createDistorted(src, place.quad, true, false, &engine);
    if (fresh) fresh->offset = place.corner;
    return fresh.release();
}

void AidTransform::transformRows(Engine&, FBitmap& f, FBitmap& src, int32_t first, int32_t last) {
    const HandlesQuadPlace place = handlesPlace(*this, src);
    renderQuadBand(src, f, place.quad, first, last, false);
}

// --- AidSlant ---

void AidSlant::handles(TmpPolygon& out) {
    const auto& q = targetQuad;
    if (axisMode != 2) {
        out.add(handlesLerp(q[0], q[1], 0.5f));
        out.add(handlesLerp(q[3], q[2], 0.5f));
    }
    if (axisMode != 1) {
        out.add(handlesLerp(q[0], q[3], 0.5f));
        out.add(handlesLerp(q[1], q[2], 0.5f));
    }
}

bool AidSlant::dragHandle(Engine& engine, int32_t h, const TmpPoint& delta) {
    if (h < 0 || h > 3) return false;
    if (axisMode == 0) axisMode = h < 2 ? 1 : 2;
    const bool even = h % 2 == 0;
    // even: the edge through corner 0 (top or left); odd: through corner 2 (bottom or right)
    const size_t lead = even ? 0 : 2;
    const size_t other = axisMode == 1 ? (even ? 1 : 3) : (even ? 3 : 1);
    TmpPoint& c = targetQuad[lead];
    float x = c.x + delta.x, y = c.y + delta.y;
    engine.snapToGrid(x, y);
    const float dx = x - c.x, dy = y - c.y;
    c = {x, y};
    targetQuad[other] = {targetQuad[other].x + dx, targetQuad[other].y + dy};
    engine.setInfo(new InfoMove(c.x - sourceQuad[lead].x, c.y - sourceQuad[lead].y));
    return true;
}

// --- AidTrapezoid ---

void AidTrapezoid::handles(TmpPolygon& out) {
    const auto& q = targetQuad;
    if (axisMode != 1) {
        out.add(handlesLerp(q[0], q[1], 0.25f));
        out.add(handlesLerp(q[0], q[1], 0.75f));
        out.add(handlesLerp(q[3], q[2], 0.25f));
        out.add(handlesLerp(q[3], q[2], 0.75f));
    }
    if (axisMode != 2) {
        out.add(handlesLerp(q[0], q[3], 0.25f));
        out.add(handlesLerp(q[0], q[3], 0.75f));
        out.add(handlesLerp(q[1], q[2], 0.25f));
        out.add(handlesLerp(q[1], q[2], 0.75f));
    }
}

bool AidTrapezoid::dragHandle(Engine& engine, int32_t h, const TmpPoint& delta) {
    if (axisMode == 0) {
        if (h < 0 || h > 7) return false;
        axisMode = h < 4 ? 2 : 1;
        if (h >= 4) h -= 4;
    }
    if (h < 0 || h > 3) return false;
    auto& q = targetQuad;
    const bool horizontal = axisMode == 1;
    // mode 1: 0 and 2 the top edge, 1 and 3 the bottom; handles 0, 1 on the left side
    // mode 2: 0 and 2 the left edge, 1 and 3 the right; handles 0, 1 on the top side
    const bool firstEdge = h % 2 == 0;
    const bool nearSide = h < 2;
    size_t moved, opposite;
    if (horizontal) {
        moved = firstEdge ? (nearSide ? 0 : 1) : (nearSide ? 3 : 2);
        opposite = firstEdge ? (nearSide ? 1 : 0) : (nearSide ? 2 : 3);
    } else {
        moved = firstEdge ? (nearSide ? 0 : 3) : (nearSide ? 1 : 2);
        opposite = firstEdge ? (nearSide ? 3 : 0) : (nearSide ? 2 : 1);
    }
    auto coord = [horizontal](TmpPoint& p) -> float& { return horizontal ? p.x : p.y; };
    const float before = coord(q[moved]), beforeOpposite = coord(q[opposite]);
    float x = q[moved].x + (horizontal ? delta.x : 0), y = q[moved].y + (horizontal ? 0 : delta.y);
    engine.snapToGrid(x, y);
    const float step = (horizontal ? x : y) - before;
    coord(q[moved]) = before + step;
    coord(q[opposite]) = beforeOpposite - step;
    // the edge and the one facing it, each measured from its first corner
    const size_t a0 = horizontal ? (firstEdge ? 0 : 3) : (firstEdge ? 0 : 1);
    const size_t a1 = horizontal ? (firstEdge ? 1 : 2) : (firstEdge ? 3 : 2);
    const size_t b0 = horizontal ? (firstEdge ? 3 : 0) : (firstEdge ? 1 : 0);
    const size_t b1 = horizontal ? (firstEdge ? 2 : 1) : (firstEdge ? 2 : 3);
    const float length = coord(q[a1]) - coord(q[a0]);
    const float facing = coord(q[b1]) - coord(q[b0]);
    if (handlesSign(length) != 0 && handlesSign(length) == -handlesSign(facing)) {
        // the edge would cross over: it collapses to its midpoint instead
        const float mid = std::trunc((std::trunc(before) + std::trunc(beforeOpposite)) / 2);
        coord(q[moved]) = mid;
        coord(q[opposite]) = mid;
    }
    const float shift = coord(q[moved]) - coord(sourceQuad[moved]);
    engine.setInfo(new InfoPoint(horizontal ? shift : 0, horizontal ? 0 : shift));
    return true;
}

}  // namespace JQ::Pinsel
