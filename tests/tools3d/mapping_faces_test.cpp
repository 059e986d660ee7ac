// The polyhedra and plates against a plain z-buffer rasteriser written here: the corners are
// turned and projected as the set-up describes, every pixel is point-sampled, and each face's
// flat lit colour (plain picture) or the picture at the face's own (u, v) is worked out from the
// hit point.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tests/tools3d/mapping_fixtures.h"
#include "tools3d/mapping/mapping_scene.h"
#include "tools3d/render/tool3d_mapping.h"

namespace {

// Checks the flat-faced primitives against an independent reference worked in doubles. A scene is
// rendered first, because the reference takes its sizes, centre and eye distance from the
// renderer. It then turns the corners, drops faces turned away, and finds the nearest face under a
// screen point. Each pixel is classed as interior, exterior or edge; interior ones must match the
// computed colour, exterior ones must be empty, and edge ones are left out because partial
// coverage there is not modelled.
struct V3 {
    double x, y, z;
};
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator*(V3 a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
double dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector is returned unchanged instead of dividing by zero, so a face without area gets a
// zero normal and later fails the visibility test.
V3 unit(V3 a) {
    const double l = std::sqrt(dot(a, a));
    return l == 0 ? a : a * (1 / l);
}

struct Corner {
    V3 p;
    double u = 0, v = 0;
};
// Corner order matters. The first three corners give the normal, and on the cube corner 0 to 3
// runs across the picture and corner 0 to 1 runs down it. A triangle repeats its first corner as
// the fourth, which adds an edge of no length.
struct RefFace {
    Corner c[4];
    bool drawn = true;
};

// The primitives' corners as the set-up lists them (a = the octahedron's equator).
std::vector<RefFace> refMesh(int primitive, double t, double a) {
    const double k1 = 1.0 / 3, k2 = 2.0 / 3;
    switch (primitive) {
        case 1:
            // The cube's (u, v) form a cross-shaped net on a 3 x 3 grid, with this front face in
            // the middle cell. The face at z = +t is not listed; the views used here do not turn
            // it to the eye.
            return {{{{{-t, t, -t}, k1, k1},
                      {{-t, -t, -t}, k1, k2},
                      {{t, -t, -t}, k2, k2},
                      {{t, t, -t}, k2, k1}}},
                    {{{{-t, t, t}, k1, 0},
                      {{-t, t, -t}, k1, k1},
                      {{t, t, -t}, k2, k1},
                      {{t, t, t}, k2, 0}}},
                    {{{{-t, -t, -t}, k1, k2},
                      {{-t, -t, t}, k1, 1},
                      {{t, -t, t}, k2, 1},
                      {{t, -t, -t}, k2, k2}}},
                    {{{{-t, t, t}, 0, k1},
                      {{-t, -t, t}, 0, k2},
                      {{-t, -t, -t}, k1, k2},
                      {{-t, t, -t}, k1, k1}}},
                    {{{{t, t, -t}, k2, k1},
                      {{t, -t, -t}, k2, k2},
                      {{t, -t, t}, 1, k2},
                      {{t, t, t}, 1, k1}}}};
        case 2: {
            const V3 A{0, t, 0}, B1{-t, -t, t}, B2{t, -t, t}, B3{0, -t, -t};
            // The first face is listed but marked as not drawn, so the reference expects a gap
            // there even when it faces the eye.
            return {{{{A, 0, 0}, {B1, 0, 0}, {B2, 0, 0}, {A, 0, 0}}, false},
                    {{{B3, 0, 0}, {B1, 0, 0}, {B2, 0, 0}, {B3, 0, 0}}},
                    {{{A, 0, 0}, {B1, 0, 0}, {B3, 0, 0}, {A, 0, 0}}},
                    {{{A, 0, 0}, {B3, 0, 0}, {B2, 0, 0}, {A, 0, 0}}}};
        }
        case 3: {
            const V3 A{0, t, 0}, P1{-t, -t, -t}, P2{t, -t, -t}, P3{t, -t, t}, P4{-t, -t, t};
            return {{{{A}, {P1}, {P2}, {A}}},
                    {{{A}, {P4}, {P1}, {A}}},
                    {{{A}, {P2}, {P3}, {A}}},
                    {{{A}, {P3}, {P4}, {A}}},
                    {{{P1}, {P4}, {P3}, {P2}}}};
        }
        case 4: {
            const V3 T{0, t, 0}, D{0, -t, 0}, E1{-a, 0, -a}, E2{a, 0, -a}, E3{a, 0, a},
                E4{-a, 0, a};
            // Repeats p as the closing corner, so that every face has four corners for the shared
            // loops.
            auto tri = [](V3 p, V3 q, V3 r) { return RefFace{{{p}, {q}, {r}, {p}}}; };
            return {tri(T, E1, E2), tri(T, E4, E1), tri(T, E2, E3), tri(T, E3, E4),
                    tri(D, E2, E1), tri(D, E1, E4), tri(D, E3, E2), tri(D, E4, E3)};
        }
        case 6:
            return {{{{{-t, t, 0}}, {{-t, -t, 0}}, {{t, -t, 0}}, {{t, t, 0}}}}};
        case 7:
            return {{{{{0, t, 0}}, {{-t, -t, 0}}, {{t, -t, 0}}, {{0, t, 0}}}}};
        default:
            // Primitives with no flat-faced reference yield no faces, so the tests here must not
            // ask for them.
            return {};
    }
}

// The scene turned and moved in front of the eye, with point sampling of its visible faces.
class RefScene {
  public:
    RefScene(const Tool3DMapping& r, double turn, double tilt) : r_(r) {
        const double d = M_PI / 180;
        const double st = std::sin(turn * d), ct = std::cos(turn * d);
        const double sx = std::sin(tilt * d), cx = std::cos(tilt * d);
        // Each face is taken by value, because its corners are turned in place.
        for (RefFace f : refMesh(r.primitive, r.halfSizeY, r.halfSizeX)) {
            for (Corner& c : f.c) {
                const V3 p = c.p;
                // The turn about the y axis comes first, then the tilt about x, and last the shift
                // along z that puts the eye at the origin. Swapping the two rotations would give
                // another pose.
                const double x1 = p.x * ct - p.z * st, z1 = p.x * st + p.z * ct;
                c.p = {x1, p.y * cx + z1 * sx, z1 * cx - p.y * sx + r.eyeDistance};
            }
            // With this corner order the normal points out of the solid. For the unturned plate,
            // (2t, 0, 0) x (0, -2t, 0) = (0, 0, -4t²), which becomes (0, 0, -1), towards the eye.
            const V3 n = unit(cross(f.c[2].p - f.c[1].p, f.c[1].p - f.c[0].p));
            const V3 toEye = unit((f.c[0].p + f.c[1].p + f.c[2].p) * (-1.0 / 3));
            // Edge-on faces are dropped along with those turned away, which keeps the division in
            // hit() away from zero for the faces that remain.
            if (!f.drawn || !(dot(toEye, n) > 1e-5)) continue;
            Visible v{f, n, {}, {}};
            for (int i = 0; i < 4; ++i) {
                v.sx[i] = screenX(f.c[i].p);
                v.sy[i] = screenY(f.c[i].p);
                // The extents grow from visible faces only, so farOutside() can reject a pixel
                // without looking at any face.
                minX_ = std::min(minX_, v.sx[i]);
                maxX_ = std::max(maxX_, v.sx[i]);
                minY_ = std::min(minY_, v.sy[i]);
                maxY_ = std::max(maxY_, v.sy[i]);
            }
            faces_.push_back(v);
        }
    }

    // The visible face under screen point (sx, sy), or -1.
    int faceAt(double sx, double sy) const {
        int best = -1;
        double bestZ = 1e300;
        for (size_t i = 0; i < faces_.size(); ++i) {
            if (!inside(faces_[i], sx, sy)) continue;
            // Depth is compared at the hit point itself, not per face, so the nearest face is
            // right at this very pixel. On equal depth the earlier face stays.
            const V3 p = hit(i, sx, sy);
            if (p.z < bestZ) {
                bestZ = p.z;
                best = static_cast<int>(i);
            }
        }
        return best;
    }

    // Eye-space point of face i under screen point (sx, sy).
    V3 hit(size_t i, double sx, double sy) const {
        // Inverts the projection: a point at z = eyeDistance projects to its own x and y offset
        // from the centre. Screen y grows downwards, hence the swapped subtraction.
        const V3 ray{sx - r_.centerX, r_.centerY - sy, r_.eyeDistance};
        const V3 n = faces_[i].normal;
        // Stretches the ray until it meets the face's plane, where the dot product with the normal
        // equals that of any corner.
        return ray * (dot(faces_[i].face.c[0].p, n) / dot(ray, n));
    }

    const RefFace& face(size_t i) const { return faces_[i].face; }
    V3 normal(size_t i) const { return faces_[i].normal; }

  private:
    struct Visible {
        RefFace face;
        V3 normal;
        double sx[4], sy[4];  // the corners on screen
    };
    double screenX(const V3& p) const { return r_.eyeDistance * p.x / p.z + r_.centerX; }
    double screenY(const V3& p) const { return r_.centerY - r_.eyeDistance * p.y / p.z; }
    bool inside(const Visible& f, double x, double y) const {
        bool in = false;
        for (int i = 0, j = 3; i < 4; j = i++) {
            const double xi = f.sx[i], yi = f.sy[i], xj = f.sx[j], yj = f.sy[j];
            // Even-odd crossing test. An edge counts only if its ends lie on different sides of y,
            // so a shared corner is not counted twice, and a level or zero-length edge is skipped
            // before the division by yj - yi.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    }
    // Held by reference, so the renderer must outlive the scene and keep the same geometry while
    // points are sampled.
    const Tool3DMapping& r_;
    std::vector<Visible> faces_;
    double minX_ = 1e300, maxX_ = -1e300, minY_ = 1e300, maxY_ = -1e300;

  public:
    // Whether (x, y) lies more than two pixels outside every visible face's corners.
    bool farOutside(double x, double y) const {
        // With no visible face the extents keep their starting values and every point counts as
        // outside.
        return x < minX_ - 2 || x > maxX_ + 2 || y < minY_ - 2 || y > maxY_ + 2;
    }
};

enum class PixelKind { kInterior, kExterior, kEdge };

PixelKind classify(const RefScene& s, int x, int y, int& face) {
    face = -1;
    if (s.farOutside(x + 0.5, y + 0.5)) return PixelKind::kExterior;
    face = s.faceAt(x + 0.5, y + 0.5);
    // Interior needs one and the same face at the centre and at four points just outside the
    // pixel's corners. A pixel crossed by the line between two faces is therefore not interior.
    bool all = face >= 0;
    for (double dy : {-0.001, 1.001})
        for (double dx : {-0.001, 1.001}) all = all && s.faceAt(x + dx, y + dy) == face;
    if (all) return PixelKind::kInterior;
    // A 5 x 5 grid reaching half a pixel beyond each side. If any point meets a face, the pixel
    // may be partly covered and is called an edge.
    for (double dy = -0.5; dy <= 1.5; dy += 0.5)
        for (double dx = -0.5; dx <= 1.5; dx += 0.5)
            if (s.faceAt(x + dx, y + dy) >= 0) return PixelKind::kEdge;
    return PixelKind::kExterior;
}

// The face formula: diffuse 1.25 (L.N with the z term negated), the highlight beyond 1, and the
// common colour formula capped at 1.
std::array<int, 3> litFace(const Tool3DMapping& r, V3 n, std::array<double, 3> surface) {
    const V3 l = unit({r.light.position.x, r.light.position.y, r.light.position.z});
    // The diffuse part is not capped at 1. With d = 1.2, a white light and a surface of 0.5, the
    // highlight is 0.2 and the sum 1.5 x 0.5 + 0.3 = 1.05, which the cap turns into 255.
    double d = 1.25 * (l.x * n.x + l.y * n.y - l.z * n.z), h = 0;
    if (d < 0)
        d = 0;
    else if (d > 1)
        h = d - 1;
    const double c[3] = {r.light.color.r, r.light.color.g, r.light.color.b};
    std::array<int, 3> out{};
    for (int i = 0; i < 3; ++i)
        out[static_cast<size_t>(i)] = static_cast<int>(
            std::min((c[i] * d + 0.3) * surface[static_cast<size_t>(i)] + c[i] * (h + 0.1), 1.0) *
            255);
    return out;
}

// Points at four bytes, colour first and alpha at index 3. The pointer is valid only while the
// buffer is not resized.
const uint8_t* pixelAt(const Tool3DMapping& r, int x, int y) {
    return &r.pixelBuffer[(static_cast<size_t>(y) * static_cast<size_t>(r.width) +
                           static_cast<size_t>(x)) *
                          4];
}

// Must run before a RefScene is built from r, since the scene reads the sizes and centre set up
// here.
void renderFinal(Tool3DMapping& r, const Tool3DMappingData& s, IntPoint size) {
    prepareScene(r, s, JQ::FColor16(0x8080), size);
    r.colorMode = s.textureSource;
    r.progressMode = Tool3DMapping::kFinal;
    r.minRow = 100000;
    r.maxRow = -100000;
    r.clearBuffer();
    r.render();
}

struct View {
    int turn, tilt;
};
constexpr View kViews[] = {{0, 0}, {-15, 20}, {45, -45}, {-40, 35}};

TEST(MappingFaces, EveryPolyhedronMatchesAZBufferInFlatLitColour) {
    for (int primitive : {1, 2, 3, 4, 6, 7}) {
        for (const View& view : kViews) {
            Tool3DMappingData s;
            s.primitive = primitive;
            s.horizontalAngle = view.turn;
            s.verticalAngle = view.tilt;
            // The colour channels are 16 bits wide, so the shift puts 200 in the high byte,
            // matching the 200 / 255 expected below.
            s.textureColor[0] = 200 << 8;
            s.textureColor[1] = 120 << 8;
            s.textureColor[2] = 40 << 8;
            s.lightStrength = 30;
            makeColorPicture(s);
            Tool3DMapping r;
            renderFinal(r, s, {80, 80});
            const RefScene scene(r, view.turn, view.tilt);
            int interior = 0, wrong = 0;
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x) {
                    int face = -1;
                    const PixelKind kind = classify(scene, x, y, face);
                    const uint8_t* p = pixelAt(r, x, y);
                    if (kind == PixelKind::kExterior) {
                        if (p[3]) ADD_FAILURE() << "ext " << x << "," << y << " a " << int(p[3]);
                        // Failures are also counted, so the summary after the loops can name the
                        // primitive and view that the single-pixel messages leave out.
                        wrong += p[3] != 0;
                    } else if (kind == PixelKind::kInterior) {
                        ++interior;
                        const auto want = litFace(r, scene.normal(static_cast<size_t>(face)),
                                                  {200 / 255.0, 120 / 255.0, 40 / 255.0});
                        bool ok = p[3] == 255;
                        // One level of slack absorbs differences in rounding between the renderer
                        // and the reference at the final truncation.
                        for (size_t c = 0; c < 3; ++c) ok = ok && std::abs(p[c] - want[c]) <= 1;
                        if (!ok)
                            ADD_FAILURE()
                                << x << "," << y << " got " << int(p[0]) << " " << int(p[1]) << " "
                                << int(p[2]) << " " << int(p[3]) << " want " << want[0] << " "
                                << want[1] << " " << want[2];
                        wrong += !ok;
                    }
                }
            EXPECT_EQ(wrong, 0) << "primitive " << primitive << " view " << view.turn << ","
                                << view.tilt;
            // Guards against an empty pass: if hardly any pixel were interior, no colour would
            // have been checked. For 80 x 80 pixels the bar is 800.
            EXPECT_GT(interior, r.width * r.height / 8) << "primitive " << primitive;
        }
    }
}

TEST(MappingFaces, CubeFacesShowThePictureAtTheirOwnUV) {
    // 61 x 61 gradient: red grows with the column, green with the row.
    const auto picture = mapping_test::makePicture(61, 61, [](int32_t x, int32_t y) {
        // The largest value is 60 x 4 = 240, so the gradient fits a byte without wrapping.
        return std::array<uint8_t, 4>{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 60,
                                      255};
    });
    for (const View& view : kViews) {
        Tool3DMappingData s;
        s.primitive = 1;
        s.horizontalAngle = view.turn;
        s.verticalAngle = view.tilt;
        s.textureSource = 0;
        s.tilePicture = 1;
        s.mappingType = 1;  // three repeats over the net: one picture per face
        s.lightStrength = 20;
        s.texturePixels = picture;
        s.textureWidth = s.textureHeight = 61;
        Tool3DMapping r;
        renderFinal(r, s, {110, 110});
        // The expected colours below are built on exactly three repeats, so another count ends the
        // test here instead of failing at every pixel.
        ASSERT_NEAR(r.repeatU, 3.0, 1e-5);
        const RefScene scene(r, view.turn, view.tilt);
        int checked = 0, wrong = 0;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                int face = -1;
                if (classify(scene, x, y, face) != PixelKind::kInterior) continue;
                // The inverse mapping follows the ray through the pixel's corner.
                const size_t f = static_cast<size_t>(face);
                const RefFace& q = scene.face(f);
                const V3 p = scene.hit(f, x, y);
                const V3 across = q.c[3].p - q.c[0].p, down = q.c[1].p - q.c[0].p;
                // Projects the hit point onto the face's sides in eye space, before projection, so
                // perspective needs no separate correction. The clamp takes up rounding at the
                // borders.
                const double fs =
                    std::clamp(dot(p - q.c[0].p, across) / dot(across, across), 0.0, 1.0);
                const double ft = std::clamp(dot(p - q.c[0].p, down) / dot(down, down), 0.0, 1.0);
                const double u = q.c[0].u + fs * (q.c[3].u - q.c[0].u);
                const double v = q.c[0].v + ft * (q.c[1].v - q.c[0].v);
                // Keeps the position within one repeat. The middle of the front face has u = 0.5,
                // so 3u = 1.5 and fu = 0.5, which is column 30 with red 120.
                const double fu = 3 * u - std::floor(3 * u), fv = 3 * v - std::floor(3 * v);
                // Away from the picture's wrap (its last column blends into column 0).
                if (fu < 0.03 || fu > 0.95 || fv < 0.03 || fv > 0.95) continue;
                const auto want =
                    litFace(r, scene.normal(f), {60 * fu * 4 / 255, 60 * fv * 4 / 255, 60 / 255.0});
                const uint8_t* px = pixelAt(r, x, y);
                bool ok = px[3] == 255;
                // Wider slack than for flat colour, since the texture position and the blend
                // between texels add their own rounding.
                for (size_t c = 0; c < 3; ++c) ok = ok && std::abs(px[c] - want[c]) <= 3;
                wrong += !ok;
                ++checked;
            }
        EXPECT_EQ(wrong, 0) << "view " << view.turn << "," << view.tilt;
        // Confirms that enough pixels survived the interior and wrap filters for zero wrong ones
        // to mean something.
        EXPECT_GT(checked, 1000);
    }
}

}  // namespace
