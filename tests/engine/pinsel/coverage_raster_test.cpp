// The tile-by-tile coverage raster against the sample-by-sample polygon fill it replaces: the
// same samples and the same tile forms (uniform super-tiles, uniform tiles, blocks) on random
// outlines, on shapes with full tiles inside, and on outlines reaching past the plane.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/pinsel/coverage/coverage_raster.h"
#include "engine/pinsel/forms/form_oval.h"
#include "engine/tree/scans/polygon_fill.h"
#include "engine/tree/transform/compact_tree.h"

namespace JQ::Pinsel {
namespace {

std::unique_ptr<FBitmap16Bit> sampleBySample(const TmpPolyPolygon& polygons, int32_t w, int32_t h) {
    auto plane = std::make_unique<FBitmap16Bit>(w, h, 1);
    fillPolyPolygon(*plane, polygons, PixVec(uint16_t{0xFFFF}), 0xFFFF, true, 0);
    compactTree(*plane);
    return plane;
}

// Every super-tile's and tile's form as text: "U v" a uniform super-tile, "u v" a uniform tile,
// "b" a tile with a block. With `settled`, a block whose samples inside the plane are all equal
// counts as uniform, and a super-tile whose tiles all settle to one value as uniform: the form
// compaction gives once every write is done (the sample-by-sample fill compacts each tile as it
// writes, so an edge tile filled by runs alone may keep its block).
std::string tileForms(FBitmap16Bit& plane, bool settled) {
    std::ostringstream out;
    for (int32_t sy = 0; sy < plane.superRows; ++sy) {
        for (int32_t sx = 0; sx < plane.superCols; ++sx) {
            const auto& s = plane.superTiles[sx + sy * plane.superCols];
            if (s.isUniform()) {
                out << 'U' << s.value() << ' ';
                continue;
            }
            std::ostringstream tiles;
            int32_t first = -1;
            bool same = settled;
            for (int i = 0; i < 16; ++i) {
                const int cols = std::min(64, plane.width - sx * 256 - (i % 4) * 64);
                const int rows = std::min(64, plane.height - sy * 256 - (i / 4) * 64);
                if (cols <= 0 || rows <= 0) continue;
                const PixBlk16& t = s.tiles[i];
                int32_t value = t.hasBlock() ? -1 : t.value;
                if (t.hasBlock() && settled) {
                    value = t.getPix(0, 0);
                    for (int y = 0; y < rows; ++y)
                        for (int x = 0; x < cols; ++x)
                            if (t.getPix(x, y) != value) value = -1;
                }
                if (value < 0)
                    tiles << "b ";
                else
                    tiles << 'u' << value << ' ';
                if (first == -1) first = value;
                same = same && value >= 0 && value == first;
            }
            if (same)
                out << 'U' << first << ' ';
            else
                out << tiles.str() << '|';
        }
    }
    return out.str();
}

void expectSameAsSampleBySample(const TmpPolyPolygon& polygons, int32_t w, int32_t h,
                                const std::string& what) {
    auto want = sampleBySample(polygons, w, h);
    auto got = rasterCoverage(polygons, w, h);
    ASSERT_EQ(got->width, w);
    ASSERT_EQ(got->height, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            ASSERT_EQ(got->getPixel({x, y}), want->getPixel({x, y}))
                << what << " at " << x << "," << y;
    EXPECT_EQ(tileForms(*got, false), tileForms(*want, true)) << what;
}

TEST(CoverageRaster, RandomOutlinesMatchTheSampleBySampleFill) {
    std::mt19937 rng(20261214);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    for (int n = 0; n < 300; ++n) {
        const int32_t w = std::uniform_int_distribution<int32_t>(1, 330)(rng);
        const int32_t h = std::uniform_int_distribution<int32_t>(1, 330)(rng);
        TmpPolyPolygon polygons;
        const int count = std::uniform_int_distribution<int>(1, 3)(rng);
        for (int k = 0; k < count; ++k) {
            TmpPolygon p(1);
            const int points = std::uniform_int_distribution<int>(3, 12)(rng);
            for (int i = 0; i < points; ++i)
                p.add({uniform(-20.0f, static_cast<float>(w) + 20.0f),
                       uniform(-20.0f, static_cast<float>(h) + 20.0f)});
            polygons.add(p);
        }
        expectSameAsSampleBySample(polygons, w, h, "case " + std::to_string(n));
    }
}

TEST(CoverageRaster, ShapesWithFullTilesMatchTheSampleBySampleFill) {
    enum Shape { rectangle, oval, ring };
    struct Case {
        float x0, y0, x1, y1;
        int32_t w, h;
        Shape shape;
        const char* why;
    };
    const Case cases[] = {
        {0, 0, 999, 999, 1000, 1000, oval, "the benchmark's ellipse: uniform super-tiles inside"},
        {0.5f, 0.25f, 300.5f, 129.75f, 302, 131, oval, "fractional box, partial edge tiles"},
        {0, 0, 512, 256, 513, 257, rectangle, "pixel-aligned rectangle: whole super-tiles full"},
        {-30, -30, 200, 90, 150, 70, rectangle, "rectangle past every edge: all samples full"},
        {64, 64, 128, 128, 200, 200, rectangle, "one full tile among empty ones"},
        {3.3f, 70.1f, 250.7f, 70.9f, 260, 80, rectangle, "a sliver inside one band"},
        {-40, 10.5f, 700, 600, 650, 590, ring,
         "full tiles beside a hole, bands alternating between full and edge tiles"},
    };
    for (const Case& c : cases) {
        TmpPolyPolygon polygons;
        FRectF r;
        r.x0 = c.x0, r.y0 = c.y0, r.x1 = c.x1, r.y1 = c.y1;
        r.setValid(true);
        if (c.shape == oval) {
            FormOval::ovalOutline(r, 0, polygons);
        } else if (c.shape == ring) {
            // The ellipse with a smaller one inside it: even-odd leaves the inner one open.
            FormOval::ovalOutline(r, 0, polygons);
            FRectF inner = r;
            inner.inflate(-150, -150, true);
            FormOval::ovalOutline(inner, 0, polygons);
        } else {
            TmpPolygon p(1);
            p.add({c.x0, c.y0}), p.add({c.x1, c.y0}), p.add({c.x1, c.y1}), p.add({c.x0, c.y1});
            polygons.add(p);
        }
        expectSameAsSampleBySample(polygons, c.w, c.h, c.why);
    }
}

TEST(CoverageRaster, FullTilesInsideAreUniform) {
    TmpPolygon p(1);
    p.add({0, 0}), p.add({256, 0}), p.add({256, 256}), p.add({0, 256});
    TmpPolyPolygon polygons;
    polygons.add(p);
    auto plane = rasterCoverage(polygons, 300, 300);
    ASSERT_TRUE(plane->superTiles[0].isUniform());
    EXPECT_EQ(plane->superTiles[0].value(), 0xFFFF);
    EXPECT_EQ(plane->getPixel({256, 10}), 0);
}

TEST(CoverageRaster, EmptyOutlineGivesAnEmptyPlane) {
    auto plane = rasterCoverage(TmpPolyPolygon(), 70, 10);
    EXPECT_EQ(plane->width, 70);
    EXPECT_TRUE(plane->superTiles[0].isUniform());
    EXPECT_EQ(plane->superTiles[0].value(), 0);
}

}  // namespace
}  // namespace JQ::Pinsel
