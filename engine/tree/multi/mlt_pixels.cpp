// Point and row operations of multi-plane nodes: each goes to the planes in slot order.
#include <algorithm>

#include "engine/tree/multi/fbitmap_mlt.h"
#include "engine/tree/multi/plane_write_order.h"

namespace JQ {

namespace {

// Gate of the point and row writers; fill and invert test editable alone, so they also change
// hidden planes.
bool planeTakesWrites(const FBitmap* p) {
    return p && p->editable && p->visible;
}

// Writes value(i) at the node's point into every plane i that takes it, in the plane's own
// coordinates.
template <typename ValueOf>
void writePointToPlanes(FBitmapMLT& node, IntPoint p, int32_t n, ValueOf value, bool notify) {
    node.touchTile(p);
    PlaneWriteOrder order(node);
    for (int32_t i = 0; i < n; ++i) {
        FBitmap* plane = node.plane(i);
        if (!planeTakesWrites(plane)) continue;
        // With the plane at offset (10, 0), node point (25, 4) becomes plane point (15, 4).
        const IntPoint q{p.x - plane->offset.x, p.y - plane->offset.y};
        if (!plane->contains(q)) continue;
        plane->touchTile(q);
        order.write(*plane, [&] { plane->setPixel(q, value(i), false); });
        if (notify) plane->invalidatePoint(q, true);
    }
}

// Hands plane i the clipped part of a row (in the plane's coordinates when shift is true) with
// the samples cut at its left; write(plane, i, point, length, cut) does the plane's row write.
template <typename Write>
void writeRowToPlanes(FBitmapMLT& node, IntPoint p, int32_t length, int32_t n, bool shift,
                      bool notify, Write write) {
    node.touchRect(rowSpan(p, length));
    PlaneWriteOrder order(node);
    for (int32_t i = 0; i < n; ++i) {
        FBitmap* plane = node.plane(i);
        if (!planeTakesWrites(plane)) continue;
        IntPoint q = shift ? IntPoint{p.x - plane->offset.x, p.y - plane->offset.y} : p;
        int32_t count = length;
        if (!plane->spanIntersects(q, count)) continue;
        // On a bounded plane 100 wide, 20 samples from x = -5 become 15 from x = 0 with cut 5, and
        // 20 from x = 95 become 5 with cut 0. A negative cut means nothing is left.
        const int32_t cut = clipRowToPlane(*plane, q, count);
        if (cut < 0) continue;
        plane->touchRect(rowSpan(q, count));
        order.write(*plane, [&] { write(*plane, i, q, count, cut); });
        if (notify) plane->invalidate(rowSpan(q, count), true);
    }
}

}  // namespace

void FBitmapMLT::fill(const PixVec& values, int32_t flags) {
    // The shorter list decides: surplus planes keep their pixels and surplus values are ignored.
    const int32_t n = std::min(planes.count, values.size());
    for (int32_t i = 0; i < n; ++i) {
        if (planes[i] && planes[i]->editable) planes[i]->fill(PixVec(values.get(i)), flags);
    }
}

void FBitmapMLT::invert(int32_t flags) {
    for (FBitmap* p : planes) {
        if (p && p->editable) p->invert(flags);
    }
}

// Empty slots add nothing, so positions in out can differ from slot numbers: with slot 1 empty,
// slot 2's value is at index 1. On false, out keeps the values gathered so far; with no planes the
// result is true and out is empty.
bool FBitmapMLT::getUniformColor(PixVec& out) {
    out.clear();
    for (FBitmap* p : planes) {
        if (!p) continue;
        PixVec v;
        if (!p->getUniformColor(v) || v.size() != 1) return false;
        out.add(v.get(0));
    }
    return true;
}

void FBitmapMLT::get2x2(IntPoint p, uint16_t out[4]) {
    for (int32_t i = 0; i < planes.count; ++i) {
        // Slot 2 fills out[8] to out[11]; each slot keeps its block of four, visible or not.
        uint16_t* four = out + 4 * i;
        FBitmap* plane = planes[i];
        if (plane && plane->visible) {
            plane->syncStroke();
            plane->get2x2(p, four);
        } else {
            std::fill(four, four + 4, uint16_t{0});
        }
    }
}

// Slot 0 alone answers; the result is 0 when its plane is missing, hidden or does not contain the
// point.
uint16_t FBitmapMLT::getPixel(IntPoint p) {
    FBitmap* first = plane(0);
    if (!first || !first->visible || !first->contains(p)) return 0;
    first->syncStroke();
    return first->getPixel(p);
}

void FBitmapMLT::getColor(IntPoint p, PixVec& out) {
    out.clear();
    for (FBitmap* plane : planes) {
        // A hidden or missing plane adds no value, while one that does not contain the point adds
        // 0. With slot 0 hidden, slot 1's value comes first.
        if (!plane || !plane->visible) continue;
        if (!plane->contains(p)) {
            out.add(0);
            continue;
        }
        plane->syncStroke();
        out.add(plane->getPixel(p));
    }
}

// The same value goes into every plane that takes the write; setColor gives each slot its own.
void FBitmapMLT::setPixel(IntPoint p, uint16_t v, bool notify) {
    writePointToPlanes(
        *this, p, planes.count, [v](int32_t) { return v; }, notify);
}

void FBitmapMLT::setColor(IntPoint p, const PixVec& values, bool notify) {
    writePointToPlanes(
        *this, p, std::min(planes.count, values.size()),
        [&values](int32_t i) { return values.get(i); }, notify);
}

void FBitmapMLT::fillRow(IntPoint p, int32_t length, const PixVec& values, bool notify) {
    writeRowToPlanes(*this, p, length, std::min(planes.count, values.size()), true, notify,
                     [&](FBitmap& plane, int32_t i, IntPoint q, int32_t count, int32_t) {
                         plane.fillRow(q, count, PixVec(values.get(i)), notify);
                     });
}

void FBitmapMLT::putRow(IntPoint p, int32_t length, uint16_t* const* rows, bool notify) {
    writeRowToPlanes(*this, p, length, planes.count, false, notify,
                     [&](FBitmap& plane, int32_t i, IntPoint q, int32_t count, int32_t cut) {
                         if (!rows[i]) return;
                         // Skips the samples clipped at the left, so with cut 5 the sample
                         // rows[i][5] lands at plane x 0.
                         uint16_t* const row[1] = {rows[i] + cut};
                         plane.putRow(q, count, row, notify);
                     });
}

// Samples cut at either side, and the whole rows of missing or hidden planes, are not written
// here, so those entries keep what the caller put there; get2x2 writes zeros for such planes
// instead.
void FBitmapMLT::getRow(IntPoint p, int32_t length, uint16_t* const* rows) {
    for (int32_t i = 0; i < planes.count; ++i) {
        FBitmap* plane = planes[i];
        if (!plane || !plane->visible || !rows[i]) continue;
        IntPoint q = p;
        int32_t count = length;
        if (!plane->spanIntersects(q, count)) continue;
        plane->syncStroke();
        const int32_t cut = clipRowToPlane(*plane, q, count);
        if (cut < 0) continue;
        uint16_t* const row[1] = {rows[i] + cut};
        plane->getRow(q, count, row);
    }
}

}  // namespace JQ
