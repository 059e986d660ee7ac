/*
 * Collects the clicked points of a polygon and turns them into edge strokes while the gesture
 * runs, then into geometry for the coverage. The plain polygon hands its vertices to the shared
 * fill of the base class. The line variant instead widens the vertex path into band pieces and
 * paints those. The vertices persist between calls, so reset has to come before a new shape.
 */
#include "engine/pinsel/forms/form_polygon.h"

#include <cmath>
#include <memory>

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/display/wdc/outline_shapes.h"
#include "engine/pinsel/forms/outline_polyline.h"
#include "engine/tree/scans/polygon_fill.h"

namespace JQ::Pinsel {

namespace {

void polygonAppendEdge(Array<GStroke*>& outlines, const TmpPoint& from, const TmpPoint& to) {
    auto line = std::make_unique<GStrokeLine>();
    line->from = from;
    line->to = to;
    outlines.add(line.release());
}

// Vertices this close to a taken-back one go with it (a double click leaves such clusters).
constexpr float kTakeBackReach = 16.0f;

}  // namespace

void FormPolygon::reset() {
    vertices.clear();
}

void FormPolygon::previewPoint(const TmpPoint& p, int32_t index, Array<GStroke*>& outlines,
                               uint8_t& clear) {
    // The first point has no edge to draw, and the count test keeps the index below from becoming
    // -1.
    if (index > 0 && vertices.count > 0)
        polygonAppendEdge(outlines, vertices[vertices.count - 1], p);
    clear = 0;
}

void FormPolygon::addPoint(const TmpPoint& p, int32_t index, Array<GStroke*>& outlines,
                           uint8_t& clear) {
    // The edge must be made before the vertex is added; afterwards the last vertex would be p
    // itself and the edge would have no length.
    previewPoint(p, index, outlines, clear);
    vertices.add(p);
}

bool FormPolygon::removeLastPoint(Array<GStroke*>& outlines, TmpPoint& last) {
    outlines.count = 0;
    if (vertices.count == 0) return false;
    // Kept as a copy, because each distance below is measured from this point after it has left
    // the list. With x at 0, 100, 110 and 114 on one line, taking back 114 also removes 110 and
    // 100, at distances 4 and 14, and stops at 0.
    const TmpPoint removed = vertices[vertices.count - 1];
    vertices.removeRange(vertices.count - 1, 1);
    for (int32_t left = vertices.count; left > 0 && vertices.count > 0; --left) {
        const TmpPoint& v = vertices[vertices.count - 1];
        const float dx = v.x - removed.x;
        const float dy = v.y - removed.y;
        if (std::sqrt(dx * dx + dy * dy) > kTakeBackReach) break;
        vertices.removeRange(vertices.count - 1, 1);
    }
    // The cluster may have taken the last vertices with it; last is then left unset.
    if (vertices.count == 0) return false;
    // The strokes are rebuilt from the remaining vertices, one fewer than there are points, so a
    // single vertex gives true with no outline.
    for (int32_t i = 1; i < vertices.count; ++i)
        polygonAppendEdge(outlines, vertices[i - 1], vertices[i]);
    last = vertices[vertices.count - 1];
    return true;
}

void FormPolygon::polygons(TmpPolyPolygon& out) {
    out.add(vertices);
}

void FormPolygonLine::coverage(DocImageState*, Engine&, std::unique_ptr<FBitmap>& out) {
    if (!vertices.bounds().valid()) return;
    // The flag is stored in the member itself, so a later polygons call passes it on too.
    vertices.closed = closed;
    TmpPolyPolygon band;
    outlinePolyline(band, vertices, leftWidth, rightWidth);
    FRectF b;
    band.bounds(b);
    if (!b.valid()) b = FRectF{};  // no piece at all: the empty rectangle at the origin
    band.offset({-b.x0, -b.y0});
    auto cover =
        std::make_unique<FBitmap16Bit>(static_cast<int32_t>(std::fabs(b.x1 - b.x0) + 1),
                                       static_cast<int32_t>(std::fabs(b.y1 - b.y0) + 1), 1);
    // Each piece is filled by its own call, so overlapping pieces do not cancel each other as they
    // would in one even-odd fill of the whole set.
    for (const TmpPolygon& piece : band)
        fillPolygon(*cover, piece, PixVec(uint16_t{0xFFFF}), 0xFFFF, false, 0);
    cover->setOffset(TmpPoint{b.x0, b.y0}.toIntPoint(), true);
    out = std::move(cover);
}

}  // namespace JQ::Pinsel
