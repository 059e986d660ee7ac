#include "engine/bitmap/geometry/bezier_subdivide.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace JQ {

namespace {

TmpPoint midpoint(const TmpPoint& a, const TmpPoint& b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

}  // namespace

void subdivideBezier(std::span<const TmpPoint, 4> s, TmpPolygon& out, float tolerance,
                     int32_t depth, int32_t topDepth) {
    if (depth < 1) return;
    if (depth != topDepth && std::fabs(s[3].y - s[0].y) <= tolerance &&
        std::fabs(s[3].x - s[0].x) <= tolerance)
        return;
    // de Casteljau at t = 0.5.
    const TmpPoint p01 = midpoint(s[0], s[1]);
    const TmpPoint p12 = midpoint(s[1], s[2]);
    const TmpPoint p23 = midpoint(s[2], s[3]);
    const TmpPoint p012 = midpoint(p01, p12);
    const TmpPoint p123 = midpoint(p12, p23);
    const TmpPoint mid = midpoint(p012, p123);
    const std::array<TmpPoint, 4> first{s[0], p01, p012, mid};
    const std::array<TmpPoint, 4> second{mid, p123, p23, s[3]};
    subdivideBezier(first, out, tolerance, depth - 1, topDepth);
    // A deep subdivision adds up to 2^depth points: the list doubles rather than growing by its
    // fixed step, so filling it stays linear. Only the spare capacity differs.
    if (out.count == out.capacity) out.reserve(std::max(out.count, out.growBy));
    out.add(mid);
    subdivideBezier(second, out, tolerance, depth - 1, topDepth);
}

void flattenBezierChain(const TmpPolygon& chain, TmpPolygon& out, float tolerance, int32_t depth) {
    if (chain.count >= 4) {
        for (int32_t i = 0; i + 3 < chain.count; i += 3) {
            out.add(chain[i]);
            subdivideBezier(std::span<const TmpPoint, 4>(chain.data + i, 4), out, tolerance, depth,
                            depth);
        }
    }
    out.closed = chain.closed;
}

}  // namespace JQ
