/*
 * Runs the pen's gesture from press to release. A press opens the compositor and the form, creates
 * a stroke plane the size of the target and makes the first dab; moves then lay single dabs,
 * straight segments, smoothed corners or ribbon curves from the last dab to the pointer, and the
 * release closes everything again. The last two dab positions, the last pressure and the last dab
 * time carry the stroke from one event to the next. Between strokes the same move handler just
 * refreshes the outline and the clone cross.
 */
#include "engine/pinsel/pen/ui_pen.h"

#include <cmath>
#include <utility>

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/display/wdc/outline_shapes.h"
#include "engine/pinsel/compose.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_base.h"

namespace JQ::Pinsel {

// One value shared by all pens, so buttonDown clears it before a new stroke starts.
TmpPoint UIPen::ribbonTangent;

namespace {

// A straight move of a direction-following tip up to this length is not smoothed, and up to
// the second length not laid at all.
constexpr float kPenStraightReach = 32.0f;
constexpr float kPenShortestTurn = 8.0f;

float penDistance(const TmpPoint& a, const TmpPoint& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Drops the fraction towards zero, so 3.7 becomes 3 and -1.5 becomes -1.
TmpPoint penWhole(const TmpPoint& p) {
    return {std::trunc(p.x), std::trunc(p.y)};
}

}  // namespace

// Finds two points that round off the corner at b, one towards a and one towards c. Each is the
// midpoint between b and an end of the chord lifted by half of b's height over it, so the curve
// bulges outwards. For (0, 0), (4, 4), (8, 0) the height is (0, 4), giving (2, 3) and (6, 3),
// where plain midpoints would give (2, 2) and (6, 2). If a and c coincide there is no chord, and p
// and q stay untouched.
bool cornerPoints(TmpPoint& p, TmpPoint& q, const TmpPoint& a, const TmpPoint& b,
                  const TmpPoint& c) {
    const float dx = c.x - a.x;
    const float dy = c.y - a.y;
    const float len2 = dx * dx + dy * dy;
    if (len2 == 0.0f) return false;
    // The foot of the perpendicular from b onto the chord a-c.
    const float t = ((b.x - a.x) * dx + (b.y - a.y) * dy) / len2;
    const TmpPoint f{a.x + t * dx, a.y + t * dy};
    const TmpPoint v{b.x - f.x, b.y - f.y};
    p = {((a.x + v.x / 2) + b.x) / 2, ((a.y + v.y / 2) + b.y) / 2};
    q = {((c.x + v.x / 2) + b.x) / 2, ((c.y + v.y / 2) + b.y) / 2};
    return true;
}

UIPen::UIPen() : clock([] { return JQGlobal::clock(); }) {}

UIPen::~UIPen() = default;

// Hands out the live settings block, not a copy: bytes written through the pointer take effect at
// the pen's next event, and the pen keeps ownership. size may be null.
uint8_t* UIPen::getData(int32_t* size) {
    if (size) *size = static_cast<int32_t>(sizeof(PenGestureBlock));
    return reinterpret_cast<uint8_t*>(&block);
}

bool UIPen::acceptsForm(FormBase* form) {
    return formCast<FormBasePenDabs>(form) != nullptr;
}

void UIPen::buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& point, int32_t pressure,
                       int32_t eraser, int32_t) {
    const TmpPoint p = snappedPoint(engine, point);
    // Without a source, or with Control (which chooses the source at the release), the stamp
    // does not paint.
    if (block.stamp && (!cloneSource.bitmap || (engine.modifiers & modControl))) return;
    Compose* compose = engine.currentCompose;
    FBitmap* target = engine.target;
    if (!compose || !target) return;
    engine.clearFeedback(0);
    feedbackShown = false;
    smoothingReady = false;
    directionKnown = false;
    if (!compose->begin(doc, engine)) return;
    FormBase* base = engine.currentForm;
    auto* form = formCast<FormBasePenDabs>(base);
    if (!form || !base->begin(doc, engine)) {
        // The compositor opened its undo group: close it, or it stays open for good.
        compose->end(doc, engine);
        return;
    }
    lastDab = p;
    ribbonTangent = {};
    lastPressure = static_cast<uint16_t>(pressure);
    lastEraser = static_cast<uint8_t>(eraser);
    // A fresh plane for each press, so no coverage carries over from the previous stroke.
    strokePlane = std::make_unique<FBitmap16Bit>(target->width, target->height, 1);
    historyOlder = historyNewer = p;
    historyValid = false;
    dabsSincePress = 1;
    engine.capturePointer(doc, 0);
    engine.gestureStarted(doc, engine, compose);
    // Set once compositor and form have both begun. An earlier return leaves it unset, which is
    // how a Control click with the stamp reaches chooseCloneSource in buttonUp.
    pressed = true;
    dabCounter = 0;
    // The anchor outlives the stroke: later presses keep it, so the distance between source and
    // pointer stays the same across strokes.
    if (!anchorSet) {
        anchor = p;
        anchorSet = true;
    }

    FBitmap* tip = nullptr;
    makeDab(doc, engine, *form, p, tip, pressure, 0, 0.0f, 0);
    lastDabTime = clock();
    if (tip) {
        tipOffset = {tip->offset.x - static_cast<int32_t>(p.x),
                     tip->offset.y - static_cast<int32_t>(p.y)};
        if (block.stamp || block.finger) {
            if (block.stamp && cloneSource.bitmap)
                cloneThroughTip(doc, engine, *tip, *cloneSource.bitmap, cloneSourcePosition(*tip),
                                0);
            else if (block.finger && fingerColour)
                layFingerColour(doc, engine, *tip);
        } else if (!form->rotating) {
            BoundRect changed;
            addDab(doc, engine, *tip, dabLevel, &changed);
            applyStroke(doc, engine, &changed, true);
        }
    }
    ++dabCounter;
}

void UIPen::singleDab(DocImageState* doc, Engine& engine, FormBasePenDabs& form, const TmpPoint& p,
                      int32_t pressure, int32_t eraser, int32_t now) {
    lastDabTime = now;
    FBitmap* tip = nullptr;
    makeDab(doc, engine, form, penWhole(p), tip, pressure, dabCounter, 0.0f, 0);
    BoundRect changed;
    if (tip) addDab(doc, engine, *tip, dabLevel, &changed);
    applyStroke(doc, engine, &changed, true);
    // The dab sits on whole pixels, but the exact position is kept so that the next distance is
    // measured without rounding loss.
    lastDab = p;
    lastPressure = static_cast<uint16_t>(pressure);
    if (changed.valid()) {
        engine.invalidateStroke(doc, engine, engine.currentCompose,
                                static_cast<float>(changed.left), static_cast<float>(changed.top),
                                static_cast<float>(changed.right),
                                static_cast<float>(changed.bottom));
    }
    lastEraser = static_cast<uint8_t>(eraser);
    ++dabCounter;
}

void UIPen::mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& point, int32_t pressure,
                      int32_t eraser, int32_t) {
    TmpPoint p = snappedPoint(engine, point);
    auto* form = formCast<FormBasePenDabs>(engine.currentForm);
    if (!form) return;
    if (!pressed || !strokePlane) {
        updateFeedback(engine, penWhole(p), pressure);
        return;
    }
    // The locked coordinate comes from the last dab: 1 holds the stroke horizontal, 2 vertical.
    if (block.constraint == 1) p.y = lastDab.y;
    if (block.constraint == 2) p.x = lastDab.x;
    engine.clearInfo();
    engine.setInfoColor(p.x, p.y);
    engine.setInfoPoint(p.x, p.y, 4);

    const float dist = penDistance(lastDab, p);
    float u = block.fixedSpacing != 0.0f ? block.fixedSpacing : form->spacing(pressure);
    // Written as a negated test so that a NaN spacing also ends up at the 0.5 minimum.
    if (!(u > 0.5f)) u = 0.5f;
    const int32_t now = clock();
    // The airbrush fires while the pointer rests within one spacing. The comparison is strict: a
    // dab at 1000 with an interval of 50 allows the next one from 1051.
    const bool fire = block.air && dist < u && now > lastDabTime + block.airInterval;

    if (!block.interpolate || fire) {
        if (dist > 0 || fire) singleDab(doc, engine, *form, p, pressure, eraser, now);
        updateFeedback(engine, penWhole(p), pressure);
        return;
    }

    // The finger and the stamp have written the target already.
    const bool defer =
        engine.currentForm->defersCompose(engine) || block.finger != 0 || block.stamp != 0;
    const bool follows = form->rotating != 0;
    BoundRect changed;
    FRectF changedF;
    TmpPoint end = lastDab;
    bool laid = false;
    bool keepPressure = false;
    const auto straight = [&] {
        // A move that is too short lays nothing and leaves lastDab alone, so distance builds up:
        // at spacing 4, two moves of 3 in one direction lay a segment on the second.
        if (dist >= u && (!follows || dist > kPenShortestTurn)) {
            lastDabTime = now;
            int32_t q = pressure;
            end = laySegment(engine, doc, q, lastDab, p, u, *form, changed, changedF);
            laid = true;
        }
    };
    TmpPoint corner1;
    TmpPoint corner2;
    if (block.ribbon) {
        if (dist > block.minimumStep) {
            lastDabTime = now;
            int32_t q = pressure;
            end = layCurve(engine, doc, q, lastDab, p, *form, changed, changedF);
            laid = true;
        }
    } else if (!block.smooth || (follows && dist <= kPenStraightReach)) {
        straight();
    } else if (dist >= u) {
        // The first segment of a stroke has no earlier dab to bend from, and a pointer back at
        // previousDab gives no chord; both go straight.
        if (!smoothingReady || !cornerPoints(corner1, corner2, previousDab, lastDab, p)) {
            straight();
        } else {
            lastDabTime = now;
            // corner1 lies on the stretch already painted, so just corner2 is used. With dabs at
            // (0, 0) and (4, 4) and the pointer at (8, 0), the path runs (4, 4), (6, 3), (8, 0).
            std::vector<TmpPoint> line{lastDab, corner2, p};
            const float limit = follows ? 4 * u : 2 * u;
            // A long first leg would show as a kink, so one more pass turns the three points into
            // five.
            if (penDistance(line[0], line[1]) > limit) {
                std::vector<TmpPoint> refined;
                for (size_t i = 1; i < line.size(); i += 2) {
                    TmpPoint a;
                    TmpPoint b;
                    if (!cornerPoints(a, b, line[i - 1], line[i], line[i + 1])) {
                        a = {(line[i - 1].x + line[i].x) / 2, (line[i - 1].y + line[i].y) / 2};
                        b = {(line[i].x + line[i + 1].x) / 2, (line[i].y + line[i + 1].y) / 2};
                    }
                    refined.insert(refined.end(), {line[i - 1], a, line[i], b});
                }
                refined.push_back(line.back());
                line = std::move(refined);
            }
            const auto n = static_cast<int32_t>(line.size()) - 1;
            const int32_t old = lastPressure;
            for (int32_t k = 0; k < n; ++k) {
                // Pressure climbs in steps, starting from the old value: from 100 to 200 over four
                // segments q is set to 100, 125, 150, 175. The full value is not reached here, so
                // keepPressure stops the code below from jumping to it and the next move ramps on.
                int32_t q = old + (pressure - old) * k / n;
                end = laySegment(engine, doc, q, end, line[static_cast<size_t>(k) + 1], u, *form,
                                 changed, changedF);
                lastPressure = static_cast<uint16_t>(q);
            }
            laid = true;
            keepPressure = true;
        }
    }
    if (laid) {
        // previousDab must take the old lastDab before that is overwritten, or the next corner
        // would have no bend to work from.
        previousDab = lastDab;
        lastDab = end;
        smoothingReady = true;
        if (!keepPressure) lastPressure = static_cast<uint16_t>(pressure);
        lastEraser = static_cast<uint8_t>(eraser);
        if (!defer && changed.valid()) applyStroke(doc, engine, &changed, true);
        // The display is refreshed even when compositing is deferred.
        if (changedF.valid()) {
            engine.invalidateStroke(doc, engine, engine.currentCompose, changedF.x0, changedF.y0,
                                    changedF.x1, changedF.y1);
        }
    }
    updateFeedback(engine, penWhole(p), pressure);
}

void UIPen::buttonUp(DocImageState* doc, Engine& engine, const TmpPoint& point, int32_t pressure,
                     int32_t, int32_t) {
    if (pressed) {
        Compose* compose = engine.currentCompose;
        engine.releasePointer(doc, 0);
        // The compositor ends before the form, and the stroke plane is released after both.
        if (compose) compose->end(doc, engine);
        if (engine.currentForm) engine.currentForm->end(doc, engine);
        engine.gestureDone(doc, engine, compose);
        pressed = false;
        strokePlane.reset();
    } else if (block.stamp && (engine.modifiers & modControl)) {
        chooseCloneSource(engine, point);
        updateFeedback(engine, penWhole(point), pressure);
    }
    lastDabPlane.setUniform(0);
}

void UIPen::idle(DocImageState*, Engine& engine) {
    engine.clearFeedback(0);
    if (cloneSource.bitmap) cloneSource.bitmap->clearAttachments(0, true);
    feedbackShown = false;
    engine.clearInfo();
}

void UIPen::timer(DocImageState* doc, Engine& engine) {
    // Replays the last dab's position and pressure, leaving mouseMove to decide whether the air
    // interval has passed.
    if (pressed && block.air) mouseMove(doc, engine, lastDab, lastPressure, lastEraser, -1);
}

bool UIPen::crossPosition(Engine& engine, const TmpPoint& p, TmpPoint& at) const {
    FBitmap* source = cloneSource.bitmap;
    if (!source) {
        at = p;
        return true;
    }
    // The cross means nothing when the target is missing or lies in another document.
    FBitmap* target = engine.target;
    if (!target || target->root != source->root) return false;
    // The cross keeps the pointer's distance from the anchor: source (100, 50), anchor (20, 20)
    // and pointer (25, 30) give (105, 60). Until an anchor is set it rests on the source point.
    at = anchorSet ? TmpPoint{std::trunc(sourcePoint.x + p.x - anchor.x),
                              std::trunc(sourcePoint.y + p.y - anchor.y)}
                   : sourcePoint;
    return true;
}

void UIPen::updateFeedback(Engine& engine, const TmpPoint& p, int32_t pressure) {
    auto* form = formCast<FormBasePenDabs>(engine.currentForm);
    if (!form) return;
    // Records whether this call has already cleared or redrawn the feedback. If not, the old
    // feedback is cleared later, before the cross is added or at the end, so a freshly drawn
    // outline is not wiped.
    bool touched = false;
    if (!pressed || block.outlineWhileDrawing) {
        engine.clearInfo();
        engine.setInfoColor(p.x, p.y);
        engine.setInfoPoint(p.x, p.y, 4);
        if (feedbackShown) {
            engine.clearFeedback(0);
            feedbackShown = false;
            touched = true;
        }
        if (block.showOutline) {
            IntPoint t, d;
            if (engine.target) engine.target->absoluteOffset(t, false);
            if (engine.displayRoot) engine.displayRoot->absoluteOffset(d, false);
            // Converts from target to display root coordinates: with the target at (30, 40) and
            // the root at (10, 10), point (5, 5) becomes (25, 35).
            const TmpPoint at{p.x + static_cast<float>(t.x - d.x),
                              p.y + static_cast<float>(t.y - d.y)};
            Array<GStroke*> outlines;
            form->feedback(at, outlines, pressure, 0, 0);
            if (engine.displayRoot) engine.displayRoot->addAttachment(0, outlines, true);
            // The strokes that form->feedback delivered are freed here, so nothing may use these
            // pointers afterwards.
            for (int32_t i = 0; i < outlines.count; ++i) delete outlines.data[i];
            feedbackShown = true;
            touched = true;
        }
    }
    TmpPoint cross;
    if (block.stamp && crossPosition(engine, p, cross)) {
        if (!touched) engine.clearFeedback(0);
        for (const auto& [from, to] : {std::pair{TmpPoint{-10, 0}, TmpPoint{10, 0}},
                                       std::pair{TmpPoint{0, -10}, TmpPoint{0, 10}}}) {
            // Each arm is built around zero, 10 units either way, and moved into place by dx and
            // dy. Unlike the outlines it is not deleted here.
            auto* line = new GStrokeLine(from, to);
            line->dx = cross.x;
            line->dy = cross.y;
            line->anchored = 1;
            engine.addFeedback(line, 0);
        }
        feedbackShown = true;
        touched = true;
    }
    if (!touched) engine.clearFeedback(0);
}

}  // namespace JQ::Pinsel
