// Mirroring in place: the tile and row methods against a pixel reference, the tiles that the
// tile method leaves alone, and the editable flag kept through an error.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/bitmap/node/fbitmap_undo_base.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/tree/transform/mirror.h"
#include "tests/engine/tree/transform/transform_test_support.h"

namespace mirror_test {

using namespace transformtest;

struct MirrorCase {
    int w, h;
    bool topBottom, leftRight;
    const char* why;
};

class MirrorTable : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(MirrorTable, EveryPixelMovesToItsMirrorPlace) {
    const MirrorCase c = GetParam();
    auto layer = paintedLayer(c.w, c.h, true);
    JQ::mirror(*layer, c.topBottom, c.leftRight, true);
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            const int sx = c.leftRight ? c.w - 1 - x : x, sy = c.topBottom ? c.h - 1 - y : y;
            ASSERT_EQ(pixelAt(*layer, x, y), paintedPixel(sx, sy, true))
                << c.why << " at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mirror, MirrorTable,
    ::testing::Values(MirrorCase{128, 128, true, false, "tile rows exchanged, tiles flipped"},
                      MirrorCase{128, 192, false, true, "tile columns"},
                      MirrorCase{192, 64, false, true, "odd tile count: the middle pairs itself"},
                      MirrorCase{100, 100, true, false, "rows k and 99 - k, 49 with 50"},
                      MirrorCase{101, 37, false, true, "odd width by rows"},
                      MirrorCase{128, 128, true, true, "both flags on whole tiles"},
                      MirrorCase{65, 3, true, true, "odd height: the middle row pairs itself"}));

// Tile-aligned layers of random size whose tiles are noise, one colour, or colour under no
// opacity, mirrored both ways: every sample against the half-turn mapping of a snapshot.
TEST(Mirror, BothWaysOnRandomTilesMatchesTheSampleMapping) {
    std::mt19937 random(2107);
    for (int round = 0; round < 6; ++round) {
        const int w = 64 * int(1 + random() % 4), h = 64 * int(1 + random() % 3);
        const bool withOpacity = round % 3 != 2;
        auto layer = makeLayer(w, h, withOpacity);
        std::vector<Pixel> before(size_t(w) * h);
        for (int ty = 0; ty < h; ty += 64) {
            for (int tx = 0; tx < w; tx += 64) {
                const unsigned kind = random() % 3;
                const Pixel one{uint16_t(random()), uint16_t(random()), uint16_t(random()),
                                kind == 2 ? uint16_t{0} : uint16_t(random())};
                for (int y = ty; y < ty + 64; ++y) {
                    for (int x = tx; x < tx + 64; ++x) {
                        Pixel p = kind == 0 ? Pixel{uint16_t(random()), uint16_t(random()),
                                                    uint16_t(random()), uint16_t(random())}
                                            : one;
                        if (!withOpacity) p.a = 0xFFFF;
                        setPixel(*layer, x, y, p);
                        before[size_t(y) * w + x] = p;
                    }
                }
            }
        }
        layer->compact();
        if (withOpacity) layer->opequePlane->compact();
        JQ::mirror(*layer, true, true, withOpacity);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(pixelAt(*layer, x, y), before[size_t(h - 1 - y) * w + (w - 1 - x)])
                    << w << " x " << h << " at " << x << "," << y;
    }
}

TEST(Mirror, NeitherFlagChangesNothing) {
    auto layer = paintedLayer(70, 10, true);
    JQ::mirror(*layer, false, false, true);
    EXPECT_EQ(pixelAt(*layer, 0, 0), paintedPixel(0, 0, true));
}

// Two tiles side by side: left transparent red, right transparent blue.
std::unique_ptr<JQ::FBitmapRGB> transparentPair() {
    auto layer = makeLayer(128, 64, true);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            setPixel(*layer, x, y, x < 64 ? Pixel{0xFFFF, 0, 0, 0} : Pixel{0, 0, 0xFFFF, 0});
    layer->compact();
    layer->opequePlane->compact();
    return layer;
}

TEST(Mirror, TilePairWithoutOpacityIsLeftAlone) {
    auto layer = transparentPair();
    JQ::mirror(*layer, false, true, true);
    EXPECT_EQ(pixelAt(*layer, 3, 5), (Pixel{0xFFFF, 0, 0, 0}));
    EXPECT_EQ(pixelAt(*layer, 100, 5), (Pixel{0, 0, 0xFFFF, 0}));
}

TEST(Mirror, ColourUnderNoOpacityIsNotCarried) {
    auto layer = transparentPair();
    setPixel(*layer, 70, 9, {1, 2, 3, 0xFFFF});  // the right tile now shows one pixel
    JQ::mirror(*layer, false, true, true);
    // The right tile moves left whole; the left tile's hidden red does not reach the right.
    EXPECT_EQ(pixelAt(*layer, 127 - 70, 9), (Pixel{1, 2, 3, 0xFFFF}));
    EXPECT_EQ(pixelAt(*layer, 127 - 71, 9), (Pixel{0, 0, 0xFFFF, 0}));
    EXPECT_EQ(pixelAt(*layer, 100, 5), (Pixel{0, 0, 0, 0}));
}

// Mirrors record every tile they change with the layer's recorder.
class TileCount : public JQ::FBitmap::UndoBase {
  public:
    int tiles = 0;
    void recordTile(int32_t, int32_t) override { ++tiles; }
    void apply(bool) override {}
    void discardData() override {}
    int32_t memorySize() override { return 0; }
};

TEST(Mirror, ChangesReachTheRecorder) {
    auto layer = paintedLayer(128, 64, true);
    TileCount count;
    layer->recorder = &count;
    JQ::mirror(*layer, false, true, true);
    layer->recorder = nullptr;
    EXPECT_GE(count.tiles, 2);
}

// A layer whose row reads fail, as a tile reader without memory would.
class FailingRows : public JQ::FBitmapRGB {
  public:
    FailingRows() : FBitmapRGB(100, 10, 0, 16, true) {}
    void getRow(IntPoint, int32_t, uint16_t* const*) override { JQ::throwError(JQ::errMemory); }
};

TEST(Mirror, EditableFlagAndParentRecorderSurviveAnError) {
    auto parent = makeLayer(100, 10, false);
    auto* layer = new FailingRows;
    parent->appendChild(layer, false);
    layer->editable = 0;
    TileCount parentRecorder;
    parent->recorder = &parentRecorder;
    try {
        JQ::mirrorEditable(*layer, true, false);
        ADD_FAILURE() << "the error did not pass";
    } catch (JQ::Err e) {
        EXPECT_EQ(e, JQ::errMemory);
    }
    EXPECT_EQ(layer->editable, 0);
    EXPECT_EQ(parent->recorder, &parentRecorder);
    parent->recorder = nullptr;
}

}  // namespace mirror_test
