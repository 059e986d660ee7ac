// The sphere against exact ray-sphere geometry worked out here: its silhouette and alpha ramp,
// its lit colour, and where a four-quadrant picture lands by latitude and longitude.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "tests/tools3d/mapping_fixtures.h"
#include "tools3d/mapping/mapping_scene.h"
#include "tools3d/render/tool3d_mapping.h"

namespace {

// Axes as seen from the eye: x to the right, y up, z toward the eye, with the sphere's centre at
// the origin.
struct D3 {
    double x, y, z;
};
double dot3(D3 a, D3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3 unit3(D3 a) {
    const double l = std::sqrt(dot3(a, a));
    return {a.x / l, a.y / l, a.z / l};
}

// One pixel of the sphere: the eye one diameter from the centre, the image plane through it.
struct SphereHit {
    bool hit = false;
    double silhouette = 0;  // radius less the pixel's distance times sin 60 degrees
    D3 point{}, normal{}, ray{};
};

// x and y are pixel offsets from the centre. The radius is half the eye's distance, so the tangent
// ray leaves the eye at 30 degrees and crosses the image plane at size x tan 30. Times sin 60 that
// is size / 2, so the silhouette is exactly 0 on the outline: for size 102, at 58.9 pixels.
SphereHit castRef(double size, double x, double y) {
    SphereHit h;
    const double r = size / 2;
    h.silhouette = r - std::sqrt(x * x + y * y) * std::sin(M_PI / 3);
    // The ray has unit length, so the square term of the quadratic is 1 and drops out of the
    // formulas below.
    h.ray = unit3({x, y, -size});
    // |O + tD|^2 = r^2 with O = (0, 0, size).
    const double b = 2 * size * h.ray.z, c = size * size - r * r, disc = b * b - 4 * c;
    // On a miss the silhouette and the ray are still set; point and normal stay zero.
    if (disc < 0) return h;
    // The smaller root is the side facing the eye. For size 102 and the centre pixel: b = -204, c
    // = 7803, disc = 10404, t = 51, so the point is at z = 51, the radius.
    const double t = (-b - std::sqrt(disc)) / 2;
    h.hit = true;
    h.point = {t * h.ray.x, t * h.ray.y, size + t * h.ray.z};
    h.normal = unit3(h.point);
    return h;
}

std::array<int, 3> litSphere(const Tool3DMapping& r, const SphereHit& h,
                             std::array<double, 3> surface) {
    // The light's position serves as a direction only, so it is the same for every point of the
    // sphere.
    const D3 l = unit3({r.light.position.x, r.light.position.y, r.light.position.z});
    const double d = std::max(0.0, dot3(h.normal, l));
    const double g = 2 * dot3(l, h.normal);
    // This is the mirrored light turned round, and h.ray is the view direction turned round. The
    // two signs cancel, so s is the usual cosine between reflection and viewer.
    const D3 refl{l.x - g * h.normal.x, l.y - g * h.normal.y, l.z - g * h.normal.z};
    const double s = dot3(refl, h.ray);
    const double highlight = s < 0 ? 0 : std::pow(s, 24);
    const double c[3] = {r.light.color.r, r.light.color.g, r.light.color.b};
    std::array<int, 3> out{};
    // The 0.3 and 0.1 terms remain where the light does not reach: a black surface under a light
    // of 1 still gives 0.1 x 255, cut to 25. The cap comes before the cut to an integer.
    for (size_t i = 0; i < 3; ++i)
        out[i] = static_cast<int>(
            std::min((c[i] * d + 0.3) * surface[i] + c[i] * (highlight + 0.1), 1.0) * 255);
    return out;
}

// The modes and the crossed row range, which holds no row yet, are set after the scene is prepared
// and before the buffer is cleared and drawn.
void renderSphere(Tool3DMapping& r, const Tool3DMappingData& s, JQ::FColor16 drawing, int side) {
    prepareScene(r, s, drawing, {side, side});
    r.colorMode = s.textureSource;
    r.progressMode = Tool3DMapping::kFinal;
    r.minRow = 100000;
    r.maxRow = -100000;
    r.clearBuffer();
    r.render();
}

// Four bytes a pixel, rows from the top, colour first and alpha in byte 3. The caller keeps x and
// y inside the picture.
const uint8_t* spherePixel(const Tool3DMapping& r, int x, int y) {
    return &r.pixelBuffer[(static_cast<size_t>(y) * static_cast<size_t>(r.width) +
                           static_cast<size_t>(x)) *
                          4];
}

TEST(MappingSphere, SilhouetteRampAndLitColourFollowTheGeometry) {
    Tool3DMappingData s;
    // Colour channels have 16 bits with the 8-bit value in the high byte, hence 180 / 255 in the
    // expected surface.
    s.textureColor[0] = 180 << 8;
    s.textureColor[1] = 90 << 8;
    s.textureColor[2] = 30 << 8;
    s.lightPosition = 30;
    s.lightDepth = 60;
    makeColorPicture(s);
    Tool3DMapping r;
    renderSphere(r, s, JQ::FColor16(0), 120);
    ASSERT_EQ(r.width, 120);
    ASSERT_FLOAT_EQ(r.size, 102.0f);
    int ramp = 0;
    for (int j = 0; j < 120; ++j)
        for (int i = 0; i < 120; ++i) {
            // Rows count downward while y points up, so the row is subtracted.
            const double x = i - 60.0, y = 60.0 - j;
            const SphereHit h = castRef(r.size, x, y);
            const uint8_t* p = spherePixel(r, i, j);
            // Next to either end of the ramp, rounding alone may decide which side the renderer
            // takes, so those pixels are left out.
            if (std::abs(h.silhouette) < 0.01 || std::abs(h.silhouette - 1) < 0.01) continue;
            if (h.silhouette < 0) {
                EXPECT_EQ(p[3], 0) << i << "," << j;
                continue;
            }
            ASSERT_TRUE(h.hit);
            // Inside the ramp the silhouette itself is the alpha: 0.5 gives 127.
            const int alpha =
                h.silhouette > 1 ? 255 : static_cast<int>(255 * std::max(h.silhouette, 1e-4));
            ramp += h.silhouette <= 1;
            EXPECT_NEAR(p[3], alpha, 1) << i << "," << j;
            const auto want = litSphere(r, h, {180 / 255.0, 90 / 255.0, 30 / 255.0});
            // Ramp pixels are held to the full lit colour too, so the colour must not be scaled by
            // alpha.
            for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(p[c], want[c], 2) << i << "," << j;
        }
    EXPECT_GT(ramp, 100);  // the one-pixel ramp goes all round
}

TEST(MappingSphere, FourQuadrantsLandWhereLatitudeAndLongitudePutThem) {
    const std::array<uint8_t, 4> quad[2][2] = {{{{220, 30, 30, 255}}, {{30, 220, 30, 255}}},
                                               {{{30, 30, 220, 255}}, {{220, 220, 30, 255}}}};
    const auto picture = mapping_test::makePicture(
        32, 32, [&](int32_t x, int32_t y) { return quad[y < 16 ? 0 : 1][x < 16 ? 0 : 1]; });
    const struct { int turn, tilt; } views[] = {{0, 0}, {30, -20}, {-25, 40}, {45, 45}};
    int fillChecked = 0;
    for (const auto& view : views) {
        Tool3DMappingData s;
        s.textureSource = 0;
        s.tilePicture = 0;
        s.mappingType = 2;
        s.horizontalAngle = view.turn;
        s.verticalAngle = view.tilt;
        s.texturePixels = picture;
        s.textureWidth = s.textureHeight = 32;
        Tool3DMapping r;
        // 128 x 257 is 0x8080, which reads as 128 in 8 bits and is the fill expected outside the
        // picture.
        renderSphere(r, s, JQ::FColor16(128 * 257), 100);
        ASSERT_FLOAT_EQ(r.repeatU, 2.0f);
        const double dg = M_PI / 180, turn = view.turn * dg, tilt = view.tilt * dg;
        int inPicture = 0, checked = 0;
        for (int j = 0; j < 100; ++j)
            for (int i = 0; i < 100; ++i) {
                const SphereHit h = castRef(r.size, i - 50.0, 50.0 - j);
                // Ramp pixels are skipped, as this test is about the position of the texture only.
                if (!h.hit || h.silhouette <= 1.01) continue;
                // The texture point: the hit point turned about y, then tilted about x.
                const D3 p = h.point;
                const double x1 = p.x * std::cos(turn) - p.z * std::sin(turn);
                const double z1 = p.x * std::sin(turn) + p.z * std::cos(turn);
                const D3 t{x1, p.y * std::cos(tilt) + z1 * std::sin(tilt),
                           z1 * std::cos(tilt) - p.y * std::sin(tilt)};
                double lon = std::atan2(t.z, -t.x) / dg;
                if (lon < 0) lon += 360;
                lon = std::fmod(lon + 90, 360);
                const double lat = std::asin(t.y / std::sqrt(dot3(t, t))) / dg;
                // Two repeats, a tile centred on the viewer: offsets 0.25 across and down.
                const double uc = 2 * (0.25 + lon / 180), vc = (1 - (lat + 90) / 180 + 0.25) * 2;
                const double fu = uc - std::floor(uc), fv = vc - std::floor(vc);
                // Only points well inside one colour are compared. The 0.08 beside the quadrant
                // lines is about 2.6 of the 32 texels.
                if (fu < 0.1 || fu > 0.85 || fv < 0.1 || fv > 0.85) continue;
                if (std::abs(fu - 0.5) < 0.08 || std::abs(fv - 0.5) < 0.08) continue;
                std::array<double, 3> surface{128 / 255.0, 128 / 255.0, 128 / 255.0};
                // With tiling off, only this one tile shows the picture; its neighbours show the
                // fill colour.
                if (std::floor(uc) == 2 && std::floor(vc) == 1) {
                    const auto& q = quad[fv < 0.5 ? 0 : 1][fu < 0.5 ? 0 : 1];
                    surface = {q[0] / 255.0, q[1] / 255.0, q[2] / 255.0};
                    ++inPicture;
                }
                const auto want = litSphere(r, h, surface);
                const uint8_t* px = spherePixel(r, i, j);
                for (size_t c = 0; c < 3; ++c)
                    EXPECT_NEAR(px[c], want[c], 3)
                        << "view " << view.turn << "," << view.tilt << " at " << i << "," << j;
                ++checked;
            }
        // Guards against a view in which nearly every pixel was skipped and nothing was really
        // compared.
        EXPECT_GT(inPicture, 300) << "view " << view.turn << "," << view.tilt;
        fillChecked += checked - inPicture;
    }
    EXPECT_GT(fillChecked, 100);  // the fill colour around the picture was seen too
}

}  // namespace
