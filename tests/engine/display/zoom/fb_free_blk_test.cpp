#include "engine/display/zoom/fb_free_blk.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {
namespace {

using ZoomRgba = std::array<uint16_t, 4>;  // alpha, red, green, blue
using ZoomPixelAt = std::function<ZoomRgba(int32_t x, int32_t y)>;

// A fake source: pixels from a function inside width x height, transparent black outside;
// a tile whose alpha is constant comes out uniform, as the tree renders it.
struct FakeZoomSource {
    FakeZoomSource(int32_t w, int32_t h, ZoomPixelAt p)
        : width(w), height(h), pixel(std::move(p)) {}
    int32_t width, height;
    ZoomPixelAt pixel;
    std::multiset<std::pair<int32_t, int32_t>> rendered;

    SourceTileRenderer renderer() {
        return [this](IntPoint at, RgbTiles& colour, PixBlk16& alpha) {
            rendered.insert({at.x, at.y});
            uint16_t planes[4][4096];
            for (int32_t y = 0; y < 64; ++y)
                for (int32_t x = 0; x < 64; ++x) {
                    const int32_t sx = at.x + x, sy = at.y + y;
                    const ZoomRgba p = sx < width && sy < height ? pixel(sx, sy) : ZoomRgba{};
                    for (int c = 0; c < 4; ++c) planes[c][y * 64 + x] = p[c];
                }
            PixBlk16* out[4] = {&alpha, &colour.r, &colour.g, &colour.b};
            for (int c = 0; c < 4; ++c) {
                out[c]->load(planes[c], 0);
                out[c]->compact();
            }
        };
    }
};

std::unique_ptr<FBitmap> zoomSourceOf(int32_t w, int32_t h) {
    return std::unique_ptr<FBitmap>(FBitmap::createPlane(w, h, 0, 16, nullptr));
}

ZoomRgba zoomTargetPixel(const RgbTiles& colour, const PixBlk16& alpha, int32_t x, int32_t y) {
    return {alpha.getPix(x, y), colour.r.getPix(x, y), colour.g.getPix(x, y),
            colour.b.getPix(x, y)};
}

// Renders every target tile and checks each target pixel against want(x, y).
void expectWholeTarget(FBFreeBlk& engine, FakeZoomSource& src, const ZoomPixelAt& want) {
    ASSERT_GT(engine.tilesAcross(), 0);
    for (int32_t ty = 0; ty < engine.tilesDown(); ++ty)
        for (int32_t tx = 0; tx < engine.tilesAcross(); ++tx) {
            RgbTiles colour;
            PixBlk16 alpha;
            engine.renderRGBWith({tx * 64, ty * 64}, colour, alpha, src.renderer());
            for (int32_t y = 0; y < 64; ++y)
                for (int32_t x = 0; x < 64; ++x) {
                    const int32_t gx = tx * 64 + x, gy = ty * 64 + y;
                    if (gx >= engine.targetWidth || gy >= engine.targetHeight) continue;
                    ASSERT_EQ(zoomTargetPixel(colour, alpha, x, y), want(gx, gy))
                        << "at " << gx << ", " << gy;
                }
        }
}

ZoomRgba zoomPattern(int32_t x, int32_t y) {
    return {static_cast<uint16_t>((x * 7 + y * 13) % 5 == 0 ? 0 : 20000 + 300 * x),
            static_cast<uint16_t>(x * 257), static_cast<uint16_t>(y * 301),
            static_cast<uint16_t>((x ^ y) * 97)};
}

// Without smoothing a whole enlargement repeats each source pixel factor x factor times, both
// through the replication case (2) and the general nearest loop (3), across tile borders.
TEST(FBFreeBlk, WholeEnlargementReplicatesPixels) {
    for (int32_t n : {2, 3}) {
        auto plane = zoomSourceOf(70, 45);
        FakeZoomSource src{70, 45, zoomPattern};
        FBFreeBlk engine(plane.get(), n, n, false, false, true);
        EXPECT_EQ(engine.mode, ZoomMode::WholeEnlarge);
        EXPECT_EQ(engine.targetWidth, 70 * n);
        expectWholeTarget(engine, src,
                          [n](int32_t x, int32_t y) { return zoomPattern(x / n, y / n); });
    }
}

// Mode 1 factor 1 (a scale a hair below 1) and mode 0 both give the source unchanged.
TEST(FBFreeBlk, NearOneAndOneCopyTheSource) {
    for (double s : {1.0, 0.9999995}) {
        auto plane = zoomSourceOf(90, 70);
        FakeZoomSource src{90, 70, zoomPattern};
        FBFreeBlk engine(plane.get(), s, s, false, false, true);
        EXPECT_EQ(engine.targetWidth, 90);
        expectWholeTarget(engine, src, [](int32_t x, int32_t y) {
            return x < 90 && y < 70 ? zoomPattern(x, y) : ZoomRgba{};
        });
    }
}

// Box reduction across by 3: the past-the-edge pixel (weight 0, alpha 0) is still read, so three
// opaque pixels average to 65279; colours weigh (65535 x 16) >> 16 = 15 each, 4096 / 45 = 91.
TEST(FBFreeBlk, BoxAverageOfThreeOpaquePixelsAtTheEdge) {
    auto plane = zoomSourceOf(3, 2);
    FakeZoomSource src{3, 2, [](int32_t, int32_t) { return ZoomRgba{65535, 65535, 3000, 0}; }};
    FBFreeBlk engine(plane.get(), 1.0 / 3, 1.0, false, true, true);
    ASSERT_EQ(engine.mode, ZoomMode::General);
    ASSERT_EQ(engine.targetWidth, 1);
    RgbTiles colour;
    PixBlk16 alpha;
    engine.renderRGBWith({0, 0}, colour, alpha, src.renderer());
    const auto avg = [](uint64_t c) { return static_cast<uint16_t>((45 * c * 91) >> 12); };
    EXPECT_EQ(zoomTargetPixel(colour, alpha, 0, 0), (ZoomRgba{65279, avg(65535), avg(3000), 0}));
    // Row 1 first loses down (row 2 lies past the source): 15 x c x (4096 / 15 = 273) >> 12.
    const auto down = [](uint64_t c) { return (15 * c * 273) >> 12; };
    EXPECT_EQ(zoomTargetPixel(colour, alpha, 0, 1),
              (ZoomRgba{65279, avg(down(65535)), avg(down(3000)), 0}));
    EXPECT_EQ(zoomTargetPixel(colour, alpha, 1, 0), (ZoomRgba{0, 0, 0, 0})) << "past the target";
}

// Uniform windows skip the alpha arithmetic: transparent gives four uniform 0 tiles, alpha 40000
// a uniform alpha tile and plainly averaged colours (here 0.4: 2.5 pixels, 4096 / 40 = 102).
TEST(FBFreeBlk, UniformWindows) {
    auto plane = zoomSourceOf(128, 128);
    FakeZoomSource clear{128, 128, [](int32_t, int32_t) { return ZoomRgba{0, 5, 5, 5}; }};
    FBFreeBlk engine(plane.get(), 0.4, 0.4, false, true, true);
    RgbTiles colour;
    colour.reset(9, 9, 9);
    PixBlk16 alpha(7);
    engine.renderRGBWith({0, 0}, colour, alpha, clear.renderer());
    EXPECT_TRUE(alpha.isUniform(0));
    EXPECT_TRUE(colour.r.isUniform(0) && colour.g.isUniform(0) && colour.b.isUniform(0));

    FakeZoomSource flat{1000, 1000, [](int32_t x, int32_t) {
                            return ZoomRgba{40000, static_cast<uint16_t>(x * 10), 0, 0};
                        }};
    auto big = zoomSourceOf(1000, 1000);
    FBFreeBlk wide(big.get(), 0.4, 0.4, false, true, true);
    wide.renderRGBWith({0, 0}, colour, alpha, flat.renderer());
    EXPECT_TRUE(alpha.isUniform(40000));
    // Target 0 covers 16 + 16 + 8 sixteenths of columns 0, 1, 2; rows alike.
    const uint64_t row = (16 * 0 + 16 * 10 + 8 * 20) * 102 >> 12;
    EXPECT_EQ(colour.r.getPix(0, 0), row);
    EXPECT_EQ(colour.g.getPix(0, 0), 0);
}

// Walking a row of target tiles renders each source tile once; invalidateSlots forgets them.
TEST(FBFreeBlk, StepAlongARowReusesSourceTiles) {
    auto plane = zoomSourceOf(300, 64);
    FakeZoomSource src{300, 64, zoomPattern};
    FBFreeBlk engine(plane.get(), 1.5, 1.5, true, false, true);
    RgbTiles colour;
    PixBlk16 alpha;
    for (int32_t tx = 0; tx < engine.tilesAcross(); ++tx)
        engine.renderRGBWith({tx * 64, 0}, colour, alpha, src.renderer());
    for (const auto& tile : src.rendered) EXPECT_EQ(src.rendered.count(tile), 1u) << tile.first;
    const size_t once = src.rendered.size();
    engine.invalidateSlots();
    engine.renderRGBWith({0, 0}, colour, alpha, src.renderer());
    EXPECT_EQ(src.rendered.size(), once + 1);
}

// A smooth enlargement of an opaque 2-pixel row to 5 pixels blends at 0, 4, 8, 12 and 16 / 16.
TEST(FBFreeBlk, SmoothEnlargementBlendsInSixteenths) {
    // Two rows, so row 0's box down (rows 0 and 1, both opaque) is exact.
    auto plane = zoomSourceOf(2, 2);
    FakeZoomSource src{2, 2, [](int32_t x, int32_t) {
                           return ZoomRgba{65535, static_cast<uint16_t>(x ? 1600 : 0), 0, 0};
                       }};
    FBFreeBlk engine(plane.get(), 2.5, 1.0, true, false, true);
    ASSERT_EQ(engine.targetWidth, 5);
    RgbTiles colour;
    PixBlk16 alpha;
    engine.renderRGBWith({0, 0}, colour, alpha, src.renderer());
    const uint16_t want[5] = {0, 400, 800, 1200, 1600};
    for (int32_t x = 0; x < 5; ++x) {
        EXPECT_EQ(colour.r.getPix(x, 0), want[x]) << x;
        EXPECT_EQ(alpha.getPix(x, 0), 65535) << x;
    }
}

// Mode 1 (scale 1/2): the four source tiles under a target tile; subsampling takes the top-left
// pixel of each 2 x 2 block as it is; averaging a block of equal pixels gives that pixel, but
// counts only pixels whose alpha is not 0, so a transparent block keeps no colour.
TEST(FBFreeBlk, WholeReductionSubsamplesOrAverages) {
    auto plane = zoomSourceOf(200, 150);
    const auto blocky = [](int32_t x, int32_t y) { return zoomPattern(x / 2 * 2, y / 2 * 2); };
    for (bool average : {false, true}) {
        FakeZoomSource src{200, 150, average ? ZoomPixelAt(blocky) : ZoomPixelAt(zoomPattern)};
        FBFreeBlk engine(plane.get(), 0.5, 0.5, false, false, average);
        ASSERT_EQ(engine.mode, ZoomMode::WholeReduce);
        ASSERT_EQ(engine.factor, 2);
        expectWholeTarget(engine, src, [average](int32_t x, int32_t y) {
            const ZoomRgba p = zoomPattern(2 * x, 2 * y);
            return p[0] || !average ? p : ZoomRgba{};
        });
    }
}

// An opaque picture whose size is a multiple of 64 reduces to an opaque picture: the transparent
// tile past its edge, read at weight 0, does not turn the last row and column to the alpha forms.
// Its target pixels equal those of a picture twice as wide and tall with the same pixels there.
TEST(FBFreeBlk, AnOpaqueWindowAtTheEdgeStaysPlain) {
    const auto opaque = [](int32_t x, int32_t y) {
        return ZoomRgba{65535, static_cast<uint16_t>(x * 301 + y * 7),
                        static_cast<uint16_t>(y * 257), static_cast<uint16_t>((x ^ y) * 97)};
    };
    auto edge = zoomSourceOf(192, 192);
    auto wider = zoomSourceOf(384, 384);
    FakeZoomSource edgeSource{192, 192, opaque}, widerSource{384, 384, opaque};
    FBFreeBlk atEdge(edge.get(), 2.0 / 3, 2.0 / 3, false, true, true);
    FBFreeBlk inside(wider.get(), 2.0 / 3, 2.0 / 3, false, true, true);
    ASSERT_EQ(atEdge.targetWidth, 128);
    for (int32_t ty = 0; ty < 2; ++ty)
        for (int32_t tx = 0; tx < 2; ++tx) {
            RgbTiles colour, wantColour;
            PixBlk16 alpha, wantAlpha;
            atEdge.renderRGBWith({tx * 64, ty * 64}, colour, alpha, edgeSource.renderer());
            inside.renderRGBWith({tx * 64, ty * 64}, wantColour, wantAlpha, widerSource.renderer());
            EXPECT_TRUE(alpha.isUniform(65535)) << "tile " << tx << ", " << ty;
            for (int32_t y = 0; y < 64; ++y)
                for (int32_t x = 0; x < 64; ++x)
                    ASSERT_EQ(zoomTargetPixel(colour, alpha, x, y),
                              zoomTargetPixel(wantColour, wantAlpha, x, y))
                        << "at " << tx * 64 + x << ", " << ty * 64 + y;
        }
}

TEST(FBFreeBlk, OriginOutsideTheTargetGivesTransparentAlphaOnly) {
    auto plane = zoomSourceOf(10, 10);
    FakeZoomSource src{10, 10, zoomPattern};
    FBFreeBlk engine(plane.get(), 2.0, 2.0, false, false, true);
    RgbTiles colour;
    colour.reset(9, 9, 9);
    PixBlk16 alpha(5);
    engine.renderRGBWith({64, 0}, colour, alpha, src.renderer());
    EXPECT_TRUE(alpha.isUniform(0));
    EXPECT_TRUE(colour.r.isUniform(9));
    EXPECT_TRUE(src.rendered.empty());
}

}  // namespace
}  // namespace JQ
