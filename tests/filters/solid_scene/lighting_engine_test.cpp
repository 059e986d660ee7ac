// The lighting engine: the cone table, each lamp kind's geometry and light against numbers worked
// out by hand, and whole pictures through the buffered driver against a model that places the
// lamps by plain geometry in double precision.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/pinsel/engine_support.h"
#include "filters/light/region_test_image.h"
#include "filters/solid/scene/filter_lighting.h"

namespace {

// Checks the lighting engine at two depths: single lamps are built and queried directly, then
// whole random pictures are lit and compared with a separate model in double precision. For a
// picture, one list of model lamps feeds both sides: it is converted to engine lamps, handed over
// with setLamps and run on a document, while the same list lights the test image. Both sides share
// one frame, with the origin at the picture's middle, x to the right, y upwards and the picture at
// z = 0. Lamps stand at negative z, so heights are written as positive numbers and negated when a
// lamp is built.
const RGB48 kLampWhite(0xFFFF, 0xFFFF, 0xFFFF);

LightingLamp lampOf(int32_t kind, float x, float y, float height, float tilt, float azimuth,
                    float spread, float intensity = 1.0f, RGB48 colour = kLampWhite) {
    return LightingLamp(kind, Vector3{x, y, -height}, tilt, azimuth, intensity, colour, spread,
                        1.0f);
}

double degrees(double d) {
    return d * std::numbers::pi / 180.0;
}

}  // namespace

TEST(LightingLamps, ConeTableIsAGaussianFromTheTop) {
    const LightingConeTable table = lightingConeTable();
    EXPECT_EQ(table[0], 0.0f);
    EXPECT_EQ(table[1], 0.0f);
    EXPECT_EQ(table[99], 1.0f);
    // Entry 89 lies 10 steps below the top: exp(-0.00045 x 100) = 0.9559975, and an offset of
    // 0.00001 makes it 0.9560075. The tolerance is a tenth of that offset, so a table without it
    // fails.
    EXPECT_NEAR(table[89], 0.9560075, 1e-6);
    EXPECT_NEAR(table[49], 0.3246625, 1e-6);
    EXPECT_NEAR(table[2], 0.0145036, 1e-6);
    // The strict rise starts at entry 2 because entries 0 and 1 are both 0; the last comparison is
    // entry 98 against 99.
    for (size_t i = 2; i < 99; ++i) EXPECT_LT(table[i], table[i + 1]) << i;
}

TEST(LightingLamps, GeometryOfEachKind) {
    // Straight down: the axis is the normal and the aim is the foot of the lamp.
    LightingLamp down = lampOf(kLightingSpot, 10, 20, 50, 0, 0, 40);
    EXPECT_NEAR(down.direction.z, 1.0, 1e-6);
    EXPECT_NEAR(down.aim.x, 10.0, 1e-4);
    EXPECT_NEAR(down.aim.y, 20.0, 1e-4);
    // The spread is the full cone angle, so 40 gives an outer half-angle of 20 degrees; the inner
    // one is 0.45 x 40 = 18.
    EXPECT_NEAR(down.innerCosine, std::cos(degrees(18)), 1e-6);
    EXPECT_NEAR(down.outerCosine, std::cos(degrees(20)), 1e-6);
    // Tilted 30 degrees towards the top: the axis meets the picture 50 tan 30 above the foot.
    LightingLamp up = lampOf(kLightingSpot, 10, 20, 50, 30, 0, 40);
    EXPECT_NEAR(up.direction.y, 0.5, 1e-6);
    EXPECT_NEAR(up.aim.x, 10.0, 1e-4);
    EXPECT_NEAR(up.aim.y, 20.0 + 28.8675135, 1e-4);
    // Tilted 45 degrees to the right from height 100: the aim is 100 to the right.
    LightingLamp right = lampOf(kLightingSpot, 0, 0, 100, 45, 90, 40);
    // Azimuth 0 points up the picture and grows clockwise, so 90 points along +x and the tilt's
    // sine goes entirely into x.
    EXPECT_NEAR(right.direction.x, std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(right.aim.x, 100.0, 1e-3);
    EXPECT_NEAR(right.aim.y, 0.0, 1e-3);
    // A parallel beam 40 wide from height 100: 100 tan 22.5 to either side along the azimuth.
    const double reach = 41.4213562;
    LightingLamp beam = lampOf(kLightingParallel, 0, 0, 100, 0, 0, 40);
    // The corners are compared by index, so their order counts too: near left, near right, far
    // right, far left, as seen along the azimuth.
    const double corners[4][2] = {{-20, -reach}, {20, -reach}, {20, reach}, {-20, reach}};
    for (size_t n = 0; n < 4; ++n) {
        EXPECT_NEAR(beam.footprint[n].x, corners[n][0], 1e-3) << n;
        EXPECT_NEAR(beam.footprint[n].y, corners[n][1], 1e-3) << n;
    }
    EXPECT_NEAR(beam.boxMinY, -reach, 1e-3);
    EXPECT_NEAR(beam.boxMaxX, 20.0, 1e-3);
    // Turned to point right, the beam's length lies along x.
    LightingLamp across = lampOf(kLightingParallel, 5, 0, 100, 0, 90, 40);
    // Corner 0 is 20 to the left and 41.42 back in the beam's own frame. Turned clockwise by 90
    // degrees, back becomes -x and left becomes +y, giving (5 - 41.42, 20) once the lamp's x of 5
    // is added.
    EXPECT_NEAR(across.footprint[0].x, 5 - reach, 1e-3);
    EXPECT_NEAR(across.footprint[0].y, 20.0, 1e-3);
    EXPECT_NEAR(across.footprint[2].x, 5 + reach, 1e-3);
    EXPECT_NEAR(across.footprint[2].y, -20.0, 1e-3);
}

TEST(LightingLamps, LightAtAPixel) {
    const LightingConeTable table = lightingConeTable();
    const LightingLamp point = lampOf(kLightingPoint, 0, 0, 100, 0, 0, 30);
    const LightingLamp spot = lampOf(kLightingSpot, 0, 0, 100, 0, 0, 40);
    const LightingLamp closed = lampOf(kLightingSpot, 0, 0, 100, 0, 0, 0);
    const LightingLamp beam = lampOf(kLightingParallel, 0, 0, 100, 0, 0, 40);
    // A point lamp's light is scaled by m, the largest of |x|, |y| and height. Here m is 0, and
    // the pixel (3, 4) is 5 away, so the expected 0 comes from 0 / 5 and not from a division by
    // zero.
    const LightingLamp origin = lampOf(kLightingPoint, 0, 0, 0, 0, 0, 30);
    const LightingLamp unknown = lampOf(7, 0, 0, 100, 0, 0, 40);
    // The spotlight's edge between 100 tan 18 and 100 tan 20: at 34 the cosine sits 62.3 % of
    // the way up from the outer cosine, so the table is read at 62.29.
    const double d34 = std::hypot(100.0, 34.0);
    const double w34 = (100.0 / d34 - std::cos(degrees(20))) /
                       (std::cos(degrees(18)) - std::cos(degrees(20))) * 100.0;
    const double i34 = 99.0 - w34;  // steps down from the table's top
    // The hand value takes the Gaussian at the fractional position, about 36.7 steps down, leaving
    // out the table's interpolation and its small offset; the tolerance of 2e-4 below covers both.
    // The result is about 0.545 x 0.896 = 0.49.
    const double edge34 = std::exp(-0.00045 * i34 * i34) * (100.0 / d34) * (100.0 / d34);
    struct Case {
        const LightingLamp* lamp;
        float x, y;
        double want;
        const char* why;
    };
    // The parallel cases follow one ramp: 0.4 per pixel of distance to the nearest edge, full from
    // 2.5 pixels on. At x = 18.5 the side at 20 is 1.5 away, hence 0.6.
    for (const Case& c : {
             Case{&point, 0, 0, 1.0, "point light: full at distance m"},
             Case{&point, 173.20508f, 0, 0.5, "point light: half at distance 200"},
             Case{&point, 0, -173.20508f, 0.5, "the same below the lamp"},
             Case{&spot, 0, 0, 1.0, "spotlight: full under the lamp"},
             Case{&spot, 20, 0, 10000.0 / 10400.0, "inside the inner cone, by (h / D)^2"},
             Case{&spot, 0, 34, edge34, "the Gaussian edge"},
             Case{&spot, 40, 0, 0.0, "outside the cone"},
             Case{&closed, 0, 0, 0.0, "a cone angle of 0 gives no light"},
             Case{&beam, 0, 0, 1.0, "parallel light: deep inside"},
             Case{&beam, 19, 0, 0.4, "one pixel inside its edge"},
             Case{&beam, 18.5f, 30, 0.6, "one and a half pixels inside"},
             Case{&beam, 0, 40, 0.4 * (41.4213562 - 40.0), "near its far end"},
             Case{&beam, 21, 0, 0.0, "beyond its side"},
             Case{&beam, 0, 45, 0.0, "beyond its end"},
             Case{&origin, 3, 4, 0.0, "a point light at the origin gives none"},
             Case{&unknown, 0, 0, 0.0, "an unknown kind gives none"},
         }) {
        EXPECT_NEAR(c.lamp->lightAt(c.x, c.y, table), c.want, 2e-4) << c.why;
    }
}

namespace {

// A lamp of the model: plain geometry in double precision.
struct ModelLamp {
    int32_t kind;
    // Angles are in degrees and h is the positive height. The spread is a cone angle for a
    // spotlight but a width in pixels for a parallel beam, and a point light ignores it.
    double x, y, h, tilt, azimuth, spread, intensity;
    std::array<double, 3> colour;
};

// Linear interpolation between table entries, for w from 0 to 99. At 62.29 it mixes 0.71 of entry
// 62 with 0.29 of entry 63; at exactly 99 the next index is held at 99 so that it stays in the
// table.
double modelConeTable(double w) {
    auto entry = [](int32_t k) {
        if (k < 2) return 0.0;
        const double i = 99 - k;
        return std::min(1.0, std::exp(-0.00045 * i * i) + 0.00001);
    };
    const auto k = static_cast<int32_t>(w);
    const double f = w - k;
    return (1 - f) * entry(k) + f * entry(std::min(k + 1, 99));
}

double modelLight(const ModelLamp& l, double X, double Y) {
    // The distance d is at least h, so a lamp with a height above 0 never divides by zero below.
    const double dx = X - l.x, dy = Y - l.y, d = std::sqrt(dx * dx + dy * dy + l.h * l.h);
    const double t = degrees(l.tilt), a = degrees(l.azimuth);
    if (l.kind == kLightingPoint)
        return l.intensity * std::max({std::fabs(l.x), std::fabs(l.y), l.h}) / d;
    if (l.kind == kLightingSpot) {
        // The cosine between the lamp's axis and the line to the pixel, as a dot product divided
        // by d. Without tilt it reduces to h / d.
        const double cosine =
            (dx * std::sin(t) * std::sin(a) + dy * std::sin(t) * std::cos(a) + l.h * std::cos(t)) /
            d;
        // The length of the axis from the lamp to the picture. Pixels nearer than this keep the
        // full intensity instead of growing brighter, and those beyond it fall off with the square
        // of the distance.
        const double aimDistance = l.h / std::cos(t);
        const double fall = d > aimDistance ? (aimDistance / d) * (aimDistance / d) : 1.0;
        const double inner = std::cos(degrees(0.45 * l.spread)),
                     outer = std::cos(degrees(0.5 * l.spread));
        if (cosine > inner) return l.intensity * fall;
        // This test has to come before the division: with a spread of 0 both cone cosines are 1,
        // and inner - outer would be 0.
        if (cosine <= outer) return 0.0;
        const double w = std::clamp((cosine - outer) / (inner - outer) * 100.0, 0.0, 99.0);
        return l.intensity * fall * modelConeTable(w);
    }
    // Parallel: the pixel in the beam's own frame, u across and v along the azimuth.
    const double u = dx * std::cos(a) - dy * std::sin(a), v = dx * std::sin(a) + dy * std::cos(a);
    // The beam reaches 22.5 degrees to either side of its tilt. For h = 25 and a tilt of 10 it
    // runs from 25 tan(-12.5) = -5.5 to 25 tan(32.5) = 15.9. The tilt must stay below 67.5
    // degrees, where the second tangent has its pole.
    const double v0 = l.h * std::tan(t - degrees(22.5)), v1 = l.h * std::tan(t + degrees(22.5));
    const double half = l.spread / 2;
    if (std::fabs(u) >= half || v <= v0 || v >= v1) return 0.0;
    const double edge = std::min({half - std::fabs(u), v - v0, v1 - v});
    return edge >= 2.5 ? l.intensity : l.intensity * 0.4 * edge;
}

// The picture lit by the model: every channel scaled by its light plus the glow.
void modelLighting(regiontest::RegionTestImage& image, const std::vector<ModelLamp>& lamps,
                   double ambient) {
    const int32_t w = image.width, h = image.height;
    for (int32_t r = 0; r < h; ++r)
        for (int32_t i = 0; i < w; ++i) {
            // Both halves are integer divisions, and y is flipped because rows count downwards.
            // For 52 x 41, columns run from -26 to 25 and rows from 20 down to -20.
            const double X = i - w / 2, Y = h / 2 - r;
            std::array<double, 3> sum{};
            double total = 0;
            for (const ModelLamp& l : lamps) {
                const double f = modelLight(l, X, Y);
                for (size_t c = 0; c < 3; ++c) sum[c] += f * l.colour[c];
                // The glow's total adds the light without the lamp's colour, unlike the sums per
                // channel.
                total += f;
            }
            for (size_t c = 0; c < 3; ++c) {
                const double level = ambient + sum[c];
                // The glow does not depend on the source, so even black pixels brighten: with
                // ambient 0.3 and one white lamp at 1, level is 1.3 and black becomes 1.3 / 30 =
                // 0.043. The 30 must match the value passed to setLamps.
                const double v = level * image.src(c, i, r) / 65535.0 + level / 30.0 * total;
                // Clamping comes before the conversion, which truncates, so the value always fits
                // 16 bits.
                image.result[c][image.at(i, r)] =
                    static_cast<uint16_t>(std::clamp(v, 0.0, 1.0) * 65535.0);
            }
        }
}

LightingLamp engineLampOf(const ModelLamp& m) {
    return LightingLamp(
        m.kind, Vector3{static_cast<float>(m.x), static_cast<float>(m.y), static_cast<float>(-m.h)},
        static_cast<float>(m.tilt), static_cast<float>(m.azimuth), static_cast<float>(m.intensity),
        RGB48(static_cast<uint16_t>(m.colour[0] * 65535 + 0.5),
              static_cast<uint16_t>(m.colour[1] * 65535 + 0.5),
              static_cast<uint16_t>(m.colour[2] * 65535 + 0.5)),
        static_cast<float>(m.spread), 1.0f);
}

// The largest difference between the layer and the model, over colours and opacity.
int32_t lightingLargestDifference(const std::vector<ModelLamp>& lamps, double ambientLevel,
                                  uint32_t seed, int32_t w, int32_t h) {
    regiontest::RegionTestImage image(w, h);
    image.randomise(seed, false);
    auto doc = regiontest::documentOf(image);
    FilterLightingWithData engine;
    std::vector<LightingLamp> list;
    for (const ModelLamp& m : lamps) list.push_back(engineLampOf(m));
    // The model uses nothing of this lamp but its intensity, as one level for all three channels,
    // so its colour has to be white.
    const LightingLamp ambient(kLightingSpot, Vector3{0, 0, -500}, 0, 0,
                               static_cast<float>(ambientLevel), kLampWhite, 40, 1);
    engine.setLamps(list, ambient, 30.0f);
    regiontest::runOnDocument(engine, *doc);
    modelLighting(image, lamps, ambientLevel);
    const std::vector<uint16_t> got = regiontest::layerSamples(*doc), want = image.resultSamples();
    int32_t largest = 0;
    // Every sample counts here, with no exception for transparent pixels, whose colour the
    // write-back empties; that is why the image is randomised with false.
    for (size_t i = 0; i < got.size(); ++i)
        largest = std::max(largest, std::abs(int32_t{got[i]} - int32_t{want[i]}));
    return largest;
}

}  // namespace

TEST(LightingPictures, EachKindMatchesTheModel) {
    struct Case {
        std::vector<ModelLamp> lamps;
        double ambient;
        const char* why;
    };
    const std::array<double, 3> white{1, 1, 1};
    const std::vector<Case> cases{
        {{}, 0.3, "ambient only: every channel times 0.3, no glow"},
        {{{kLightingSpot, 0, 0, 40, 0, 0, 50, 1.0, white}}, 0.3, "a spotlight straight down"},
        {{{kLightingSpot, -10, 8, 30, 35, 120, 60, 1.3, {1.0, 0.5, 0.25}}},
         0.2,
         "a tilted, coloured spotlight"},
        {{{kLightingParallel, 3, -2, 25, 10, 30, 21, 0.9, white}}, 0.3, "a turned parallel beam"},
        {{{kLightingPoint, 5, 5, 20, 0, 0, 0, 0.7, {0.2, 0.9, 0.6}}}, 0.1, "a point light"},
        {{{kLightingSpot, 0, 10, 50, 20, 200, 40, 1.0, white},
          {kLightingParallel, -15, 0, 30, 0, 90, 15, 0.5, white},
          {kLightingPoint, 20, -10, 60, 0, 0, 0, 0.8, white},
          {kLightingSpot, 12, -12, 25, 0, 0, 70, 0.6, {0.3, 0.3, 1.0}}},
         0.3,
         "four lamps together"},
    };
    uint32_t seed = 3;
    for (const Case& c : cases)
        EXPECT_LE(lightingLargestDifference(c.lamps, c.ambient, ++seed, 52, 41), 1) << c.why;
}

TEST(LightingPictures, SaturatesClampsAndKeepsTheOpacity) {
    regiontest::RegionTestImage image(20, 10);
    image.randomise(11);  // with transparency
    struct Case {
        float intensity;
        float ambient;
        uint16_t want;  // every colour sample
        const char* why;
    };
    // By the model's formula the strong case saturates even black pixels. The farthest one, (-10,
    // 5), is 15 from the lamp, so its light is 30 x 10 / 15 = 20, the level 22 and the glow alone
    // 22 / 30 x 20 = 14.7. In the second case the lamp adds nothing and the level is -1, so no
    // channel can rise above 0.
    for (const Case& c : {Case{30.0f, 2.0f, 0xFFFF, "strong light saturates"},
                          Case{0.0f, -1.0f, 0, "a negative ambient stops at 0"}}) {
        // The engine writes into the document, so each case starts from a fresh one.
        auto doc = regiontest::documentOf(image);
        FilterLightingWithData engine;
        engine.setLamps({lampOf(kLightingPoint, 0, 0, 10, 0, 0, 0, c.intensity)},
                        LightingLamp(kLightingSpot, Vector3{}, 0, 0, c.ambient, kLampWhite, 40, 1),
                        30.0f);
        regiontest::runOnDocument(engine, *doc);
        const std::vector<uint16_t> got = regiontest::layerSamples(*doc);
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x) {
                const size_t at = static_cast<size_t>(y * image.width + x) * 4;
                const uint16_t opacity = image.sourceOpacity[image.at(x, y)];
                ASSERT_EQ(got[at + 3], opacity) << c.why;
                if (opacity == 0) continue;  // the write-back empties transparent colour
                for (size_t ch = 0; ch < 3; ++ch) ASSERT_EQ(got[at + ch], c.want) << c.why;
            }
    }
}
