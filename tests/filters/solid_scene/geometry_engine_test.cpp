// The 3D geometry engine: the record's clamps and shape kinds, the steps between solids, the
// scattered placement against a model of the generator, spheres through the buffered driver
// against a ray-traced model in double precision, and the faces of cubes and pyramids on a
// canvas of their own.

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "engine/pinsel/engine_support.h"
#include "filters/common/runtime_random.h"
#include "filters/light/region_test_image.h"
#include "filters/solid/scene/geometry_command.h"

namespace {

struct GeometryRecordReset {
    ~GeometryRecordReset() {
        CFilter3DGeometry::staticRecord() = CFilter3DGeometry::defaultRecord();
    }
};

// Type, size, colour mode, density, scatter, ratio, solid colour, light colour, light X, Y, Z.
CFilter3DGeometry::Record geometryRecord(int32_t type, int32_t size, int32_t mode, int32_t density,
                                         int32_t scatter, int32_t ratio, JQ::FColor16 colour,
                                         std::array<int32_t, 3> light) {
    CFilter3DGeometry::Record r{{3580, type, size, mode, density, scatter, ratio}};
    CFilter3DGeometry::setRecordColour(r, 7, colour);
    CFilter3DGeometry::setRecordColour(r, 9, JQ::FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
    r.fields[11] = light[0];
    r.fields[12] = light[1];
    r.fields[13] = light[2];
    return r;
}

// Planes of w x h band pixels for the drawing operations, band 0 of a work area w x h.
struct GeometryCanvas {
    int32_t width, height;
    std::vector<std::vector<uint16_t>> planes;
    std::vector<uint16_t> opacity;
    std::vector<uint16_t*> pointers;
    GeometryCanvas(int32_t w, int32_t h)
        : width(w),
          height(h),
          planes(3, std::vector<uint16_t>(static_cast<size_t>(w * h), 0)),
          opacity(static_cast<size_t>(w * h), 0) {
        for (auto& p : planes) pointers.push_back(p.data());
    }
    GeometryBand band() {
        GeometryBand b;
        b.stride = width;
        b.result = pointers;
        b.resultOpacity = opacity.data();
        b.left = 0, b.right = width, b.top = 0, b.bottom = height;
        return b;
    }
    uint16_t at(size_t c, int32_t x, int32_t y) const {
        return planes[c][static_cast<size_t>(y * width + x)];
    }
    uint16_t opacityAt(int32_t x, int32_t y) const {
        return opacity[static_cast<size_t>(y * width + x)];
    }
};

// An engine ready to draw band 0 of a w x h work area in a grey of the given level, lit
// straight from the viewer.
void geometryReady(Filter3DGeometryWithData& engine, int32_t kind, int32_t size, uint16_t grey,
                   int32_t w, int32_t h) {
    engine.setParams(kind, size, 1, JQ::FColor16(grey, grey, grey, 0xFFFF), 0, 5, 5, Vector3{},
                     JQ::FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
    JQ::Pinsel::FilterMargins m;
    engine.margins(m);
    engine.startBand(w, h);
    engine.light.direction = Vector3{0, 0, 1};
}

}  // namespace

TEST(GeometryRecord, ClampsAndShapeKinds) {
    struct Case {
        int32_t type, size, density, ratio;
        int32_t kind, cellSize, densityWant, ratioWant;
    };
    for (const Case& c :
         {Case{0, 24, 5, 5, kGeometrySphere, 24, 5, 5}, Case{1, 5, 10, 0, kGeometryCube, 8, 9, 1},
          Case{2, 401, 0, 11, kGeometryPyramid, 400, 1, 10},
          Case{9, 400, 9, 10, kGeometrySphere, 400, 9, 10}}) {
        auto engine = CFilter3DGeometry::apply(geometryRecord(
            c.type, c.size, 1, c.density, 0, c.ratio, JQ::FColor16(1, 2, 3, 4), {-200, 100, 200}));
        ASSERT_TRUE(engine);
        EXPECT_EQ(engine->shapeKind, c.kind) << c.type;
        EXPECT_EQ(engine->cellSize, c.cellSize) << c.size;
        EXPECT_EQ(engine->density, c.densityWant) << c.density;
        EXPECT_EQ(engine->sizeRatio, c.ratioWant) << c.ratio;
        EXPECT_FLOAT_EQ(engine->lightPosition.x, -1.0f);
        EXPECT_FLOAT_EQ(engine->lightPosition.y, 0.5f);
        EXPECT_FLOAT_EQ(engine->lightPosition.z, 1.0f);
        EXPECT_EQ(engine->solidColour, JQ::FColor16(1, 2, 3, 4));
    }
    EXPECT_FALSE(CFilter3DGeometry::apply(CFilter3DGeometry::Record{{3581}}));
    auto engine = CFilter3DGeometry::apply(CFilter3DGeometry::defaultRecord());
    ASSERT_TRUE(engine);
    EXPECT_STREQ(engine->displayName(), "立体幾何学自動作成");
    EXPECT_EQ(engine->scatter, 1);
}

TEST(GeometryRecord, ColourModesTakeTheDrawingColours) {
    GeometryRecordReset reset;
    CFilter3DGeometry command;
    EXPECT_EQ(command.paramSize(), 56);
    EXPECT_EQ(command.macroId(), 554);
    const JQ::FColor16 first(10, 20, 30, 0xFFFF), second(40, 50, 60, 0xFFFF),
        third(70, 80, 90, 0xFFFF);
    CFilter3DGeometry::staticRecord().fields[3] = 2;
    command.setColors(first, second, third);
    EXPECT_EQ(CFilter3DGeometry::recordColour(CFilter3DGeometry::staticRecord(), 7), second);
    CFilter3DGeometry::staticRecord().fields[3] = 0;
    command.setColors(third, third, third);
    EXPECT_EQ(CFilter3DGeometry::recordColour(CFilter3DGeometry::staticRecord(), 7), second)
        << "mode 0 keeps the record's colour";
    EXPECT_EQ(command.colours[0], third);
}

TEST(GeometryPlacement, StepsBetweenSolids) {
    struct Case {
        int32_t kind, size, density, scatter, step;
        const char* why;
    };
    for (const Case& c : {Case{kGeometryCube, 24, 1, 0, 48, "density 1: two cells"},
                          Case{kGeometrySphere, 24, 1, 0, 48, "spheres as cubes"},
                          Case{kGeometryPyramid, 24, 1, 0, 24, "pyramids: one cell"},
                          Case{kGeometryCube, 24, 9, 0, 16, "density 9: cell / 1.5"},
                          Case{kGeometryPyramid, 24, 9, 0, 8, "half a cell / 1.5"},
                          Case{kGeometrySphere, 24, 5, 1, 8, "scattering: a third"},
                          Case{kGeometryPyramid, 8, 9, 1, 1, "at least one pixel"}}) {
        Filter3DGeometryWithData engine;
        engine.setParams(c.kind, c.size, 1, JQ::FColor16(), c.scatter, 5, c.density, Vector3{},
                         JQ::FColor16());
        EXPECT_EQ(engine.solidStep(), c.step) << c.why;
    }
}

TEST(GeometryPlacement, ScatteringDrawsThreeNumbersPerSolid) {
    struct Case {
        int32_t size, ratio;
    };
    for (const Case& c : {Case{24, 5}, Case{40, 10}, Case{30, 1}}) {
        Filter3DGeometryWithData engine;
        engine.setParams(kGeometrySphere, c.size, 1, JQ::FColor16(), 1, c.ratio, 5, Vector3{},
                         JQ::FColor16());
        std::vector<GeometrySolid> solids;
        std::thread([&] {
            seedRuntimeRandom(1);
            solids = engine.placeSolids(100);
        }).join();
        regiontest::GeneratorModel random;
        const int32_t w = 4 * c.size / 5, step = c.size / 3 * 1;  // density 5: step = g
        ASSERT_EQ(solids.size(), static_cast<size_t>((100 + step - 1) / step));
        for (size_t n = 0; n < solids.size(); ++n) {
            const int32_t x = static_cast<int32_t>(n) * step;
            EXPECT_EQ(solids[n].px, random.next() % (2 * w) + x - w) << n;
            EXPECT_EQ(solids[n].py, random.next() % (2 * w) - w) << n;
            const int32_t t = c.size - random.next() % (c.size - c.size * c.ratio / 10 + 1);
            EXPECT_EQ(solids[n].size, std::max(t, 1)) << n;
            if (c.ratio == 10) {
                EXPECT_EQ(solids[n].size, c.size);
            }
        }
    }
}

namespace {

// A sphere of the model, ray-traced in double precision, drawn over a picture's results.
struct ModelSphereScene {
    int32_t width, height, cell;
    std::array<double, 3> lightAt;  // the record's light x 0.005
    std::array<double, 3> colour;   // 0..1
};

void modelSphere(regiontest::RegionTestImage& image, const ModelSphereScene& s, int32_t px,
                 int32_t bandTop, int32_t size) {
    const double m = std::max(s.width, s.height);
    std::array<double, 3> l{s.width / 2.0 + m * s.lightAt[0] - px,
                            bandTop - s.height / 2.0 + m * s.lightAt[1], m * s.lightAt[2]};
    const double ln = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    for (auto& v : l) v /= ln;
    const double r = size * 0.5, c = (size - 1) * 0.5;
    for (int32_t i = 0; i < s.cell; ++i)
        for (int32_t j = 0; j < s.cell; ++j) {
            const int32_t x = px + j, y = bandTop + i;
            if (x < 0 || x >= image.width || y < 0 || y >= image.height) continue;
            // The ray from (0, 0, 2000) and its nearer hit on the sphere about the origin, in
            // single precision as the hit is defined: near the rim the discriminant is the small
            // difference of two numbers near 1.6e7, and its rounding moves the normal.
            const float cf = static_cast<float>(size - 1) * 0.5f,
                        rf = static_cast<float>(size) * 0.5f;
            const float dx = static_cast<float>(j) - cf, dy = cf - static_cast<float>(i),
                        dz = -2000.0f;
            const float dl = std::sqrt(dx * dx + dy * dy + dz * dz);
            const std::array<float, 3> df{dx / dl, dy / dl, dz / dl};
            const float b = 2.0f * (df[2] * 2000.0f);
            const float k = 2000.0f * 2000.0f - rf * rf;
            const float disc = b * b - 4.0f * k;
            if (disc < 0.0f) continue;
            const float t = (-b - std::sqrt(disc)) * 0.5f;
            const std::array<float, 3> pf{t * df[0], t * df[1], 2000.0f + t * df[2]};
            const float pl = std::sqrt(pf[0] * pf[0] + pf[1] * pf[1] + pf[2] * pf[2]);
            const std::array<double, 3> n{pf[0] / pl, pf[1] / pl, pf[2] / pl};
            const std::array<double, 3> d{df[0], df[1], df[2]};
            const double ldn = l[0] * n[0] + l[1] * n[1] + l[2] * n[2];
            const double q = (l[0] - 2 * ldn * n[0]) * d[0] + (l[1] - 2 * ldn * n[1]) * d[1] +
                             (l[2] - 2 * ldn * n[2]) * d[2];
            const double h = q < 0.001 ? 0.0 : std::pow(q, 24);
            const double e = r - std::hypot(j - c, c - i);
            const double a = std::max(e, 0.0001);
            for (size_t ch = 0; ch < 3; ++ch) {
                const double v = std::min(
                    1.0, (std::max(ldn, 0.0) + 0.3) * s.colour[ch] + h * (s.colour[ch] + 1) / 3);
                const double colour = std::trunc(v * 65535);
                uint16_t& out = image.result[ch][image.at(x, y)];
                out = static_cast<uint16_t>(e > 1 ? colour : a * colour + (1 - a) * out);
            }
            uint16_t& o = image.resultOpacity[image.at(x, y)];
            o = static_cast<uint16_t>(e > 1 ? 65535.0 : (1 - a) * o + a * 65535);
        }
}

}  // namespace

TEST(GeometrySpheres, PictureMatchesARayTracedModel) {
    struct Case {
        int32_t width, height, size, density;
        std::array<int32_t, 3> light;
        JQ::FColor16 colour;
    };
    for (const Case& c :
         {Case{60, 50, 12, 1, {-70, 70, 50}, JQ::FColor16(50000, 30000, 9000, 0xFFFF)},
          Case{70, 45, 16, 5, {0, 0, 200}, JQ::FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF)},
          Case{40, 40, 9, 3, {150, -120, 30}, JQ::FColor16(1000, 64000, 20000, 0xFFFF)}}) {
        regiontest::RegionTestImage image(c.width, c.height);
        image.randomise(static_cast<uint32_t>(c.width), true);
        auto doc = regiontest::documentOf(image);
        auto engine = CFilter3DGeometry::apply(
            geometryRecord(0, c.size, 1, c.density, 0, 5, c.colour, c.light));
        ASSERT_TRUE(engine);
        const int32_t step = engine->solidStep();
        regiontest::runOnDocument(*engine, *doc);
        const ModelSphereScene scene{
            c.width,
            c.height,
            c.size,
            {c.light[0] * 0.005, c.light[1] * 0.005, c.light[2] * 0.005},
            {c.colour.red / 65535.0, c.colour.green / 65535.0, c.colour.blue / 65535.0}};
        for (int32_t top = 0; top < c.height; top += c.size)
            for (int32_t x = 0; x < c.width; x += step) modelSphere(image, scene, x, top, c.size);
        const std::vector<uint16_t> got = regiontest::layerSamples(*doc);
        const std::vector<uint16_t> want = image.resultSamples();
        ASSERT_EQ(got.size(), want.size());
        int32_t largest = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            if (want[i | 3] == 0) continue;  // transparent: the write-back empties the colour
            largest = std::max(largest, std::abs(int32_t{got[i]} - int32_t{want[i]}));
        }
        EXPECT_LE(largest, 2) << c.width << " x " << c.height;
    }
}

TEST(GeometrySpheres, RunsFromOneStateScatterAlikeAndTransparentPicksAreBlack) {
    regiontest::RegionTestImage image(90, 70);
    image.randomise(5, true);
    // The left half transparent: solids centred there take black.
    for (int32_t y = -1; y <= image.height; ++y)
        for (int32_t x = -1; x < 45; ++x) image.sourceOpacity[image.at(x, y)] = 0;
    image.restart();
    std::vector<std::vector<uint16_t>> runs;
    for (int32_t n = 0; n < 2; ++n) {
        auto doc = regiontest::documentOf(image);
        auto engine = CFilter3DGeometry::apply(
            geometryRecord(0, 20, 0, 5, 1, 3, JQ::FColor16(0, 0, 0, 0xFFFF), {-70, 70, 50}));
        std::thread([&] {
            seedRuntimeRandom(1);
            regiontest::runOnDocument(*engine, *doc);
        }).join();
        runs.push_back(regiontest::layerSamples(*doc));
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Opaque black spheres now stand in the transparent half; their centres are black.
    int32_t blackOpaque = 0, opaque = 0;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < 30; ++x) {
            const size_t at = static_cast<size_t>(y * image.width + x) * 4;
            if (runs[0][at + 3] != 0xFFFF) continue;
            ++opaque;
            // Rims blend with the hidden colour below; whole disc pixels are black.
            blackOpaque += (runs[0][at] | runs[0][at + 1] | runs[0][at + 2]) == 0;
        }
    EXPECT_GT(blackOpaque, 100);
    EXPECT_GT(blackOpaque * 10, opaque * 7);
}

TEST(GeometrySolids, CubeInFrontShowsItsFrontFaceOnly) {
    // A work area of 200 x 200: D = 300; a cube of 20 centred on the axis.
    Filter3DGeometryWithData engine;
    geometryReady(engine, kGeometryCube, 20, 30000, 200, 200);
    GeometryCanvas canvas(200, 200);
    engine.drawCube({90, 90, 20}, canvas.band());
    // The front face at depth 292 spans 300 x 8 / 292 = 8.22 pixels either side of 100.
    const uint16_t front = static_cast<uint16_t>(std::min(1.0, 1.3 * 30000 / 65535.0) * 65535);
    int32_t minX = 200, maxX = -1, minY = 200, maxY = -1;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            if (canvas.opacityAt(x, y) == 0) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
            if (canvas.opacityAt(x, y) == 0xFFFF) {
                EXPECT_NEAR(canvas.at(0, x, y), front, 1);
            }
        }
    // Corners project to columns 91 and 108; the right edge's pixel at 108 gets the
    // crossing's fraction, 0, so the face covers 17 columns and 18 rows (the last at 0.1).
    EXPECT_EQ(minX, 91);
    EXPECT_EQ(maxX, 107);
    EXPECT_EQ(minY, 91);
    EXPECT_EQ(maxY, 108);
    for (int32_t v = 92; v <= 107; ++v) {
        EXPECT_EQ(canvas.opacityAt(v, 100), 0xFFFF);
        EXPECT_EQ(canvas.opacityAt(100, v), 0xFFFF);
    }

    // Near the left edge the right side shows too, lit only by the ambient (its normal is
    // across the light).
    GeometryCanvas left(200, 200);
    engine.drawCube({0, 90, 20}, left.band());
    const uint16_t side =
        static_cast<uint16_t>(0.3f * (30000 * Filter3DGeometry::kWordScale) * 65535.0f);
    int32_t sidePixels = 0, rightmost = -1;
    for (int32_t x = 0; x < 200; ++x) {
        if (left.opacityAt(x, 100) == 0) continue;
        rightmost = x;
        if (left.opacityAt(x, 100) == 0xFFFF && std::abs(left.at(0, x, 100) - side) <= 1)
            ++sidePixels;
    }
    EXPECT_GT(sidePixels, 0);
    EXPECT_GT(rightmost, 0 + 10 - 100 + 100 + 8) << "beyond the front face's right edge";
}

TEST(GeometrySolids, PyramidsAlternateApexDownAndUp) {
    Filter3DGeometryWithData engine;
    geometryReady(engine, kGeometryPyramid, 40, 40000, 200, 200);
    // Widths of the painted rows, top to bottom.
    auto rowWidths = [&](int32_t counter) {
        engine.solidCounter = counter;
        GeometryCanvas canvas(200, 200);
        engine.drawPyramid({80, 80, 40}, canvas.band());
        std::vector<int32_t> widths;
        for (int32_t y = 0; y < 200; ++y) {
            int32_t n = 0;
            for (int32_t x = 0; x < 200; ++x) n += canvas.opacityAt(x, y) == 0xFFFF;
            if (n) widths.push_back(n);
        }
        return widths;
    };
    const std::vector<int32_t> down = rowWidths(0), up = rowWidths(1);
    ASSERT_GT(down.size(), 10u);
    ASSERT_GT(up.size(), 10u);
    // Seen from the front the base's rear corners stand a row or two from its front corner, so
    // the widest row lies at the base's end and the apex ends in a point.
    auto widest = [](const std::vector<int32_t>& w) {
        return static_cast<size_t>(std::max_element(w.begin(), w.end()) - w.begin());
    };
    EXPECT_LT(widest(down) * 4, down.size()) << "apex down: widest near the top";
    EXPECT_GT(widest(up) * 4, up.size() * 3) << "apex up: widest near the bottom";
    EXPECT_LE(down.back(), 2);
    EXPECT_LE(up.front(), 2);
    // The next band starts with the other orientation.
    engine.bandCounter = 1;
    engine.startBand(200, 200);
    EXPECT_EQ(engine.solidCounter, 1);
}

TEST(GeometrySolids, OneRowFaceAndItsEdges) {
    Filter3DGeometryWithData engine;
    geometryReady(engine, kGeometryCube, 20, 0xFFFF, 40, 20);
    engine.sphere.colourFactors = {0.5f, 0.5f, 0.5f};
    // A face seen edge-on in the projection: every corner on row 5, columns 2 .. 10.
    std::array<GeometryVertex, 4> corners;
    const int32_t columns[4] = {2, 2, 10, 10};
    for (size_t n = 0; n < 4; ++n) {
        corners[n].point = Vector3{0, 0, 10};
        corners[n].column = columns[n];
        corners[n].row = 5;
    }
    GeometryFace face(corners);
    face.normal = Vector3{0, 0, -1};
    GeometryCanvas canvas(40, 20);
    engine.drawFaces({face}, canvas.band());
    const uint16_t colour = static_cast<uint16_t>(std::min(1.0f, 1.3f * 0.5f) * 65535.0f);
    for (int32_t x = 3; x <= 9; ++x) {
        EXPECT_EQ(canvas.at(1, x, 5), colour) << x;
        EXPECT_EQ(canvas.opacityAt(x, 5), 0xFFFF) << x;
    }
    EXPECT_EQ(canvas.opacityAt(2, 5), 6553) << "the left pixel at coverage 0.1";
    EXPECT_EQ(canvas.at(0, 2, 5), static_cast<uint16_t>(0.1f * colour));
    EXPECT_EQ(canvas.opacityAt(10, 5), 0) << "no right pixel on the last row";
    for (int32_t y : {4, 6})
        for (int32_t x = 0; x < 40; ++x) EXPECT_EQ(canvas.opacityAt(x, y), 0);

    // A triangle with a shallow left edge (over a column per row) and a steep right edge.
    std::array<GeometryVertex, 4> tri;
    const int32_t tc[4] = {30, 2, 31, 30}, tr[4] = {2, 10, 10, 2};
    for (size_t n = 0; n < 4; ++n) {
        tri[n].point = Vector3{0, 0, 10};
        tri[n].column = tc[n];
        tri[n].row = tr[n];
    }
    GeometryFace triangle(tri);
    triangle.normal = Vector3{0, 0, -1};
    engine.shapeKind = kGeometryPyramid;
    GeometryCanvas t(40, 20);
    engine.drawFaces({triangle}, t.band());
    // Row 6: the left crossing is at 30 - 28 x 4 / 8 = 16, the next row's at 12.5: the ramp
    // 13 .. 15 on row 6 rises by quarters from column 12.
    EXPECT_EQ(t.opacityAt(16, 6), 0xFFFF) << "a shallow edge's pixel is fully covered";
    EXPECT_EQ(t.opacityAt(13, 6), 16383);
    EXPECT_EQ(t.opacityAt(14, 6), 32767);
    EXPECT_EQ(t.opacityAt(15, 6), 49151);
    EXPECT_EQ(t.opacityAt(12, 6), 0);
    // The steep right edge at row 6 crosses column 30.5: coverage 0.5.
    EXPECT_EQ(t.opacityAt(30, 6), 32767);
}

TEST(GeometrySolids, SolidsLargerThanTheWorkAreaDrawNothing) {
    // A 6 x 6 work area: D = 9 and a cube of 400 puts its front corners behind the eye.
    regiontest::RegionTestImage image(6, 6);
    image.randomise(9, false);
    for (int32_t type : {1, 2}) {
        auto doc = regiontest::documentOf(image);
        auto engine = CFilter3DGeometry::apply(
            geometryRecord(type, 400, 1, 5, 0, 5, JQ::FColor16(0, 0xFFFF, 0, 0xFFFF), {0, 0, 200}));
        regiontest::runOnDocument(*engine, *doc);
        EXPECT_EQ(regiontest::layerMismatches(*doc, image), 0) << type;
    }
}

TEST(GeometryPlacement, PicksOutsideTheBuffersAreBlack) {
    // Scattered cells reach up to 1.3 cells past the last column: there nothing is read.
    Filter3DGeometryWithData engine;
    geometryReady(engine, kGeometrySphere, 10, 0, 30, 20);
    GeometryCanvas canvas(30, 20);
    for (auto& plane : canvas.planes) std::fill(plane.begin(), plane.end(), 40000);
    std::fill(canvas.opacity.begin(), canvas.opacity.end(), 0xFFFF);
    GeometryBand band = canvas.band();
    const std::vector<const uint16_t*> source(canvas.pointers.begin(), canvas.pointers.end());
    band.source = source;
    band.sourceOpacity = canvas.opacity.data();
    struct Case {
        int32_t px, py;
        uint16_t want;
    };
    // The sample is the cell's centre, (px + 5, py + 5).
    for (const Case& c : {Case{0, 0, 40000}, Case{24, 14, 40000}, Case{25, 0, 0}, Case{0, 15, 0},
                          Case{-6, 0, 0}, Case{33, -9, 0}}) {
        engine.solidColour = JQ::FColor16(1, 2, 3, 0xFFFF);
        engine.pickColour({c.px, c.py, 10}, band);
        EXPECT_EQ(engine.solidColour, JQ::FColor16(c.want, c.want, c.want, 0xFFFF))
            << c.px << "," << c.py;
    }
}
