/*
 * Builds closed rectangles, ellipses and straight segments with text from a single drag. The
 * CmdRect handlers keep start and current, and call the virtual makeOutline on each accepted move
 * and buildShape at the release, so a derived shape overrides just those two. buildShape runs
 * inside the undo group opened in buttonUp and after the old selection is cleared, which leaves
 * the new segments selected. The two closed shapes both pass twelve points, three for each anchor,
 * to shapeClosedChain.
 */
#include "engine/stroke/commands/cmd_shape.h"

#include <cmath>
#include <cstdlib>

#include "engine/stroke/commands/cmd_support.h"
#include "engine/stroke/path_undo.h"

namespace JQ::FStroke {

namespace {

int32_t shapeSign(int32_t v) {
    return (v > 0) - (v < 0);
}

float shapeTruncate(float v) {
    return static_cast<float>(TmpPoint::truncatedCoordinate(v));
}

// New points at the places, inserted in order with undo.
Array<Pt*> shapePoints(Drafter& d, std::initializer_list<TmpPoint> places) {
    Array<Pt*> points;
    for (const TmpPoint& p : places) {
        auto* point = new Pt(p);
        d.insert(point, true);
        points.add(point);
    }
    return points;
}

// Four segments between the (incoming, anchor, outgoing) triples, one closed chain in corner
// order, inserted and selected with undo.
void shapeClosedChain(Drafter& d, Basis& path, const Array<Pt*>& triples) {
    // Segment k leaves anchor k through its outgoing handle and reaches the next anchor through
    // that one's incoming handle. Segment 0 takes points 1, 2, 3, 4; segment 3 wraps round and
    // takes 10, 11, 0, 1, which closes the shape.
    UnitBez* segments[4];
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t n = (k + 1) % 4;
        segments[k] =
            new UnitBez(triples[3 * k + 1], triples[3 * k + 2], triples[3 * n], triples[3 * n + 1]);
    }
    // Linking needs a loop of its own because segment 0 already points to segments 1 and 3. Adding
    // 3 modulo 4 steps back by one without going negative.
    for (int32_t k = 0; k < 4; ++k) {
        segments[k]->chainNext = segments[(k + 1) % 4];
        segments[k]->chainPrev = segments[(k + 3) % 4];
    }
    for (UnitBez* s : segments) d.insert(s, true);
    for (UnitBez* s : segments) d.addUndo(path.activate(s, true, true));
}

}  // namespace

// The shorter offset sets the size and each axis keeps its own direction. From (10,10) to (30,4)
// the offsets are 20 and -6, so dx becomes 6 and the result is (16,4). If one offset is 0 the
// other becomes 0 too.
TmpPoint squareDrag(const TmpPoint& start, const TmpPoint& p) {
    int32_t dx = TmpPoint::truncatedCoordinate(p.x - start.x);
    int32_t dy = TmpPoint::truncatedCoordinate(p.y - start.y);
    if (std::abs(dx) > std::abs(dy))
        dx = shapeSign(dx) * std::abs(dy);
    else
        dy = shapeSign(dy) * std::abs(dx);
    return {shapeTruncate(start.x + static_cast<float>(dx)),
            shapeTruncate(start.y + static_cast<float>(dy))};
}

// --- the drag ---

void CmdRect::buttonDown(DocImageState* doc, Drafter& d, const TmpPoint& point) {
    // A copy, because snapToGrid changes its argument in place.
    TmpPoint p = point;
    d.snapToGrid(p);
    start = current = p;
    if (d.path) d.path->hideOutlines();
    d.capturePointer(doc);
    pressed = 1;
    d.clearReadouts();
    showDrag(d, start, current);
}

void CmdRect::mouseMove(DocImageState* /*doc*/, Drafter& d, const TmpPoint& point) {
    TmpPoint p = point;
    d.snapToGrid(p);
    if (!pressed) {
        d.setPointReadout(p);
        return;
    }
    if (shiftHeld(d)) p = squareDrag(start, p);
    // Compared after the snap and the Shift constraint, so the outline is rebuilt only when the
    // end point really changes.
    if (p == current) return;
    if (d.path) d.path->hideOutlines();
    current = p;
    d.showOutline(makeOutline(start, current), true);
    d.setPointReadout(current, 6);
    showDistance(d, current - start);
}

void CmdRect::buttonUp(DocImageState* doc, Drafter& d, const TmpPoint& /*point*/) {
    d.clearReadouts();
    if (pressed && d.path) {
        Basis& path = *d.path;
        path.hideOutlines();
        d.beginUndo(doc);
        d.addUndo(path.deactivateAll(true));
        // The pointer is released before buildShape, since CmdString asks the host for a text in
        // there.
        d.releasePointer(doc);
        // Uses the last accepted drag position, already snapped and constrained, instead of the
        // release point.
        buildShape(d, path, start, current);
        d.endUndo();
    }
    pressed = 0;
}

// --- rectangle ---

GStroke* CmdRect::makeOutline(const TmpPoint& from, const TmpPoint& to) {
    FRectF box;
    return new GStrokeRect(box.set(from, to, false), 0);
}

void CmdRect::buildShape(Drafter& d, Basis& path, const TmpPoint& from, const TmpPoint& to) {
    // Corners run round the box from the press point: a drag from (0,0) to (40,20) gives (0,0),
    // (40,0), (40,20), (0,20).
    const TmpPoint c0 = from, c1{to.x, from.y}, c2 = to, c3{from.x, to.y};
    // Handles on their anchors: every side is straight.
    const Array<Pt*> triples = shapePoints(d, {c0, c0, c0, c1, c1, c1, c2, c2, c2, c3, c3, c3});
    shapeClosedChain(d, path, triples);
}

// --- ellipse ---

GStroke* CmdOval::makeOutline(const TmpPoint& from, const TmpPoint& to) {
    FRectF box;
    return new GStrokeOval(box.set(from, to, false), 0);
}

void CmdOval::buildShape(Drafter& d, Basis& path, const TmpPoint& from, const TmpPoint& to) {
    const float x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
    const float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
    // The sign is kept on purpose: a drag to the left makes kx negative and the handles still fall
    // on the proper sides. From (0,0) to (200,100), kx is about 55.2, so the handles beside
    // (100,0) lie at x 44.8 and 155.2.
    const float kx = ((x2 - x1) * 0.5f) * quarterFactor;
    const float ky = ((y2 - y1) * 0.5f) * quarterFactor;
    const Array<Pt*> triples = shapePoints(d, {{cx - kx, y1},
                                               {cx, y1},
                                               {cx + kx, y1},
                                               {x2, cy - ky},
                                               {x2, cy},
                                               {x2, cy + ky},
                                               {cx + kx, y2},
                                               {cx, y2},
                                               {cx - kx, y2},
                                               {x1, cy + ky},
                                               {x1, cy},
                                               {x1, cy - ky}});
    shapeClosedChain(d, path, triples);
}

// --- text along a new straight segment ---

GStroke* CmdString::makeOutline(const TmpPoint& from, const TmpPoint& to) {
    return new GStrokeLine(from, to);
}

void CmdString::buildShape(Drafter& d, Basis& /*path*/, const TmpPoint& from, const TmpPoint& to) {
    Array<Attr*> texts;
    const bool confirmed = d.askTextAttributes(texts);
    Attr* text = confirmed && texts.count > 0 ? texts[0] : nullptr;
    // Only the first text is used. After a confirmed dialog the deletion starts at 1, after a
    // cancelled one at 0, so no returned text is leaked.
    for (int32_t i = confirmed ? 1 : 0; i < texts.count; ++i) delete texts[i];
    // Leaves before any point is created, so nothing is inserted without a text.
    if (!text) return;
    const Array<Pt*> points = shapePoints(d, {from, from, to, to});
    auto* segment = new UnitBez(points[0], points[1], points[2], points[3]);
    segment->setAttr(text, 0);
    // The undo record is dropped at once: the segment is new, and undoing its insertion takes the
    // fitting away with it.
    delete segment->fitToText(false);
    d.insert(text, true);
    d.insert(segment, true);
    d.addUndo(d.path->activate(segment, true, true));
}

}  // namespace JQ::FStroke
