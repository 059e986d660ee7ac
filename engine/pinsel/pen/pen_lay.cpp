// Dab laying of the freehand pen: dabs planned along a segment or a ribbon curve, blended into
// the stroke plane as a union (or added up in 8-bit units when overlapping is allowed), and the
// stroke plane composited again from the content that lay under the stroke.

#include <algorithm>
#include <cmath>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/pinsel/compose.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_base.h"
#include "engine/pinsel/pen/ui_pen.h"
#include "engine/tree/undo/undo_tiles.h"

namespace JQ::Pinsel {

namespace {

// Smallest advance between dabs and the basis of the curve walk's step; it keeps both walks moving
// when a form reports a spacing of 0.
constexpr float kLayMinStep = 0.1f;
constexpr double kLayPi = 3.141592653589;
// Edge length in pixels of the tiles that applyStroke restores and swaps through the change
// recorder.
constexpr int32_t kLayTile = 64;
// Compositing mode that adds coverage passes (the overlap painting).
constexpr int32_t kLayAddMode = 10;

// Cuts toward zero, unlike the floor used for dab corners in layPlannedDab: -0.5 becomes 0 here
// and -1 there.
int32_t layTrunc(float v) {
    return static_cast<int32_t>(v);
}

// Brings an angle difference into the half-open range above -pi up to pi, so that directions on
// both sides of the wrap compare as close: 3.0 minus -3.0 is 6.0 and becomes about -0.28.
double layShortTurn(double s) {
    while (s > kLayPi) s -= 2 * kLayPi;
    while (s <= -kLayPi) s += 2 * kLayPi;
    return s;
}

// A grid whose samples are all equal becomes uniform.
void layCollapse(ValueGrid& g) {
    if (!g.values) return;
    const size_t n = static_cast<size_t>(g.width) * static_cast<size_t>(g.height);
    // Needs at least one sample when values are stored.
    const uint16_t first = g.values[0];
    if (std::all_of(g.values, g.values + n, [&](uint16_t v) { return v == first; }))
        g.setUniform(first);
}

BoundRect layPlaneBounds(const FBitmap& plane) {
    BoundRect r;
    r.set(0, 0, plane.width - 1, plane.height - 1, false);
    return r;
}

}  // namespace

// Converts the fade length into a number of dabs, using the spacing at full pressure: length 100
// at spacing 2.5 gives 40. The lower bound of 1 matters because fadedLevel divides by the result.
int32_t UIPen::fadeSteps(Engine& engine) {
    auto* form = formCast<FormBasePenDabs>(engine.currentForm);
    if (!form) return block.fadeLength;
    return std::max(layTrunc(static_cast<float>(block.fadeLength) / form->spacing(65535)), 1);
}

// Lowers the pressure linearly with the number of dabs since the press, reaching 0 at step n and
// staying there. With count false it only looks up the level, which lets callers ask for the start
// level without using up a fade step.
int32_t UIPen::fadedLevel(Engine& engine, int32_t pressure, bool count) {
    if (!block.fade) return pressure;
    const int32_t n = fadeSteps(engine);
    const int32_t i = dabsSincePress;
    int32_t level = 0;
    if (i <= n) {
        // 64 bits are needed, since 65535 times 65535 does not fit into 32 signed bits in the
        // product below.
        const int64_t factor = static_cast<int64_t>(n - i) * 65535 / n;
        const auto x = static_cast<int32_t>(static_cast<int64_t>(pressure) * factor / 65536);
        // Makes up for dividing by 65536 instead of 65535. Full pressure at step 0 gives x =
        // 65534, and the added 1 restores 65535; with n = 4 and i = 1 the result is 49151.
        level = x + (x >> 15);
    }
    if (count) ++dabsSincePress;
    return level;
}

FRectF UIPen::makeDab(DocImageState* doc, Engine& engine, FormBasePenDabs& form, const TmpPoint& p,
                      FBitmap*& tip, int32_t pressure, int32_t counter, float angle, int32_t kind) {
    const FRectF r = form.dabBitmap(doc, engine, p, tip, dabLevel, pressure, counter, angle, kind);
    // Overlapping freehand strokes collect coverage in 8-bit units, which leaves room in 16 bits
    // for several dabs to add up; applyStroke expands them again. Finger and stamp write the layer
    // directly and keep the full range.
    if (tip && block.overlap && !block.finger && !block.stamp) {
        ValueGrid g(tip->width, tip->height);
        g.ensure();
        tip->readRectRaw({0, 0}, {0, 0}, tip->width, tip->height, g);
        g.reduce8();
        tip->writeRectRaw({0, 0}, {0, 0}, tip->width, tip->height, g, true);
    }
    return r;
}

FRectF UIPen::makeDabPlane(DocImageState* doc, Engine& engine, FormBasePenDabs& form,
                           const TmpPoint& p, ValueGrid& plane, IntPoint& offset, int32_t pressure,
                           int32_t counter, float angle, int32_t kind) {
    const FRectF r =
        form.dab(doc, engine, p, plane, offset, dabLevel, pressure, counter, angle, kind);
    // Must follow the same condition as makeDab, because dabs from both end up in the same stroke
    // plane.
    if (block.overlap && !block.finger && !block.stamp) plane.reduce8();
    return r;
}

// Joins a finished tip bitmap to the stroke plane as a union and remembers it as the last dab. A
// level of 0 returns early and leaves that memory and the changed rectangle alone.
void UIPen::addDab(DocImageState*, Engine&, FBitmap& tip, uint16_t level, BoundRect* changed) {
    if (!strokePlane || level == 0) return;
    ValueGrid r(tip.width, tip.height);
    r.ensure();
    tip.readRectRaw({0, 0}, {0, 0}, tip.width, tip.height, r);
    r.scale(tip.opacity);
    const IntPoint at = tip.offset;
    // Only the part inside the stroke plane is read and written; the rest reads as 0.
    BoundRect area;
    area.set(at.x, at.y, at.x + tip.width - 1, at.y + tip.height - 1, false);
    BoundRect inside = area;
    const bool meets = inside.intersectWith(layPlaneBounds(*strokePlane));
    // Meaningful only when the rectangles meet; both uses below are guarded by that.
    const IntPoint local{inside.left - at.x, inside.top - at.y};
    ValueGrid q(tip.width, tip.height);
    q.ensure();
    if (meets)
        strokePlane->readRectRaw({inside.left, inside.top}, local, inside.width(), inside.height(),
                                 q);
    const ValueGrid full(tip.width, tip.height, 0xFFFF);
    // Moves the coverage towards full by the tip's share, so half over half gives three quarters
    // and the sum cannot exceed full.
    q.blendRect({0, 0}, {0, 0}, {0, 0}, q.width, q.height, full, r);
    // The scaled coverage is kept even for a dab outside the plane, since layPlannedDab compares
    // the next overlapping dab with it.
    lastDabPlane = r;
    lastDabPosition = at;
    if (meets) {
        strokePlane->writeRectRaw(local, {inside.left, inside.top}, inside.width(), inside.height(),
                                  q, true);
    }
    // Takes the unclipped rectangle; applyStroke cuts it to the target's bounds later.
    if (changed) changed->unite(area);
}

// Rectangle that dabs between the given corners may touch, measured with a tip rendered at full
// level.
BoundRect UIPen::workRect(DocImageState* doc, Engine& engine, FormBasePenDabs& form, float left,
                          float top, float right, float bottom) {
    ValueGrid p0;
    IntPoint o;
    uint16_t used = 0;
    form.dab(doc, engine, {0, 0}, p0, o, used, 65535, 0, 0.0f, 0);
    BoundRect r;
    r.set(layTrunc(left), layTrunc(top), layTrunc(right), layTrunc(bottom), true);
    // The margin is one and a half times the tip's reach: a tip 20 wide with offset -10 adds 15 on
    // both sides. A square tip turned by 45 degrees reaches about 1.41 times as far as an upright
    // one, which still fits.
    r.left += layTrunc(3.0f * static_cast<float>(o.x) / 2);
    r.top += layTrunc(3.0f * static_cast<float>(o.y) / 2);
    r.right += layTrunc(3.0f * static_cast<float>(p0.width + o.x) / 2);
    r.bottom += layTrunc(3.0f * static_cast<float>(p0.height + o.y) / 2);
    return r;
}

// Puts the edited coverage back where it was read. The callers have checked strokePlane; an
// invalid area means that nothing was read, so neither the plane nor the changed rectangles are
// touched.
void UIPen::writeBack(const ValueGrid& cover, const BoundRect& area, BoundRect& changed,
                      FRectF& changedF) {
    if (!area.valid()) return;
    strokePlane->writeRectRaw({0, 0}, {area.left, area.top}, area.width(), area.height(), cover,
                              true);
    growChanged(area, changed, changedF);
}

void UIPen::growChanged(const BoundRect& area, BoundRect& changed, FRectF& changedF) {
    changed.unite(area);
    // An invalid rectangle has no corners to extend, so the first area sets it and later ones
    // stretch it by two opposite corners.
    if (!changedF.valid()) {
        changedF.set({static_cast<float>(area.left), static_cast<float>(area.top)},
                     {static_cast<float>(area.right), static_cast<float>(area.bottom)}, true);
    } else {
        changedF.include(static_cast<float>(area.left), static_cast<float>(area.top));
        changedF.include(static_cast<float>(area.right), static_cast<float>(area.bottom));
    }
}

// Renders one dab and joins it to cover, whose origin is the corner of area. With overlapping on,
// the result depends on the dab before it, so dabs must come in stroke order.
void UIPen::layPlannedDab(DocImageState* doc, Engine& engine, FormBasePenDabs& form,
                          const PlannedDab& dab, ValueGrid& cover, const BoundRect& area) {
    ValueGrid plane;
    IntPoint offset;
    makeDabPlane(doc, engine, form, {dab.x, dab.y}, plane, offset, dab.level, dabCounter++,
                 dab.angle, dab.kind);
    const IntPoint corner{static_cast<int32_t>(std::floor(dab.x)) + offset.x,
                          static_cast<int32_t>(std::floor(dab.y)) + offset.y};
    const IntPoint local{corner.x - area.left, corner.y - area.top};
    const ValueGrid full(plane.width, plane.height, 0xFFFF);
    if (!block.overlap) {
        cover.blendRect({0, 0}, local, {0, 0}, plane.width, plane.height, full, plane);
    } else {
        // A copy is reduced while plane stays whole: the next dab has to be compared with this
        // dab's full coverage, not with the remainder.
        ValueGrid added = plane;
        if (historyValid) {
            const TmpPoint here{dab.x, dab.y};
            // Both angles look backwards, from the newer point to the older and from this dab to
            // the newer, so their difference is the turn of the stroke.
            const double before =
                std::atan2(historyOlder.y - historyNewer.y, historyOlder.x - historyNewer.x);
            const double now = std::atan2(historyNewer.y - here.y, historyNewer.x - here.x);
            // While the stroke runs on, the part shared with the last dab is taken out and
            // neighbouring dabs do not pile up. After a sharp turn it stays in: a reversal differs
            // by pi, so painting back over the line adds coverage again.
            if (std::fabs(layShortTurn(before - now)) <= kLayPi / 2) {
                // The last dab's corner seen from this one: 97 against 100 gives -3.
                const IntPoint at{lastDabPosition.x - corner.x, lastDabPosition.y - corner.y};
                added.removeCovered(at, {0, 0}, lastDabPlane.width, lastDabPlane.height,
                                    lastDabPlane);
            }
        }
        // For values up to 255 of 65535 this union is almost a plain sum: 200 over 200 gives about
        // 399.
        cover.blendRect({0, 0}, local, {0, 0}, added.width, added.height, full, added);
        lastDabPlane = std::move(plane);
        lastDabPosition = corner;
    }
    // Repeated positions, such as the dabs that fill a turn, are left out of the history because
    // two equal points have no direction.
    if (dab.x != historyNewer.x || dab.y != historyNewer.y) {
        historyOlder = historyNewer;
        historyNewer = {dab.x, dab.y};
        historyValid = true;
    }
}

// Lays the planned dabs in order. An empty plan leaves endPoint as the caller set it.
void UIPen::layDabs(DocImageState* doc, Engine& engine, FormBasePenDabs& form,
                    const std::vector<PlannedDab>& dabs, ValueGrid& cover, const BoundRect& area,
                    TmpPoint& endPoint) {
    for (const PlannedDab& dab : dabs) {
        layPlannedDab(doc, engine, form, dab, cover, area);
        endPoint = {dab.x, dab.y};
    }
}

// Plans the dabs of a straight segment first, then lays them into a copy of the affected coverage
// and writes that back once. Finger and stamp branch off earlier and use the spacing argument; the
// freehand path works out its own spacing and leaves pressure unchanged.
TmpPoint UIPen::laySegment(Engine& engine, DocImageState* doc, int32_t& pressure,
                           const TmpPoint& start, const TmpPoint& end, float spacing,
                           FormBasePenDabs& form, BoundRect& changed, FRectF& changedF) {
    if (!strokePlane) return start;
    if (block.finger)
        return smudgeSegment(engine, doc, pressure, start, end, spacing, form, changed, changedF);
    if (block.stamp) return stampSegment(engine, doc, pressure, start, end, spacing, form, changed);
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float angle = std::atan2(dy, dx);
    const float len = std::sqrt(dx * dx + dy * dy);
    BoundRect area = workRect(doc, engine, form, start.x, start.y, end.x, end.y);
    // Only the stroke plane's part of the work rectangle is read and written back.
    if (!area.intersectWith(layPlaneBounds(*strokePlane))) area = BoundRect{};
    ValueGrid cover(area.valid() ? area.width() : 0, area.valid() ? area.height() : 0);
    if (area.valid()) {
        cover.ensure();
        strokePlane->readRectRaw({area.left, area.top}, {0, 0}, area.width(), area.height(), cover);
    }
    const int32_t p0 = lastPressure;
    const int32_t p1 = pressure;
    // Looked up without counting, since this is the level at the segment's start and not a new
    // dab.
    const int32_t startLevel = fadedLevel(engine, p0, false);
    std::vector<PlannedDab> dabs;
    dabs.reserve(1000);

    if (form.rotating) {
        // The first segment has no earlier direction to turn from.
        if (directionKnown) {
            const auto s = static_cast<float>(layShortTurn(static_cast<double>(angle) - lastAngle));
            if (std::fabs(s) <= static_cast<float>(kLayPi / 2)) {
                float r = 0;
                // If the form gives no size for this level, half the longer side of the full tip
                // serves as the radius.
                if (!form.sizeFor(r, startLevel)) {
                    ValueGrid p;
                    IntPoint o;
                    uint16_t used = 0;
                    form.dab(doc, engine, {0, 0}, p, o, used, 65535, 0, 0.0f, 0);
                    r = static_cast<float>(std::max(p.width, p.height)) / 2;
                }
                // The angle at which the tip's rim moves by one edge width. With edge width 2 and
                // radius 20 it is 0.1, so a turn of 0.35 gets three extra dabs at 0.1, 0.2 and
                // 0.3.
                const float q = static_cast<float>(form.edgeWidth()) / r;
                const int32_t n = q > 0 ? layTrunc(std::fabs(s) / q) : 0;
                const float sign = s >= 0 ? 1.0f : -1.0f;
                for (int32_t k = 1; k <= n; ++k) {
                    // These dabs stay at the start point and share the start level, so they use no
                    // fade steps. Kind 1 or 2 tells the sense of the turn; dabs along the line
                    // have kind 0.
                    dabs.push_back({static_cast<uint16_t>(startLevel), static_cast<uint16_t>(p0),
                                    start.x, start.y, 0.0f,
                                    lastAngle + static_cast<float>(k) * q * sign,
                                    static_cast<uint8_t>(sign > 0 ? 1 : 2)});
                }
            }
        }
        directionKnown = true;
        lastAngle = angle;
    }

    // The first dab lies one spacing after start. As this is at least 0.1, a segment of length 0
    // skips the loop and its division by len.
    float d = std::max(form.spacing(startLevel), kLayMinStep);
    while (d <= len) {
        const int32_t q = layTrunc(static_cast<float>(p0) + static_cast<float>(p1 - p0) * d / len);
        const int32_t level = fadedLevel(engine, q, true);
        const TmpPoint at{start.x + dx * d / len, start.y + dy * d / len};
        dabs.push_back(
            {static_cast<uint16_t>(level), static_cast<uint16_t>(q), at.x, at.y, d, angle, 0});
        d += std::max(form.spacing(level), kLayMinStep);
    }
    TmpPoint endPoint = start;
    layDabs(doc, engine, form, dabs, cover, area, endPoint);
    writeBack(cover, area, changed, changedF);
    return endPoint;
}

// Lays dabs along a cubic curve from start to end that bulges sideways by the curve offset.
// ribbonTangent carries the end direction from one call to the next so that consecutive curves
// join smoothly.
TmpPoint UIPen::layCurve(Engine& engine, DocImageState* doc, int32_t& pressure,
                         const TmpPoint& start, const TmpPoint& end, FormBasePenDabs& form,
                         BoundRect& changed, FRectF& changedF) {
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // A move that ends where it started has no direction to offset the curve by.
    if (!strokePlane || len == 0.0f) return start;
    const int32_t p0 = lastPressure;
    const int32_t p1 = pressure;
    // The move turned by a right angle and scaled to the offset: a move of (10, 0) with offset 5
    // gives (0, -5).
    TmpPoint n0{block.curveOffset * dy / len, -block.curveOffset * dx / len};
    TmpPoint n1 = n0;
    // The offset at either end follows the pressure there, so a light touch pulls the curve close
    // to the straight line.
    if (block.ribbonPressure) {
        const float s0 = static_cast<float>(p0) / 65535.0f;
        const float s1 = static_cast<float>(p1) / 65535.0f;
        n0 = {n0.x * s0, n0.y * s0};
        n1 = {n1.x * s1, n1.y * s1};
    }
    const TmpPoint a{start.x + n0.x, start.y + n0.y};
    const TmpPoint b{end.x + n1.x, end.y + n1.y};
    const TmpPoint c0 = start;
    // Mirrors the previous curve's last control point about start, which gives both curves the
    // same direction where they meet.
    const TmpPoint c1{start.x - ribbonTangent.x, start.y - ribbonTangent.y};
    // Lies 35 percent of the way back along the offset line. From (0, 0) to (100, 0) with offset 5
    // and no pressure scaling it is (65, -5), and the stored tangent becomes (-35, -5).
    const TmpPoint c2{b.x + 0.35f * (a.x - b.x), b.y + 0.35f * (a.y - b.y)};
    const TmpPoint c3 = end;
    // Replaced only after c1 has used the old value.
    ribbonTangent = {c2.x - c3.x, c2.y - c3.y};

    const auto at = [&](float t) {
        const float u = 1 - t;
        const float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        return TmpPoint{w0 * c0.x + w1 * c1.x + w2 * c2.x + w3 * c3.x,
                        w0 * c0.y + w1 * c1.y + w2 * c2.y + w3 * c3.y};
    };
    const auto slope = [&](float t) {
        const float u = 1 - t;
        const float x =
            3 * u * u * (c1.x - c0.x) + 6 * u * t * (c2.x - c1.x) + 3 * t * t * (c3.x - c2.x);
        const float y =
            3 * u * u * (c1.y - c0.y) + 6 * u * t * (c2.y - c1.y) + 3 * t * t * (c3.y - c2.y);
        return std::atan2(y, x);
    };
    // Between t = 0 and 1 the curve stays inside the box around its four control points, so this
    // box bounds the dab positions without walking the curve.
    const float minX = std::min({c0.x, c1.x, c2.x, c3.x});
    const float minY = std::min({c0.y, c1.y, c2.y, c3.y});
    const float maxX = std::max({c0.x, c1.x, c2.x, c3.x});
    const float maxY = std::max({c0.y, c1.y, c2.y, c3.y});
    BoundRect area = workRect(doc, engine, form, minX, minY, maxX, maxY);
    if (!area.intersectWith(layPlaneBounds(*strokePlane))) area = BoundRect{};
    ValueGrid cover(area.valid() ? area.width() : 0, area.valid() ? area.height() : 0);
    if (area.valid()) {
        cover.ensure();
        strokePlane->readRectRaw({area.left, area.top}, {0, 0}, area.width(), area.height(), cover);
    }
    const auto polygon = [](const TmpPoint& u, const TmpPoint& v) {
        return std::hypot(v.x - u.x, v.y - u.y);
    };
    const float control = polygon(c0, c1) + polygon(c1, c2) + polygon(c2, c3);
    // The control polygon is at least as long as the curve, so the steps average no more than 0.1
    // pixel: a polygon of 200 takes 2000 steps. It cannot be 0 here because start and end differ.
    const float step = kLayMinStep / control;
    float next = std::max(form.spacing(fadedLevel(engine, p0, false)), kLayMinStep);
    float sum = 0;
    TmpPoint previous = c0;
    TmpPoint endPoint = start;
    // The walk ends with the first dab past t = 1; the bound keeps a degenerate curve finite.
    for (int64_t i = 1; i <= kCurveWalkLimit; ++i) {
        const float t = static_cast<float>(i) * step;
        const TmpPoint here = at(t);
        // Equal steps in t are not equal distances on the curve, so the travelled length is summed
        // and compared with the distance due for the next dab.
        sum += polygon(previous, here);
        previous = here;
        if (sum < next) continue;
        const int32_t q = layTrunc(t * static_cast<float>(p1 - p0) + static_cast<float>(p0));
        const int32_t level = fadedLevel(engine, q, true);
        const PlannedDab dab{static_cast<uint16_t>(level),
                             static_cast<uint16_t>(q),
                             here.x,
                             here.y,
                             sum,
                             slope(t),
                             0};
        layPlannedDab(doc, engine, form, dab, cover, area);
        // May lie slightly beyond end, since the last dab is the first one past t = 1.
        endPoint = here;
        next += std::max(form.spacing(level), kLayMinStep);
        if (t > 1.0f) break;
    }
    writeBack(cover, area, changed, changedF);
    return endPoint;
}

// Composites the stroke plane into the target over whole tiles around rect. With refresh and an
// undo recorder, the saved tiles are put back first; otherwise the coverage is applied to the
// content as it stands.
void UIPen::applyStroke(DocImageState* doc, Engine& engine, const BoundRect* rect, bool refresh) {
    if (!strokePlane) return;
    Compose* compose = engine.currentCompose;
    if (!compose) return;
    if (!rect) throwError(errNoGestureRect);
    FBitmap* target = compose->targetFor(engine);
    if (!target) return;
    BoundRect r = *rect;
    r.normalize();
    // The rectangle is moved into the target's coordinates when its offset differs from that of
    // the engine's target layer.
    if (engine.target && (target->offset.x != engine.target->offset.x ||
                          target->offset.y != engine.target->offset.y))
        r -= target->offset;
    BoundRect bounds;
    target->getBounds(bounds);
    if (!bounds.valid() || !r.intersectWith(bounds)) return;

    BoundRect tiles = r;
    // Rounds out to whole tiles: x from 70 to 130 touches tiles 1 and 2, so pixels runs from 64 to
    // 191.
    tiles.divFloor(kLayTile, kLayTile);
    BoundRect pixels;
    pixels.set(tiles.left * kLayTile, tiles.top * kLayTile, tiles.right * kLayTile + kLayTile - 1,
               tiles.bottom * kLayTile + kLayTile - 1, false);
    auto* changes = refresh ? dynamic_cast<FBitmap::UndoChg*>(engine.changeRecorder) : nullptr;
    // Rounded up so that a partial last tile counts: a width of 130 makes 3 columns.
    const int32_t gridW = (target->width + kLayTile - 1) / kLayTile;
    const int32_t gridH = (target->height + kLayTile - 1) / kLayTile;
    const auto inGrid = [&](int32_t tx, int32_t ty) {
        return tx >= 0 && ty >= 0 && tx < gridW && ty < gridH;
    };
    BoundRect widened = pixels;
    if (changes) {
        // Start again from what lay under the stroke, so the coverage applies once.
        for (int32_t ty = tiles.top; ty <= tiles.bottom; ++ty)
            for (int32_t tx = tiles.left; tx <= tiles.right; ++tx)
                if (inGrid(tx, ty)) changes->restoreTile(tx, ty, false);
        compose->widenRect(widened);
    }
    BoundRect wideTiles = widened;
    wideTiles.divFloor(kLayTile, kLayTile);
    // Exchanges the tiles around the restored ones with their saved content while the compositor
    // runs, as it may read beyond its rectangle. The second call swaps them back, so the two calls
    // must stay paired and use the same tile ranges.
    const auto swapNeighbours = [&] {
        if (!changes) return;
        for (int32_t ty = wideTiles.top; ty <= wideTiles.bottom; ++ty) {
            for (int32_t tx = wideTiles.left; tx <= wideTiles.right; ++tx) {
                const bool inner =
                    tx >= tiles.left && tx <= tiles.right && ty >= tiles.top && ty <= tiles.bottom;
                if (!inner && inGrid(tx, ty)) changes->swapTile(tx, ty, false);
            }
        }
    };
    swapNeighbours();
    if (!block.overlap) {
        compose->apply(doc, engine, strokePlane.get(), &pixels, 0, 0);
    } else {
        // Coverage in 8-bit units can exceed 255, so it is applied in several passes of at most
        // one full layer each.
        ValueGrid p(pixels.width(), pixels.height());
        p.ensure();
        BoundRect inside = pixels;
        if (inside.intersectWith(layPlaneBounds(*strokePlane))) {
            strokePlane->readRectRaw({inside.left, inside.top},
                                     {inside.left - pixels.left, inside.top - pixels.top},
                                     inside.width(), inside.height(), p);
        }
        FBitmap16Bit pass(p.width, p.height, 1);
        // Places the pass bitmap over the tile rectangle, as its samples start at that corner.
        pass.setOffset({pixels.left, pixels.top}, false);
        auto* bitmapCompose = dynamic_cast<ComposeBitmap*>(compose);
        for (;;) {
            // The exit test looks at the uniform value, so a grid whose stored samples have all
            // reached 0 must be collapsed first or the loop would go on.
            layCollapse(p);
            if (!p.values && p.value == 0) break;
            // Expanded in a copy because p must stay in 8-bit units for the subtraction.
            ValueGrid full = p;
            full.expand8();
            pass.writeRectRaw({0, 0}, {0, 0}, p.width, p.height, full, true);
            const int32_t mode = bitmapCompose ? bitmapCompose->mode : 0;
            // Set for the one call and put back afterwards, since the compositor belongs to the
            // engine and is used beyond this pass. Other compositor types keep their own mode.
            if (bitmapCompose) bitmapCompose->mode = kLayAddMode;
            compose->apply(doc, engine, &pass, &pixels, 0, 0);
            if (bitmapCompose) bitmapCompose->mode = mode;
            // Takes off what this pass has applied. A sample of 600 needs three passes, leaving
            // 345, then 90, then 0.
            p.subtract(255);
        }
    }
    swapNeighbours();
}

}  // namespace JQ::Pinsel
