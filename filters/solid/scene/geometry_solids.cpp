// Cubes and triangular pyramids of the 3D geometry engine: their faces are built about the
// solid's centre at the camera distance, projected, and filled by spans with soft edges.

#include <algorithm>
#include <cmath>

#include "filters/solid/scene/filter_3d_geometry.h"
#include "filters/solid/scene/scene_vector_ops.h"

namespace {

using SolidOffsets = std::array<std::array<float, 3>, 4>;

// Faces of a cube in units of s, from its centre: front, top, bottom, left, right (the back
// never faces the eye).
constexpr std::array<SolidOffsets, 5> kCubeFaces{{
    {{{-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}}},
    {{{-1, 1, 1}, {-1, 1, -1}, {1, 1, -1}, {1, 1, 1}}},
    {{{-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1}}},
    {{{-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}}},
    {{{1, 1, -1}, {1, -1, -1}, {1, -1, 1}, {1, 1, 1}}},
}};

// Faces of a pyramid, apex down (even solids) and apex up (odd): two sides and the base; the
// fourth corner repeats the first. The face towards the back is not built.
constexpr std::array<std::array<SolidOffsets, 3>, 2> kPyramidFaces{{
    {{{{{0, -1, 0}, {0, 1, -1}, {-1, 1, 1}, {0, -1, 0}}},
      {{{0, -1, 0}, {1, 1, 1}, {0, 1, -1}, {0, -1, 0}}},
      {{{0, 1, -1}, {1, 1, 1}, {-1, 1, 1}, {0, 1, -1}}}}},
    {{{{{0, 1, 0}, {-1, -1, 1}, {0, -1, -1}, {0, 1, 0}}},
      {{{0, 1, 0}, {0, -1, -1}, {1, -1, 1}, {0, 1, 0}}},
      {{{0, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {0, -1, -1}}}}},
}};

// Where a face's edges cross one row: the left and right columns.
struct FaceSpan {
    // Both ends keep their fraction, which drawFaces turns into the coverage of the end pixel.
    float left = 0.0f;
    float right = 0.0f;
};

FaceSpan faceSpanAt(const GeometryFace& face, int32_t edges, int64_t y) {
    bool found = false, second = false;
    float first = 0.0f, other = 0.0f;
    for (int32_t k = 0; k < edges && !second; ++k) {
        const GeometryVertex& a = face.vertices[static_cast<size_t>(k)];
        const GeometryVertex& b = face.vertices[static_cast<size_t>((k + 1) % 4)];
        // A flat edge would divide by zero below; its two ends are also ends of the neighbouring
        // edges.
        if (a.row == b.row) continue;
        const float u = static_cast<float>(y - a.row) / static_cast<float>(b.row - a.row);
        if (u < 0.0f || u > 1.0f) continue;
        const float x = static_cast<float>(a.column) + u * static_cast<float>(b.column - a.column);
        // A row through a shared corner meets two edges at the same x. The repeat is ignored so
        // that the search goes on to the opposite side.
        if (!found) {
            first = x;
            found = true;
        } else if (x != first) {
            other = x;
            second = true;
        }
    }
    if (second) return {std::min(first, other), std::max(first, other)};
    // The row only touches a tip, or the sides coincide there: the span has no width.
    if (found) return {first, first};
    // No edge crosses: the face is seen edge-on along one row, or y lies outside its rows, as y +
    // 1 does below the last one. The span is then the extent of the corner columns.
    FaceSpan span{static_cast<float>(face.vertices[0].column),
                  static_cast<float>(face.vertices[0].column)};
    for (int32_t k = 1; k < edges; ++k) {
        const auto col = static_cast<float>(face.vertices[static_cast<size_t>(k)].column);
        span.left = std::min(span.left, col);
        span.right = std::max(span.right, col);
    }
    return span;
}

int64_t faceColumn(float x) {
    return static_cast<int64_t>(x);
}

}  // namespace

// Appends the face only when all four corners project, so drawFaces does not meet a corner whose
// column or row was left unset.
void Filter3DGeometry::addFace(std::vector<GeometryFace>& faces, const Vector3& centre,
                               const std::array<Vector3, 4>& offsets) const {
    std::array<GeometryVertex, 4> corners;
    for (size_t n = 0; n < 4; ++n)
        // A vertex at or behind the eye (a work area smaller than the solid) drops its face.
        if (!camera().project(sceneAdd(centre, offsets[n]), corners[n])) return;
    faces.emplace_back(corners);
}

void Filter3DGeometry::drawCube(const GeometrySolid& solid, const GeometryBand& band) {
    sphere.colourFactors = {solidColour.red * kWordScale, solidColour.green * kWordScale,
                            solidColour.blue * kWordScale};
    // Half the cube's edge: a size of 100 gives 40, so the edge is 80. The front face lies 40
    // nearer the eye than the centre and is enlarged by D / (D - 40).
    const float s = static_cast<float>(solid.size) * 0.4f;
    const int32_t t = solid.size;
    // Rows grow downwards but camera y grows upwards, hence the subtraction from halfHeight. The
    // cellSize * bandCounter term turns the solid's row in its band into a work-area row;
    // drawFaces takes it off again.
    const Vector3 centre{
        static_cast<float>(solid.px + t / 2 - halfWidth),
        static_cast<float>(halfHeight - (cellSize * bandCounter + solid.py + t / 2)),
        static_cast<float>(cameraDistance)};
    std::vector<GeometryFace> faces;
    for (const SolidOffsets& face : kCubeFaces) {
        std::array<Vector3, 4> offsets;
        for (size_t n = 0; n < 4; ++n)
            offsets[n] = {face[n][0] * s, face[n][1] * s, face[n][2] * s};
        addFace(faces, centre, offsets);
    }
    drawFaces(faces, band);
}

void Filter3DGeometry::drawPyramid(const GeometrySolid& solid, const GeometryBand& band) {
    sphere.colourFactors = {solidColour.red * kWordScale, solidColour.green * kWordScale,
                            solidColour.blue * kWordScale};
    const auto t = static_cast<float>(solid.size);
    const float s = t * 0.4f;
    const auto cx = static_cast<int32_t>(static_cast<float>(solid.px) + 0.2f * t);
    const auto cy = static_cast<int32_t>(static_cast<float>(solid.py) + 0.4f * t);
    const Vector3 centre{static_cast<float>(cx - halfWidth),
                         static_cast<float>(halfHeight - cellSize * bandCounter - cy),
                         static_cast<float>(cameraDistance)};
    std::vector<GeometryFace> faces;
    // The lowest bit keeps the index within the two tables, whatever the counter holds.
    for (const SolidOffsets& face : kPyramidFaces[static_cast<size_t>(solidCounter & 1)]) {
        std::array<Vector3, 4> offsets;
        for (size_t n = 0; n < 4; ++n)
            offsets[n] = {face[n][0] * s, face[n][1] * s, face[n][2] * s};
        addFace(faces, centre, offsets);
    }
    drawFaces(faces, band);
}

// Fills each face that is turned to the eye row by row. The span of the current row and that of
// the next are compared to find how far each edge moves; the pixels it sweeps over get a ramp, the
// inside is written solid and the end pixels are blended by coverage. Face rows count in the work
// area, f counts in the band.
void Filter3DGeometry::drawFaces(const std::vector<GeometryFace>& faces, const GeometryBand& band) {
    // A triangle's third edge ends at corner 3, the repeat of corner 0, so three edges close it.
    const int32_t edges = shapeKind == kGeometryCube ? 4 : 3;
    const int64_t bandRow = int64_t{cellSize} * bandCounter;
    const size_t channels = std::min<size_t>(band.result.size(), 3);
    for (const GeometryFace& face : faces) {
        Vector3 mean;
        for (const auto& v : face.vertices) mean = sceneAdd(mean, sceneScale(v.point, 0.25f));
        // The eye is the origin, so a face is visible when its normal points against the direction
        // to its mean. The cube's front face has normal (0, 0, -1) and a mean ahead of the eye,
        // giving a negative product. A zero normal gives 0 and the face is dropped.
        if (!(sceneDot(sceneNormalized(mean), face.normal) < 0.0f)) continue;
        int64_t ymin = face.vertices[0].row, ymax = ymin;
        for (const auto& v : face.vertices) ymin = std::min<int64_t>(ymin, v.row);
        for (const auto& v : face.vertices) ymax = std::max<int64_t>(ymax, v.row);
        if (ymin > workHeight || ymax < 0) continue;
        const RGB48 colour = faceColour(face.normal);
        // Rows outside the buffers write nothing; the row above the first held row still
        // writes ramps into it.
        const int64_t first = std::max(ymin, band.top + bandRow - 1);
        // With bandRow 200, band.top 0 and band.bottom 100, the rows are held to 199 .. 299, which
        // are band rows -1 .. 99.
        const int64_t last = std::min(ymax, band.bottom - 1 + bandRow);
        if (first > last) continue;
        // Blends the columns strictly between from and to: 10 and 14 give columns 11, 12, 13 the
        // weights 0.25, 0.5, 0.75, or the reverse when falling. Neighbouring or equal ends leave
        // the loop empty, so the division is not reached with zero. Clipping moves only the loop's
        // ends, not the weights.
        auto ramp = [&](int64_t from, int64_t to, int64_t row, bool rising) {
            const int64_t lo = std::max(from + 1, band.left), hi = std::min(to - 1, band.right - 1);
            for (int64_t x = lo; x <= hi; ++x) {
                const float k = static_cast<float>(x - from) / static_cast<float>(to - from);
                blendPixel(band, x, row, rising ? k : 1.0f - k, colour);
            }
        };
        FaceSpan now = faceSpanAt(face, edges, first);
        for (int64_t y = first; y <= last; ++y) {
            const FaceSpan next = faceSpanAt(face, edges, y + 1);
            const int64_t f = y - bandRow;
            const int64_t l0 = faceColumn(now.left), l1 = faceColumn(next.left);
            const int64_t r0 = faceColumn(now.right), r1 = faceColumn(next.right);
            if (y != ymax) {
                // The ramp goes on the row where the swept pixels lie outside the solid span: this
                // row if the edge moves left going down, the next if it moves right. With l0 = 20
                // and l1 = 16, columns 17 .. 19 of this row rise towards 20.
                if (now.left > next.left)
                    ramp(l1, l0, f, true);
                else
                    ramp(l0, l1, f + 1, true);
                // The right edge mirrors this: a narrowing face ramps on the next row, a widening
                // one on this row, both fading outwards.
                if (now.right >= next.right)
                    ramp(r1, r0, f + 1, false);
                else
                    ramp(r0, r1, f, false);
            }
            if (f >= band.top && f < band.bottom) {
                // The end columns l0 and r0 are left out here because they are blended by coverage
                // below.
                const int64_t lo = std::max(l0 + 1, band.left);
                const int64_t hi = std::min(r0 - 1, band.right - 1);
                const std::array<uint16_t, 3> rgb{colour.r, colour.g, colour.b};
                for (int64_t x = lo; x <= hi; ++x) {
                    const int64_t at = band.at(x, f);
                    for (size_t n = 0; n < channels; ++n) band.result[n][at] = rgb[n];
                    band.resultOpacity[at] = 0xFFFF;
                }
            }
            // The part of the pixel to the right of the edge: left = 12.25 covers 0.75 of column
            // 12. Where the edge moves more than one column, the ramp already does the softening
            // and the end pixel is full; the bottom row gets only a faint 0.1.
            float leftCoverage = 1.0f - (now.left - static_cast<float>(l0));
            if (y == ymax)
                leftCoverage = 0.1f;
            else if (std::abs(l0 - l1) > 1)
                leftCoverage = 1.0f;
            blendPixel(band, l0, f, leftCoverage, colour);
            // The right end counts the part left of the edge, so right = 30.25 covers 0.25 of
            // column 30. The bottom row has no right end blend.
            if (y != ymax) {
                const float rightCoverage =
                    std::abs(r0 - r1) > 1 ? 1.0f : now.right - static_cast<float>(r0);
                blendPixel(band, r0, f, rightCoverage, colour);
            }
            // Reusing the span saves a second search and makes the next row start exactly where
            // this row's ramps ended.
            now = next;
        }
    }
}
