// Flattening into new RGB bitmaps: sizes, samples, the fitted preview and the layer area.
#include "engine/tree/render/flatten.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/bitmap/values/pix_vec.h"
#include "tests/engine/tree/render/render_scene.h"

namespace {

using namespace JQ;
using namespace rendertest;

// Records the resize asked for and answers an empty RGB bitmap of that size.
struct ResizeCall {
    int32_t width = -1, height = -1, interpolation = -1, fromW = -1, fromH = -1;
};
ResizeCall lastResize;
FBitmap* fakeResized(FBitmap& node, int32_t w, int32_t h, int32_t, int32_t interpolation,
                     FBitmap::Progress*) {
    lastResize = {w, h, interpolation, node.width, node.height};
    return new FBitmapRGB(w, h, 0, 8, true);
}

class FlattenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = FBitmap::services().createResized;
        FBitmap::services().createResized = &fakeResized;
        lastResize = {};
    }
    void TearDown() override { FBitmap::services().createResized = saved_; }

  private:
    decltype(FBitmapServices::createResized) saved_ = nullptr;
};

std::vector<uint16_t> colourAt(FBitmap& b, IntPoint p) {
    PixVec v;
    b.getColor(p, v);
    std::vector<uint16_t> out;
    for (int32_t i = 0; i < v.size(); ++i) out.push_back(v.get(i));
    return out;
}

uint16_t wide(uint8_t v) {
    return static_cast<uint16_t>(v * 257);
}

TEST_F(FlattenTest, FullSizeCopyKeepsSamplesAndCoverage) {
    Scene s(150, 70);
    s.add(formulaLayer(100, 70, pattern), {50, 0});  // the left 50 columns stay transparent
    auto flat = flattenToRGB(s.root, 1, nullptr, false);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->width, 150);
    EXPECT_EQ(flat->height, 70);
    for (IntPoint p : {IntPoint{50, 0}, IntPoint{149, 69}, IntPoint{77, 65}}) {
        const std::vector<uint16_t> want = {wide(pattern(p.x - 50, p.y, 0)),
                                            wide(pattern(p.x - 50, p.y, 1)),
                                            wide(pattern(p.x - 50, p.y, 2))};
        EXPECT_EQ(colourAt(*flat, p), want) << p.x << "," << p.y;
        EXPECT_EQ(flat->opequePlane->getPixel(p), 0xFFFF);
    }
    EXPECT_EQ(flat->opequePlane->getPixel({49, 10}), 0);
}

TEST_F(FlattenTest, FilteredHalvingTakesBoxMeans) {
    Scene s(130, 66);
    s.add(formulaLayer(130, 66, pattern));
    auto flat = flattenToRGB(s.root, 2, nullptr, true);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->width, 65);
    EXPECT_EQ(flat->height, 33);
    for (IntPoint p : {IntPoint{0, 0}, IntPoint{31, 7}, IntPoint{64, 32}, IntPoint{40, 31}}) {
        const int x = 2 * p.x, y = 2 * p.y;
        const uint32_t sum = wide(pattern(x, y, 1)) + wide(pattern(x + 1, y, 1)) +
                             wide(pattern(x, y + 1, 1)) + wide(pattern(x + 1, y + 1, 1));
        // 8-bit planes keep the high byte of the 16-bit mean.
        EXPECT_EQ(colourAt(*flat, p)[1], wide(static_cast<uint8_t>((sum / 4) >> 8)))
            << p.x << "," << p.y;
    }
}

TEST_F(FlattenTest, FittingReducesThenResizes) {
    struct Case {
        int32_t w, h;
        int32_t flatW, flatH;  // the flattened size handed to the resize (-1: none)
        int32_t wantW, wantH;
    };
    const Case cases[] = {
        {300, 100, 150, 50, 128, 42},  // factor 2, then s = 128 / 150 in single precision
        {100, 50, -1, -1, 100, 50},    // fits: full size, no resize
        // Factor 7; 128 / 142 rounds down in single precision, so 142 s is just below 128; the
        // height stays at least 1.
        {1000, 10, 142, 1, 127, 1},
    };
    for (const Case& c : cases) {
        lastResize = {};
        Scene s(c.w, c.h);
        s.add(formulaLayer(c.w, c.h, pattern));
        auto flat = flattenToRGBFitting(s.root, 128, 128, nullptr);
        ASSERT_NE(flat, nullptr);
        EXPECT_EQ(flat->width, c.wantW) << c.w;
        EXPECT_EQ(flat->height, c.wantH) << c.w;
        EXPECT_EQ(lastResize.fromW, c.flatW) << c.w;
        EXPECT_EQ(lastResize.fromH, c.flatH) << c.w;
        if (c.flatW > 0) {
            EXPECT_EQ(lastResize.interpolation, 2);
        }
    }
}

TEST_F(FlattenTest, LayerAreaFollowsEachLayersOffset) {
    // A small layer at (50, 30) over a full background: the area is where the small layer is,
    // and its pixels are the small layer's.
    Scene s(100, 100);
    const auto grey = [](int32_t, int32_t, int32_t) { return uint8_t{200}; };
    s.add(formulaLayer(100, 100, grey));
    FBitmap* small = s.add(formulaLayer(20, 10, pattern), {50, 30});
    FBitmap* layers[] = {small};
    auto flat = flattenLayerAreaToRGB(s.root, 128, 128, layers);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->width, 20);
    EXPECT_EQ(flat->height, 10);
    EXPECT_EQ(colourAt(*flat, {3, 4})[0], wide(pattern(3, 4, 0)));
    EXPECT_EQ(colourAt(*flat, {19, 9})[2], wide(pattern(19, 9, 2)));
}

TEST_F(FlattenTest, LayerAreaOfDisjointLayersIsNull) {
    Scene s(100, 100);
    FBitmap* a = s.add(formulaLayer(20, 20, pattern), {0, 0});
    FBitmap* b = s.add(formulaLayer(20, 20, pattern), {40, 40});
    FBitmap* layers[] = {a, b};
    EXPECT_EQ(flattenLayerAreaToRGB(s.root, 128, 128, layers), nullptr);
    FBitmap* one[] = {a};
    EXPECT_NE(flattenLayerAreaToRGB(s.root, 128, 128, one), nullptr);
}

}  // namespace
