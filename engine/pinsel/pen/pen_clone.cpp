// The pen's direct writers: the clone stamp copies the clone source through each dab's tip, the
// finger drags colour (and opacity) from each dab position to the next. Both write the target
// layer at once instead of collecting coverage in the stroke plane.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/bitmap/node/compose_mode.h"
#include "engine/pinsel/compose.h"
#include "engine/pinsel/compose_masks.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_base.h"
#include "engine/pinsel/pen/ui_pen.h"
#include "engine/tree/ops/move_through_mask.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/selection/coverage_product.h"

namespace JQ::Pinsel {

namespace {

// Lower bound for the advance between two stamps. With a form spacing of 0 the distance in
// stampSegment would stand still and its loop would not end.
constexpr float kCloneMinStep = 0.1f;

// Drops the fraction toward zero, so 2.7 gives 2 and -2.7 gives -2.
int32_t cloneTrunc(float v) {
    return static_cast<int32_t>(v);
}

// A grid without stored samples is uniform by definition and is judged by its single value;
// otherwise the samples are scanned until one differs.
bool cloneUniform(const ValueGrid& g, uint16_t v) {
    if (!g.values) return g.value == v;
    const size_t n = static_cast<size_t>(g.width) * static_cast<size_t>(g.height);
    return std::all_of(g.values, g.values + n, [&](uint16_t s) { return s == v; });
}

// The rectangle r of a plane clipped to it: the part inside, and where it lies in r.
bool cloneClip(const FBitmap& plane, const BoundRect& r, BoundRect& inside, IntPoint& local) {
    BoundRect bounds;
    // Right and bottom are inclusive in BoundRect, hence the minus one.
    bounds.set(0, 0, plane.width - 1, plane.height - 1, false);
    inside = r;
    if (!inside.intersectWith(bounds)) return false;
    // With r starting at x = -5 on a plane starting at 0, inside starts at 0 and local.x is 5: the
    // caller's grid, laid out over r, is addressed from its sixth column.
    local = {inside.left - r.left, inside.top - r.top};
    return true;
}

}  // namespace

// Copies source into the target layer at once, with the tip as coverage and the layer's plane
// masks as further limits. Does nothing when the engine has no target.
void UIPen::cloneThroughTip(DocImageState*, Engine& engine, FBitmap& tip, FBitmap& source,
                            IntPoint sourcePosition, int32_t flag) {
    FBitmap* target = engine.target;
    if (!target) return;
    FBitmapRoot* root = engine.root();
    const std::vector<FBitmap*> masks = rootPlaneMasks(root, target);
    const bool inFloat = isFloat(root, target);
    moveThroughMask(*target, sourcePosition, masks, tip, &source, flag != 0, !inFloat, true);
}

// Keeps the distance from anchor to source point constant over the stroke: with the source point
// at x = 100, the anchor at 40 and a tip offset of 37, the copy starts at 97. The sum is formed in
// float and cut once, so fractions of both points count together.
IntPoint UIPen::cloneSourcePosition(const FBitmap& tip) const {
    return {cloneTrunc(static_cast<float>(tip.offset.x) + sourcePoint.x - anchor.x),
            cloneTrunc(static_cast<float>(tip.offset.y) + sourcePoint.y - anchor.y)};
}

// Takes the current compositor target as the clone source and stores the picked point in that
// layer's own coordinates. Without a target, the earlier point and anchor state stay as they are.
void UIPen::chooseCloneSource(Engine& engine, const TmpPoint& p) {
    FBitmap* source = engine.currentCompose ? engine.currentCompose->targetFor(engine) : nullptr;
    cloneSource.set(source);
    if (!source) return;
    IntPoint s, d;
    source->absoluteOffset(s, false);
    if (engine.displayRoot) engine.displayRoot->absoluteOffset(d, false);
    // Both offsets are absolute, so their difference is the layer's place within the displayed
    // root. With p.x = 120, s.x = 50 and d.x = 20 the stored x is 90.
    sourcePoint = {p.x - static_cast<float>(s.x - d.x), p.y - static_cast<float>(s.y - d.y)};
    // The old anchor belongs to the previous source point and must not be paired with the new one.
    anchorSet = false;
}

void UIPen::layFingerColour(DocImageState*, Engine& engine, FBitmap& tip) {
    FBitmap* dest = engine.currentCompose ? engine.currentCompose->targetFor(engine) : nullptr;
    if (!dest || !fingerColour) return;
    FBitmapRoot* root = engine.root();
    std::vector<FBitmap*> masks = rootPlaneMasks(root, dest);
    // The tip joins the layer's own masks, which confines the flat finger colour to the dab's
    // shape.
    masks.push_back(&tip);
    const bool withOpeque =
        !isFloat(root, dest) && dest->opequePlane && dest->opequePlane->editable;
    transferFrom(*dest, kBlendNormal, *fingerColour, masks, withOpeque, true, 0, nullptr);
}

// Lays stamps from start towards end, the first one at distance spacing. Returns the position of
// the last stamp, or start if none fitted, and leaves in pressure the value interpolated for that
// stamp.
TmpPoint UIPen::stampSegment(Engine& engine, DocImageState* doc, int32_t& pressure,
                             const TmpPoint& start, const TmpPoint& end, float spacing,
                             FormBasePenDabs& form, BoundRect& changed) {
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    TmpPoint endPoint = start;
    if (spacing > len) return endPoint;
    FBitmap* dest = engine.currentCompose ? engine.currentCompose->targetFor(engine) : nullptr;
    // Positions in the compositor target's terms when it is not the target layer.
    IntPoint shift;
    if (dest && dest != engine.target) shift = {-dest->offset.x, -dest->offset.y};
    const int32_t p0 = lastPressure;
    // Copied before the loop because pressure is overwritten at each dab and would otherwise spoil
    // the interpolation.
    const int32_t p1 = pressure;
    for (float d = spacing; d <= len;) {
        // Linear between the two pressures: from 10000 to 30000, at distance 5 of 20, gives 15000.
        const int32_t q =
            cloneTrunc(static_cast<float>(p0) + static_cast<float>(p1 - p0) * d / len);
        pressure = q;
        const TmpPoint at{start.x + dx * d / len, start.y + dy * d / len};
        // Counting is on, so this call advances the fade by one dab and must run once per dab.
        const int32_t level = fadedLevel(engine, q, true);
        const float s = form.spacing(level);
        FBitmap* tip = nullptr;
        // The shift applies to the dab's position alone; the returned end point stays in the
        // caller's coordinates.
        makeDab(doc, engine, form,
                {at.x + static_cast<float>(shift.x), at.y + static_cast<float>(shift.y)}, tip,
                level, dabCounter++, 0.0f, 0);
        if (tip) {
            tipOffset = {tip->offset.x - cloneTrunc(at.x), tip->offset.y - cloneTrunc(at.y)};
            if (cloneSource.bitmap)
                cloneThroughTip(doc, engine, *tip, *cloneSource.bitmap, cloneSourcePosition(*tip),
                                0);
        }
        endPoint = at;
        // The stamp writes the target itself: nothing is left for the stroke compositing.
        changed = BoundRect{};
        // The step follows the level of the dab just laid, so spacing can change along the
        // segment.
        d += std::max(s, kCloneMinStep);
    }
    return endPoint;
}

// Drags colour in memory: the area around the segment is read once, each dab blends the pixels
// under the previous position into the current one, and the result is written back once. One tip,
// rendered at full level, serves all dabs and is scaled by pressure.
TmpPoint UIPen::smudgeSegment(Engine& engine, DocImageState* doc, int32_t& pressure,
                              const TmpPoint& start, const TmpPoint& end, float spacing,
                              FormBasePenDabs& form, BoundRect& changed, FRectF& changedF) {
    FBitmap* target = engine.target;
    // The loop advances by spacing, so zero, negative or NaN values have to be turned away here.
    if (!target || !(spacing > 0)) return start;
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    ValueGrid tip0;
    IntPoint o;
    uint16_t used = 0;
    form.dab(doc, engine, {0, 0}, tip0, o, used, 65535, 0, 0.0f, 0);
    const int32_t w = tip0.width;
    const int32_t h = tip0.height;
    BoundRect area;
    area.set(cloneTrunc(start.x), cloneTrunc(start.y), cloneTrunc(end.x), cloneTrunc(end.y), true);
    // Covers the tip at both ends. For x from 10 to 50 with o.x = -8 and w = 16, the area runs
    // from 2 to 58, while the last tip ends at 57.
    area.left += o.x;
    area.top += o.y;
    area.right += w + o.x;
    area.bottom += h + o.y;
    const int32_t aw = area.width();
    const int32_t ah = area.height();
    const IntPoint corner{area.left, area.top};

    // The limit: the selection's product times the layer's bounds.
    FBitmapRoot* root = engine.root();
    const bool inFloat = isFloat(root, target);
    std::vector<FBitmap*> channels;
    // In a float the channel list stays empty, so the selection channels do not limit the smudge.
    if (root && !inFloat)
        for (FBitmap* c : root->selectionChannels) channels.push_back(c);
    ValueGrid limit;
    readRectCoverageProduct(limit, channels, corner, aw, ah);
    ValueGrid bounds(aw, ah);
    BoundRect layer;
    layer.set(0, 0, target->width - 1, target->height - 1, false);
    bounds.setRectMask(corner, layer);
    limit.multiply(bounds);

    // Colour and opacity over the area; the part outside the layer reads 0 and is never written.
    ValueGridList colour(aw, ah);
    target->readRectColor(corner, {0, 0}, aw, ah, colour);
    // Kept unchanged so that the final blend starts from the layer's content before the drag.
    const ValueGridList original = colour;
    FBitmap* opq = target->opequePlane;
    ValueGrid opacity(aw, ah, inFloat ? 0 : 0xFFFF);
    BoundRect inside;
    IntPoint local;
    if (opq && cloneClip(*opq, area, inside, local)) {
        opacity.ensure();
        opq->readRectRaw({inside.left, inside.top}, local, inside.width(), inside.height(),
                         opacity);
    }
    const bool transparentAware = opq && !cloneUniform(opacity, 0xFFFF);
    // Both flags hold for the whole loop: limit is not changed there, and opacity changes only in
    // the transparentAware branch, which requires that it was not full to begin with.
    const bool limitFull = cloneUniform(limit, 0xFFFF);
    const bool opacityFull = cloneUniform(opacity, 0xFFFF);

    IntPoint prev{cloneTrunc(start.x + static_cast<float>(o.x)) - corner.x,
                  cloneTrunc(start.y + static_cast<float>(o.y)) - corner.y};
    const int32_t p0 = lastPressure;
    const int32_t p1 = pressure;
    TmpPoint endPoint = start;
    // The len test comes first because the body divides by len.
    for (float d = spacing; len > 0 && d <= len; d += spacing) {
        const int32_t q =
            cloneTrunc(static_cast<float>(p0) + static_cast<float>(p1 - p0) * d / len);
        pressure = q;
        const TmpPoint at{start.x + dx * d / len, start.y + dy * d / len};
        const IntPoint here{cloneTrunc(at.x) + o.x - corner.x, cloneTrunc(at.y) + o.y - corner.y};
        // A fresh copy per dab; scaling tip0 itself would multiply the pressures together.
        ValueGrid weight = tip0;
        weight.scale(static_cast<uint16_t>(q));
        // Inside a float the existing opacity restrains the dab, elsewhere the limit does. A full
        // grid would change nothing, so the multiplication is skipped.
        const ValueGrid* by =
            inFloat ? (opacityFull ? nullptr : &opacity) : (limitFull ? nullptr : &limit);
        if (by) {
            ValueGrid under(w, h);
            under.copyRect({0, 0}, here, w, h, *by);
            weight.multiply(under);
        }
        if (transparentAware) {
            ValueGrid share(w, h);
            // The colour weight share is derived while opacity still holds its values from before
            // this dab, so this has to precede the blend into opacity.
            opacity.accumulate({0, 0}, here, {0, 0}, w, h, weight, share, false);
            ValueGrid from(w, h);
            from.copyRect({0, 0}, prev, w, h, opacity);
            opacity.blendRect({0, 0}, here, {0, 0}, w, h, from, weight);
            for (int32_t i = 0; i < colour.count(); ++i) {
                ValueGrid c(w, h);
                c.copyRect({0, 0}, prev, w, h, colour.at(i));
                colour.at(i).blendRect({0, 0}, here, {0, 0}, w, h, c, share);
            }
        } else {
            for (int32_t i = 0; i < colour.count(); ++i) {
                // Copied out first because the previous and current tip areas usually overlap in
                // the same grid. Since each result feeds the next dab, colour thins out along the
                // way: at half weight, 100 dragged over zeros leaves 50, then 25 where dabs do not
                // overlap.
                ValueGrid c(w, h);
                c.copyRect({0, 0}, prev, w, h, colour.at(i));
                colour.at(i).blendRect({0, 0}, here, {0, 0}, w, h, c, weight);
            }
        }
        prev = here;
        endPoint = at;
    }

    // Only the selected part of the smudge reaches the layer.
    ValueGridList result = original;
    for (int32_t i = 0; i < result.count() && i < colour.count(); ++i)
        result.at(i).blendRect({0, 0}, {0, 0}, {0, 0}, aw, ah, colour.at(i), limit);
    if (target->visible && target->editable) {
        target->writeRectColor({0, 0}, corner, aw, ah, result, true);
        // transparentAware implies that opq is not null. The clip is repeated with the same area
        // and yields the same rectangle as for the read.
        if (transparentAware && opq->visible && opq->editable &&
            cloneClip(*opq, area, inside, local)) {
            opq->touchRect(inside);
            opq->writeRectRaw(local, {inside.left, inside.top}, inside.width(), inside.height(),
                              opacity, true);
            opq->invalidate(inside, true);
        }
    }
    growChanged(area, changed, changedF);
    return endPoint;
}

}  // namespace JQ::Pinsel
