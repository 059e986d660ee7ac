/*
 * Turns a polyline into one polygon per segment in three passes: the points are reduced to
 * segments, each segment is offset to both sides, and the offset edges of neighbours are
 * intersected to find the joins. The two polygons at a corner both take in the same join point,
 * which closes the gap on the outer side of the turn. Joins are computed cyclically even for an
 * open line; its two ends are replaced by an empty join when the polygons are put together.
 */
#include "engine/pinsel/forms/outline_polyline.h"

#include <cmath>
#include <vector>

namespace JQ::Pinsel {

namespace {

struct PolylineSegment {
    TmpPoint p0, p1;  // the segment
    TmpPoint r0, r1;  // moved to the right side
    TmpPoint l0, l1;  // moved to the left side
};

// Where the side edges of a segment meet those of the next one; t is the parameter along this
// segment's edge (1 when they do not meet; beyond 1 on the outer side of the turn).
struct PolylineJoin {
    TmpPoint right, left;
    float tR = 0, tL = 0;
};

bool polylineSame(const TmpPoint& a, const TmpPoint& b) {
    return a.x == b.x && a.y == b.y;
}

void appendSegment(std::vector<PolylineSegment>& segments, const TmpPoint& q, const TmpPoint& p) {
    if (!segments.empty()) {
        PolylineSegment& last = segments.back();
        // Compares the slopes by cross-multiplying, so vertical segments need no division. The
        // test is exact: nearly parallel segments stay separate.
        if ((last.p1.y - last.p0.y) * (p.x - q.x) == (p.y - q.y) * (last.p1.x - last.p0.x)) {
            last.p1 = last.r1 = last.l1 = p;
            // Going (0,0), (10,0), (0,0) shrinks the segment to nothing; it has to go, since the
            // offsets later divide by its squared length.
            if (polylineSame(last.p0, last.p1)) segments.pop_back();
            return;
        }
    }
    // The side points are only placeholders here; outlinePolyline moves them once the segments are
    // final.
    segments.push_back({q, p, q, p, q, p});
}

std::vector<PolylineSegment> polylineSegments(const TmpPolygon& line) {
    std::vector<PolylineSegment> segments;
    if (line.count < 1) return segments;
    segments.reserve(1024);
    TmpPoint q = line[0];
    for (int32_t i = 1; i < line.count; ++i) {
        if (polylineSame(line[i], q)) continue;
        appendSegment(segments, q, line[i]);
        q = line[i];
    }
    if (line.closed && !polylineSame(q, line[0])) appendSegment(segments, q, line[0]);
    return segments;
}

// The point where A0 + t a meets B0 + s c; false for parallel directions.
bool intersectLines(const TmpPoint& a, const TmpPoint& a0, const TmpPoint& c, const TmpPoint& b0,
                    TmpPoint& at, float& t) {
    const float g = a.x * c.y - a.y * c.x;
    if (g == 0) return false;
    // With a0 = (0,0), a = (10,0), b0 = (12,0) and c = (0,10), g is 100 and t is 1.2: the edges
    // meet at (12,0), beyond the end of the first.
    t = ((a0.y - b0.y) * c.x - (a0.x - b0.x) * c.y) / g;
    at = {a0.x + t * a.x, a0.y + t * a.y};
    return true;
}

float edgeIntersection(const TmpPoint& a0, const TmpPoint& a1, const TmpPoint& b0,
                       const TmpPoint& b1, TmpPoint& at) {
    const TmpPoint da{a1.x - a0.x, a1.y - a0.y};
    const TmpPoint db{b1.x - b0.x, b1.y - b0.y};
    float t = 1.0f;
    if (db.x * da.y != db.y * da.x && intersectLines(da, a0, db, b0, at, t)) return t;
    // Parallel edges have no single meeting point; the edge's own end with t = 1 makes the caller
    // add no join.
    at = a1;
    return 1.0f;
}

void limitMiter(TmpPoint& join, const TmpPoint& vertex, float halfWidth) {
    const float vx = join.x - vertex.x;
    const float vy = join.y - vertex.y;
    const float dist = std::sqrt(vx * vx + vy * vy);
    const float reach = 10.0f * halfWidth;
    // Scales the vector from the vertex and so keeps its direction: for a half-width of 5, a join
    // 200 away is pulled in to 50.
    if (reach < dist) join = {vertex.x + vx * (reach / dist), vertex.y + vy * (reach / dist)};
}

}  // namespace

void outlinePolyline(TmpPolyPolygon& out, const TmpPolygon& line, float left, float right) {
    std::vector<PolylineSegment> segments = polylineSegments(line);
    const auto count = static_cast<int32_t>(segments.size());
    if (count == 0) return;
    for (PolylineSegment& s : segments) {
        const float dx = s.p1.x - s.p0.x;
        const float dy = s.p1.y - s.p0.y;
        const float q = dx * dx + dy * dy;
        // u is the half-width divided by the segment length, so (-dy, dx) * u is as long as the
        // half-width. For (3,4) and left = 5, u is 1 and the offset is (-4,3).
        const float u = std::sqrt(std::fabs(left * left / q));
        const float v = std::sqrt(std::fabs(right * right / q));
        s.l0 = {s.p0.x - dy * u, s.p0.y + dx * u};
        s.l1 = {s.p1.x - dy * u, s.p1.y + dx * u};
        s.r0 = {s.p0.x + dy * v, s.p0.y - dx * v};
        s.r1 = {s.p1.x + dy * v, s.p1.y - dx * v};
    }
    std::vector<PolylineJoin> joins(static_cast<size_t>(count));
    for (int32_t j = 0; j < count; ++j) {
        const PolylineSegment& a = segments[static_cast<size_t>(j)];
        const PolylineSegment& b = segments[static_cast<size_t>((j + 1) % count)];
        PolylineJoin& e = joins[static_cast<size_t>(j)];
        e.tL = edgeIntersection(a.l0, a.l1, b.l0, b.l1, e.left);
        e.tR = edgeIntersection(a.r0, a.r1, b.r0, b.r1, e.right);
        // Only a t above 1 lies on the outer side of the turn. On the inner side the
        // quadrilaterals simply overlap, and the join is ignored below.
        if (e.tL > 1) limitMiter(e.left, a.p1, left);
        if (e.tR > 1) limitMiter(e.right, a.p1, right);
    }
    // Its parameters are 0, so none of the "> 1" tests below adds a point and the end stays
    // square.
    const PolylineJoin butt;
    for (int32_t j = 0; j < count; ++j) {
        const PolylineSegment& s = segments[static_cast<size_t>(j)];
        const bool open = !line.closed;
        const PolylineJoin& e = open && j == count - 1 ? butt : joins[static_cast<size_t>(j)];
        const PolylineJoin& s0 =
            open && j == 0 ? butt : joins[static_cast<size_t>((j + count - 1) % count)];
        TmpPolygon p(1);
        // The points run forward along the right side and back along the left, which keeps the
        // outline a single loop.
        if (s0.tR > 1) p.add(s0.right);
        p.add(s.r0);
        p.add(s.r1);
        if (e.tR > 1) p.add(e.right);
        if (e.tL > 1) p.add(e.left);
        p.add(s.l1);
        p.add(s.l0);
        if (s0.tL > 1) p.add(s0.left);
        out.add(p);
    }
}

}  // namespace JQ::Pinsel
