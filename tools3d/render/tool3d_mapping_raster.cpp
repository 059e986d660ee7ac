// Drawing the scene: the sphere and the disc cast per pixel, the faces of the polyhedra and
// plates scan-converted with coverage and textured by inverting the projection.
#include <algorithm>
#include <cmath>

#include "engine/tree/scan/polygon_spans.h"
#include "tools3d/render/tool3d_mapping.h"

namespace {

// Degrees to radians, taken from pi rounded to 3.1415927 rather than from full double precision; a
// more exact value would move the low bits of each rotated corner.
constexpr double kRasterDegree = 0.01745329277777778;

float rasterDot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Vector3::normalize's steps, inlined for the per-pixel rays and normals (same operations in
// the same order, so the same bits).
void rasterNormalize(Vector3& v) {
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    // A zero vector is left as it is, which keeps the divisions below from producing NaN.
    if (squared == 0.0f) return;
    const float length = std::sqrt(squared);
    v.x /= length;
    v.y /= length;
    v.z /= length;
}

}  // namespace

// The drawing loops call this after a row or span in kPreview mode and read progressMode again for
// the next one, so a change to kStop made during the callback takes effect there. With no callback
// set it does nothing.
void Tool3DMapping::pump() {
    if (messagePump) messagePump();
}

// Picks the drawing path by primitive: the sphere is cast here, the disc in castDisc, and the rest
// are meshes that go through buildFaces. An unknown value draws nothing. minRow and maxRow are
// only widened while drawing, so they must be reset before the call if they are to describe this
// image alone.
void Tool3DMapping::render() {
    switch (primitive) {
        case 0: {
            sphereCenter = Vector3(0, 0, 0);
            sphereRadius = size * 0.5f;
            // Puts the origin at the middle of the output with y pointing up: a width of 200 gives
            // x from -100 to 99, a height of 200 gives y from 100 down to -99.
            const float x0 = -static_cast<float>(outWidth) * 0.5f;
            const float y0 = static_cast<float>(outHeight) * 0.5f;
            // Sine of 60 degrees, about 0.866. The eye is two radii from the centre, so the
            // outline appears at radius / 0.866 on the image plane; multiplying by k brings it
            // back to the radius. With size 200 the outline lies 115.47 pixels out, and 115.47 *
            // 0.866 = 100, so g reaches 0 exactly there.
            const float k = static_cast<float>(std::sin(1.0471975666666666));
            for (int32_t j = 0; j < outHeight; ++j) {
                const int32_t mode = progressMode;
                // A stopped row is skipped, not cleared, so its pixels keep what the buffer held.
                if (mode == kStop) continue;
                for (int32_t i = 0; i < outWidth; ++i) {
                    const float y = y0 - static_cast<float>(j);
                    const float x = static_cast<float>(i) + x0;
                    rayDir = Vector3(x, y, -size);
                    rasterNormalize(rayDir);
                    if (castSphere()) {
                        minRow = std::min(minRow, j);
                        maxRow = std::max(maxRow, j);
                        const float g = sphereRadius - std::sqrt(x * x + y * y) * k;
                        for (int c = 0; c < 3; ++c)
                            pixelColor[c] = static_cast<uint8_t>(shadedColor[c]);
                        putColor(i, j, pixelColor);
                        // Softens the outline: below 1, g scales the alpha, so g = 0.5 turns 255
                        // into 127. The small floor keeps a g that rounding pushed below zero from
                        // giving a negative alpha.
                        const int32_t alpha = g > 1.0f
                                                  ? shadedColor[3]
                                                  : truncToInt(static_cast<float>(shadedColor[3]) *
                                                               std::max(g, 0.0001f));
                        putAlpha(i, j, alpha);
                    } else {
                        // Misses are written too, as transparent black, so nothing from an earlier
                        // drawing stays around the sphere.
                        const uint8_t black[3] = {0, 0, 0};
                        putColor(i, j, black);
                        putAlpha(i, j, 0);
                    }
                }
                if (mode == kPreview) pump();
            }
            break;
        }
        case 1:
            renderCube();
            break;
        case 2:
            renderTrianglePyramid();
            break;
        case 3:
            renderSquarePyramid();
            break;
        case 4:
            renderOctahedron();
            break;
        case 5:
            renderDisc();
            break;
        case 6:
            renderPlate();
            break;
        case 7:
            renderTrianglePlate();
            break;
        default:
            break;
    }
}

// Solves the ray and sphere equation for an eye at (0, 0, size). The leading coefficient is taken
// as 1, so rayDir must already have unit length. For size 200, radius 100 and a ray straight
// ahead, b = -400, k = 30000 and delta = 40000, which gives t = 100 and a hit at z = 100. On a
// miss, shadedColor keeps its old value.
bool Tool3DMapping::castSphere() {
    const Vector3& d = rayDir;
    const Vector3& c = sphereCenter;
    const float r = sphereRadius;
    const float b = 2.0f * ((size - c.z) * d.z - (c.x * d.x + c.y * d.y));
    const float k = (size - c.z) * (size - c.z) + c.y * c.y + c.x * c.x - r * r;
    const float delta = b * b - 4.0f * k;
    if (delta < 0.0f) return false;
    // The smaller root is the side facing the eye; the larger one would be the far side.
    const float t = (-b - std::sqrt(delta)) / 2.0f;
    if (t >= 1e15f) return false;
    const Vector3 p(t * d.x, t * d.y, size + t * d.z);
    normal = Vector3(p.x - c.x, p.y - c.y, p.z - c.z);
    rasterNormalize(normal);
    // Only this copy goes through transform. The normal stays that of the untransformed hit, so
    // turning the sphere moves the picture over it but leaves the lighting in place.
    Vector3 texturePoint = p;
    transform(texturePoint);
    const float diffuse = std::max(0.0f, rasterDot(normal, light.direction));
    const float highlight = sphereHighlight();
    // Has to run before combineLight, which multiplies by the surfaceColor set here; it also sets
    // shadedColor[3], which render uses as the alpha.
    sampleSphere(texturePoint);
    float lit[3];
    combineLight(lit, diffuse, highlight);
    // The upper limit is applied before scaling and the lower one after: 1.2 becomes 255, 0.5
    // becomes 127 and -0.1 becomes 0.
    for (int i = 0; i < 3; ++i)
        shadedColor[i] =
            static_cast<uint16_t>(std::max(truncToInt(std::min(lit[i], 1.0f) * 255.0f), 0));
    return true;
}

// Takes the sheets of one primitive from model space to view space and hands them to drawFaces.
// The local array holds 8 sheets, so primitiveMesh must not return a larger count.
void Tool3DMapping::buildFaces(int32_t primitiveIndex) {
    MeshFaceShape sheets[8];
    const int32_t count = primitiveMesh(primitiveIndex, halfSizeY, halfSizeX, sheets);
    MeshFaceList faces(count, 16);
    for (int32_t f = 0; f < count; ++f) {
        if (!sheets[f].drawn) continue;
        MeshVertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i] = sheets[f].vertex[i];
            transform(v[i].position);
            // The shift follows the rotation so that the body turns about its own origin. From
            // here on the eye is at the origin and depth is positive z, which is why later steps
            // rotate about (0, 0, eyeDistance).
            v[i].position.z += eyeDistance;
            const IntPoint s = project(v[i].position);
            v[i].screenX = s.x;
            v[i].screenY = s.y;
        }
        MeshFace face(v[0], v[1], v[2], v[3]);
        std::copy(std::begin(sheets[f].faceAngles), std::end(sheets[f].faceAngles),
                  face.faceAngles);
        faces.add(face);
    }
    drawFaces(faces);
}

void Tool3DMapping::renderCube() {
    buildFaces(1);
}
void Tool3DMapping::renderTrianglePyramid() {
    buildFaces(2);
}
void Tool3DMapping::renderSquarePyramid() {
    buildFaces(3);
}
void Tool3DMapping::renderOctahedron() {
    buildFaces(4);
}
void Tool3DMapping::renderPlate() {
    buildFaces(6);
}
void Tool3DMapping::renderTrianglePlate() {
    buildFaces(7);
}

// Culls, then fills each face with plotPixel and plotSpan as callbacks. Faces are drawn in list
// order without a depth sort, so where two visible faces cover the same pixel, plotCovered blends
// the later one over the earlier.
void Tool3DMapping::drawFaces(const MeshFaceList& faces) {
    for (int32_t f = 0; f < faces.count; ++f) {
        const MeshFace& face = faces.data[f];
        const Vector3& p0 = face.vertex[0].position;
        const Vector3& p1 = face.vertex[1].position;
        const Vector3& p2 = face.vertex[2].position;
        constexpr float kThird = 0.33333334f;
        // The negated centroid of the first three corners points from the face back to the eye at
        // the origin, so a positive dot product with the face normal means the face looks at the
        // eye.
        Vector3 c(-(p0.x + p1.x + p2.x) * kThird, -(p0.y + p1.y + p2.y) * kThird,
                  -(p0.z + p1.z + p2.z) * kThird);
        c.normalize();
        // Written as a negated comparison so that a NaN from a degenerate face is skipped as well,
        // along with faces seen edge-on.
        if (!(rasterDot(c, face.faceNormal) > 0.00001f)) continue;
        TmpPolygon polygon(1, 4);
        for (const MeshVertex& v : face.vertex) {
            const Vector3& p = v.position;
            // Projected again in floating point instead of using the screenX and screenY set from
            // an IntPoint: the fractional corner positions are what give the edges partial
            // coverage.
            polygon.add(
                TmpPoint{eyeDistance * p.x / p.z + centerX, centerY - eyeDistance * p.y / p.z});
        }
        normal = face.faceNormal;
        // A working copy, because prepareFace overwrites its corners. The order matters:
        // updatePlane runs while the corners are still in view space, where hitFacePlane needs the
        // plane, then prepareFace moves them to the face frame, and updateFaceBounds measures them
        // there.
        currentFace = face;
        currentFace.updatePlane();
        prepareFace();
        updateFaceBounds();
        fillShapeSpans(polygon, &Tool3DMapping::plotPixel, &Tool3DMapping::plotSpan, this, 65535,
                       false);
    }
}

// Intersects the ray from the eye through pixel (x, y) with the plane normal . p + planeD = 0.
// With eyeDistance 500, normal (0, 0, -1) and planeD 500, a pixel 10 right of centre gives o =
// -500, k = 1 and the point (10, 0, 500). A ray parallel to the plane yields an empty vector.
Vector3 Tool3DMapping::hitFacePlane(int32_t x, int32_t y) const {
    const Vector3 r(static_cast<float>(x) - centerX, centerY - static_cast<float>(y), eyeDistance);
    const float o = rasterDot(r, currentFace.normal);
    if (o == 0.0f) return {};
    const float k = -currentFace.planeD / o;
    return {r.x * k, r.y * k, r.z * k};
}

Vector3 Tool3DMapping::unrotateView(const Vector3& p, const Vector3& pivot) const {
    // The view rotation undone: roll, tilt and turn by their negative angles, in reverse order.
    double x = p.x - pivot.x, y = p.y - pivot.y, z = p.z - pivot.z;
    // viewTrig holds sine and cosine side by side: tilt in 6 and 7, turn in 8 and 9, roll in 10
    // and 11.
    const double sRoll = viewTrig[10], cRoll = viewTrig[11];
    const double sTilt = viewTrig[6], cTilt = viewTrig[7];
    const double sTurn = viewTrig[8], cTurn = viewTrig[9];
    // Both results are computed before either is stored, since each needs the old x and y. The
    // tilt step below does the same.
    const double x1 = x * cRoll + y * sRoll, y1 = y * cRoll - x * sRoll;
    x = x1;
    y = y1;
    const double y2 = y * cTilt + z * sTilt, z2 = z * cTilt - y * sTilt;
    y = y2;
    z = z2;
    const double x3 = x * cTurn - z * sTurn, z3 = x * sTurn + z * cTurn;
    return {static_cast<float>(x3 + pivot.x), static_cast<float>(y + pivot.y),
            static_cast<float>(z3 + pivot.z)};
}

namespace {

// About z, then x, then y, with the view transform's senses; trig = sin, cos of x, y, z.
Vector3 rotateAboutPivot(const Vector3& p, const Vector3& pivot, const double (&trig)[6]) {
    const double sx = trig[0], cx = trig[1], sy = trig[2], cy = trig[3], sz = trig[4], cz = trig[5];
    const double x = p.x - pivot.x, y = p.y - pivot.y, z = p.z - pivot.z;
    const double x1 = x * cz + y * sz, y1 = y * cz - x * sz;
    const double y2 = y1 * cx + z * sx, z2 = z * cx - y1 * sx;
    const double x3 = x1 * cy - z2 * sy, z3 = x1 * sy + z2 * cy;
    return {static_cast<float>(x3 + pivot.x), static_cast<float>(y2 + pivot.y),
            static_cast<float>(z3 + pivot.z)};
}

// Writes sine and cosine pairs in the order x, y, z, the layout rotateAboutPivot unpacks.
void faceAngleTrig(const float (&angles)[3], double (&trig)[6]) {
    for (int i = 0; i < 3; ++i) {
        trig[2 * i] = std::sin(angles[i] * kRasterDegree);
        trig[2 * i + 1] = std::cos(angles[i] * kRasterDegree);
    }
}

}  // namespace

Vector3 Tool3DMapping::rotateByFaceAngles(const Vector3& p, const Vector3& pivot,
                                          const float (&angles)[3]) {
    double trig[6];
    faceAngleTrig(angles, trig);
    return rotateAboutPivot(p, pivot, trig);
}

// Uses the table prepareFace filled, sparing a sine and cosine call for each pixel; it is valid
// only for the face prepared last.
Vector3 Tool3DMapping::rotateByFaceTrig(const Vector3& p, const Vector3& pivot) const {
    return rotateAboutPivot(p, pivot, faceTrig_);
}

// Undoes the view rotation first and then applies the face's own angles. Corners and pixel hits
// must both pass through here with the same pivot, or plotCovered would compare positions from
// different frames.
Vector3 Tool3DMapping::toFaceFrame(const Vector3& p, const Vector3& pivot) const {
    return rotateByFaceTrig(unrotateView(p, pivot), pivot);
}

// The table has to be filled before the loop, which reads it through toFaceFrame. The corners are
// replaced in place, so a second call on the same currentFace would rotate them twice.
void Tool3DMapping::prepareFace() {
    faceAngleTrig(currentFace.faceAngles, faceTrig_);
    const Vector3 pivot(0, 0, eyeDistance);
    for (MeshVertex& v : currentFace.vertex) v.position = toFaceFrame(v.position, pivot);
}

void Tool3DMapping::updateFaceBounds() {
    float minX = currentFace.vertex[0].position.x, maxX = minX;
    float minY = currentFace.vertex[0].position.y, maxY = minY;
    for (const MeshVertex& v : currentFace.vertex) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    localMinX = minX;
    // A face with no extent gets a range of 1, so that dividing by the range stays finite;
    // localRangeY is guarded the same way.
    localRangeX = maxX - minX == 0.0f ? 1.0f : maxX - minX;
    localMaxY = maxY;
    localRangeY = maxY - minY == 0.0f ? 1.0f : maxY - minY;
}

// Finds the texture position by going back from the pixel to the face: t runs from the top edge to
// the bottom, s from the left edge (corners 0 to 1) to the right edge (corners 3 to 2). For a face
// from y = 50 to -50, a hit at y = 25 gives t = 0.25.
void Tool3DMapping::plotCovered(int32_t x, int32_t y, int32_t coverage) {
    minRow = std::min(minRow, y);
    maxRow = std::max(maxRow, y);
    float u = 0.0f, v = 0.0f;
    // In mode 1 shadeFacePixel ignores u and v and takes one fixed texel, so the plane hit is not
    // needed.
    if (colorMode != 1) {
        Vector3 p = hitFacePlane(x, y);
        p = toFaceFrame(p, Vector3(0, 0, eyeDistance));
        const MeshVertex* q = currentFace.vertex;
        const float t = std::clamp((localMaxY - p.y) / localRangeY, 0.0f, 1.0f);
        const float left = t * q[1].position.x + (1.0f - t) * q[0].position.x;
        float span = (1.0f - t) * q[3].position.x + t * q[2].position.x - left;
        // The left and right edges can meet in a point, as in a triangle stored with four corners;
        // the tiny width avoids dividing by zero.
        if (span == 0.0f) span = 0.00001f;
        float s = (p.x - left) / span;
        // std::clamp lets NaN through, so it is caught separately.
        s = std::isnan(s) ? 0.0f : std::clamp(s, 0.0f, 1.0f);
        const float au = (1.0f - t) * q[0].u + t * q[1].u, av = (1.0f - t) * q[0].v + t * q[1].v;
        const float bu = (1.0f - t) * q[3].u + t * q[2].u, bv = (1.0f - t) * q[3].v + t * q[2].v;
        u = (1.0f - s) * au + s * bu;
        v = (1.0f - s) * av + s * bv;
    }
    shadeFacePixel(u, v);
    for (int c = 0; c < 3; ++c) pixelColor[c] = static_cast<uint8_t>(shadedColor[c]);
    // The pixel read and written in place (the callers keep x and y inside the frame).
    const size_t at =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    // A negative x or y merely wraps in the unsigned index above and is turned away here, before a
    // pointer is made from it.
    if (x < 0 || y < 0 || x >= width || y >= height || at + 4 > pixelBuffer.size()) return;
    uint8_t* pixel = pixelBuffer.data() + at;
    // The added 1 keeps a touched pixel from ending with alpha 0, which the next test takes as
    // empty. Full coverage gives 256, cut to 255; a coverage of 32768 gives 127 + 1 = 128.
    const int32_t g = std::min(coverage * shadedColor[3] / 65535 + 1, 255);
    // The first face on a pixel stores its colour unmixed, leaving partial coverage to the alpha
    // alone; blending with the empty pixel would darken the edge.
    if (pixel[3] == 0) {
        for (int c = 0; c < 3; ++c) pixel[c] = pixelColor[c];
        pixel[3] = static_cast<uint8_t>(std::clamp(g, 0, 255));
        return;
    }
    const float f = static_cast<float>(g) * 0.003921569f;
    for (int c = 0; c < 3; ++c)
        pixel[c] =
            static_cast<uint8_t>(std::clamp(truncToInt(static_cast<float>(pixelColor[c]) * f +
                                                       static_cast<float>(pixel[c]) * (1.0f - f)),
                                            0, 255));
    // Alphas add up, so two faces sharing an edge at 128 each reach 255 and leave no see-through
    // seam.
    pixel[3] = static_cast<uint8_t>(std::clamp(std::min(g + pixel[3], 255), 0, 255));
}

void Tool3DMapping::plotPixel(void* context, int x, int y, int coverage) {
    auto& self = *static_cast<Tool3DMapping*>(context);
    if (self.progressMode == kStop || coverage == 0) return;
    if (x < 0 || y < 0 || x >= self.width || y >= self.height) return;
    self.plotCovered(x, y, coverage);
}

// x1 is exclusive. The mode read at the start decides on the pump at the end, while the loop reads
// progressMode again for each pixel so that a stop takes effect within the span.
void Tool3DMapping::plotSpan(void* context, int x0, int x1, int y, int coverage) {
    auto& self = *static_cast<Tool3DMapping*>(context);
    const int32_t mode = self.progressMode;
    if (mode == kStop || coverage == 0) return;
    if (y >= 0 && y < self.height) {
        for (int x = x0; x < x1; ++x) {
            if (self.progressMode == kStop) continue;
            if (x < 0 || x >= self.width) continue;
            self.plotCovered(x, y, coverage);
        }
    }
    if (mode == kPreview) self.pump();
}

// Replaces size, repeatU, repeatV and eyeDistance, and must do so before the corners are shifted
// and projected, which rely on the distance. A 200 by 100 output gives size 98, r = 48.5 and an
// eye distance of 242.5. The picture repeats tileCount times around the disc and once from centre
// to rim.
void Tool3DMapping::renderDisc() {
    size = 0.98f * static_cast<float>(std::min(outWidth, outHeight));
    const float r = (size - 1.0f) * 0.5f;
    repeatV = 1.0f;
    repeatU = static_cast<float>(tileCount);
    eyeDistance = 5.0f * r;
    MeshVertex v[4] = {MeshVertex(-r, r, 0, 0, 0), MeshVertex(-r, -r, 0, 0, 1),
                       MeshVertex(r, -r, 0, 1, 1), MeshVertex(r, r, 0, 1, 0)};
    for (MeshVertex& c : v) {
        transform(c.position);
        c.position.z += eyeDistance;
        const IntPoint s = project(c.position);
        c.screenX = s.x;
        c.screenY = s.y;
    }
    castDisc(MeshFace(v[0], v[1], v[2], v[3]), r);
}

// Only the plane of the square is used; the round shape comes from the distance to the centre at
// (0, 0, eyeDistance). A disc turned away returns before touching any pixel, so the buffer is not
// cleared in that case.
void Tool3DMapping::castDisc(const MeshFace& face, float radius) {
    if (face.faceNormal.z >= 0.0f) return;  // turned away
    normal = face.faceNormal;
    for (int32_t j = 0; j < outHeight; ++j) {
        const int32_t mode = progressMode;
        if (mode == kStop) continue;
        for (int32_t i = 0; i < outWidth; ++i) {
            const Vector3 ray(static_cast<float>(i) - centerX, centerY - static_cast<float>(j),
                              eyeDistance);
            const float h = rasterDot(ray, normal);
            Vector3 p;
            if (h != 0.0f) {
                const float k = -(face.planeD / h);
                p = Vector3(k * ray.x, k * ray.y, k * ray.z);
            }
            const float dz = p.z - eyeDistance;
            const float d = std::sqrt(p.x * p.x + p.y * p.y + dz * dz);
            // The negated test sends a NaN distance to the outside branch too.
            if (!(d < radius)) {
                const uint8_t black[3] = {0, 0, 0};
                putColor(i, j, black);
                putAlpha(i, j, 0);
                continue;
            }
            minRow = std::min(minRow, j);
            maxRow = std::max(maxRow, j);
            // Fades the last unit before the rim: with radius 48.5 and d = 48.25 the alpha is 255
            // * 0.25, truncated to 63.
            const float k = std::min(1.0f, radius - d);
            shadeDiscPixel(p, d, radius);
            for (int c = 0; c < 3; ++c) pixelColor[c] = static_cast<uint8_t>(shadedColor[c]);
            putColor(i, j, pixelColor);
            putAlpha(i, j, truncToInt(static_cast<float>(shadedColor[3]) * k));
        }
        if (mode == kPreview) pump();
    }
}

// Leaves the alpha byte alone, so callers pair it with putAlpha. Positions outside the frame, or
// beyond a buffer smaller than the frame, are dropped silently.
void Tool3DMapping::putColor(int32_t x, int32_t y, const uint8_t (&c)[3]) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const size_t at =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    if (at + 4 > pixelBuffer.size()) return;
    pixelBuffer[at] = c[0];
    pixelBuffer[at + 1] = c[1];
    pixelBuffer[at + 2] = c[2];
}

void Tool3DMapping::putAlpha(int32_t x, int32_t y, int32_t alpha) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const size_t at =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    if (at + 4 > pixelBuffer.size()) return;
    // Clamped because a plain cast would wrap, turning 256 into 0.
    pixelBuffer[at + 3] = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
}

// Outside the frame out is left unchanged, so the caller has to give it a value first.
void Tool3DMapping::getPixel(int32_t x, int32_t y, Texel& out) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const size_t at =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    if (at + 4 > pixelBuffer.size()) return;
    out = {pixelBuffer[at], pixelBuffer[at + 1], pixelBuffer[at + 2], pixelBuffer[at + 3]};
}
