// The selection's coverage product and cutting the selected part of a layer into a new node.
// Expected coverages follow the product rule written out here: a full factor keeps the other,
// a zero factor gives zero, two partial ones multiply as (a * b) >> 16.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/bitmap/tiles/value_grid.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "engine/tree/selection/copy_selection.h"
#include "engine/tree/selection/coverage_product.h"

namespace {

using namespace JQ;

std::unique_ptr<FBitmap> channel(int32_t w, int32_t h, int32_t bits, uint16_t fill,
                                 IntPoint offset = {}) {
    std::unique_ptr<FBitmap> p(FBitmap::createPlane(w, h, 0, bits, nullptr));
    p->fill(PixVec(fill), 0);
    p->offset = offset;
    return p;
}

void paint(FBitmap& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t v) {
    for (int32_t y = y0; y <= y1; ++y) p.fillRow({x0, y}, x1 - x0 + 1, PixVec(v), false);
}

uint16_t partialProduct(uint32_t a, uint32_t b) {
    const uint32_t t = (a * b) >> 16;
    return static_cast<uint16_t>(t + (t >> 15));
}

TEST(CoverageProduct, TileIsTheProductOfTheVisibleChannels) {
    installTreeServices();
    auto left = channel(128, 128, 8, 0);
    paint(*left, 0, 0, 31, 127, 0x8080);  // an 8-bit plane reads its byte times 257
    auto quarter = channel(128, 128, 16, 0x4000);
    auto shifted = channel(64, 64, 16, 0xFFFF, {64, 0});
    auto hidden = channel(128, 128, 16, 0);
    hidden->visible = 0;

    struct Case {
        std::vector<FBitmap*> channels;
        IntPoint origin;
        uint16_t atLeft, atRight;  // samples (0, 0) and (40, 0) of the tile
        bool uniform;
        const char* why;
    };
    const Case cases[] = {
        {{}, {0, 0}, 0xFFFF, 0xFFFF, true, "no channel: full"},
        {{hidden.get()}, {0, 0}, 0xFFFF, 0xFFFF, true, "hidden channels take no part"},
        {{quarter.get(), nullptr}, {0, 0}, 0x4000, 0x4000, true, "a uniform channel by value"},
        {{left.get()}, {0, 0}, 0x8080, 0, false, "one channel as it stands"},
        {{left.get(), quarter.get()},
         {0, 0},
         partialProduct(0x8080, 0x4000),
         0,
         false,
         "two channels multiply"},
        {{shifted.get()}, {0, 0}, 0, 0, true, "a channel that does not reach the tile: 0"},
        {{shifted.get(), left.get()}, {64, 64}, 0, 0, true, "the shifted channel is read at 64, 0"},
        {{shifted.get(), quarter.get()}, {64, 0}, 0x4000, 0x4000, true, "read at its offset"},
    };
    for (const Case& c : cases) {
        PixBlk16 out(0x1234);
        readCoverageProduct(out, c.channels, c.origin);
        EXPECT_EQ(out.getPix(0, 0), c.atLeft) << c.why;
        EXPECT_EQ(out.getPix(40, 0), c.atRight) << c.why;
        EXPECT_EQ(!out.hasBlock(), c.uniform) << c.why;
    }
}

TEST(CoverageProduct, RectangleCountsUnreachedCellsAsFull) {
    installTreeServices();
    auto left = channel(100, 100, 8, 0);
    paint(*left, 0, 0, 49, 99, 0x8080);
    auto inner = channel(50, 50, 16, 0x4000, {20, 20});
    const std::vector<FBitmap*> both{left.get(), inner.get()};
    ValueGrid grid(3, 3, 0x1111);
    readRectCoverageProduct(grid, both, {10, 10}, 60, 60);
    ASSERT_EQ(grid.width, 60);
    ASSERT_EQ(grid.height, 60);
    EXPECT_EQ(grid.at(0, 0), 0x8080);                            // only the left channel
    EXPECT_EQ(grid.at(15, 15), partialProduct(0x8080, 0x4000));  // both
    EXPECT_EQ(grid.at(45, 15), 0);                               // right half of left
    EXPECT_EQ(grid.at(59, 5), 0);

    // Cells before the channels' corner are left out by the clipping and count as full.
    ValueGrid edge;
    readRectCoverageProduct(edge, both, {-10, -10}, 20, 20);
    EXPECT_EQ(edge.at(0, 0), 0xFFFF);
    EXPECT_EQ(edge.at(9, 15), 0xFFFF);
    EXPECT_EQ(edge.at(15, 15), 0x8080);
}

// A root with one selection channel and an RGB layer (colour r = 100 x, g = 100 y, b = 7, a
// full opacity plane) inside a folder, both offset.
struct CutScene {
    std::unique_ptr<FBitmapRoot> root;
    FBitmap* layer = nullptr;
    FBitmap* selection = nullptr;

    CutScene(int32_t rootW, int32_t rootH, int32_t layerW, int32_t layerH, IntPoint folderAt,
             IntPoint layerAt) {
        installTreeServices();
        root = std::make_unique<FBitmapRoot>(rootW, rootH);
        auto* folder = new FBitmapGroup(rootW, rootH, 0);
        folder->offset = folderAt;
        root->appendChild(folder, false);
        auto* rgb = new FBitmapRGB(layerW, layerH, 0, 16, true);
        for (int32_t y = 0; y < layerH; ++y) {
            for (int32_t x = 0; x < layerW; ++x) rgb->setColor({x, y}, colourAt(x, y), false);
        }
        rgb->setOpeque(channel(layerW, layerH, 16, 0xFFFF).release(), false);
        rgb->offset = layerAt;
        folder->appendChild(rgb, false);
        layer = rgb;
        root->appendPlane();
        root->replacePlane(0, channel(rootW, rootH, 8, 0).release());
        selection = root->plane(0);
    }

    static PixVec colourAt(int32_t x, int32_t y) {
        PixVec v;
        v.add(static_cast<uint16_t>(100 * x));
        v.add(static_cast<uint16_t>(100 * y));
        v.add(7);
        return v;
    }
};

PixVec colourOf(FBitmap& node, IntPoint p) {
    PixVec v;
    node.getColor(p, v);
    return v;
}

TEST(CopySelectionToNew, FullSelectionOfALayerAtTheOrigin) {
    CutScene scene(100, 100, 100, 100, {0, 0}, {0, 0});
    paint(*scene.selection, 0, 0, 99, 99, 0xFFFF);
    std::unique_ptr<FBitmap> cut = copySelectionToNew(*scene.layer);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->kind(), kindRGB);
    EXPECT_EQ(cut->width, 100);
    EXPECT_EQ(cut->height, 100);
    EXPECT_EQ(cut->offset.x, 0);
    EXPECT_EQ(cut->offset.y, 0);
    ASSERT_NE(cut->opequePlane, nullptr);
    for (const IntPoint p : {IntPoint{0, 0}, IntPoint{99, 99}, IntPoint{63, 64}, IntPoint{70, 5}}) {
        EXPECT_EQ(cut->opequePlane->getPixel(p), 0xFFFF);
        EXPECT_EQ(colourOf(*cut, p), CutScene::colourAt(p.x, p.y));
    }
}

TEST(CopySelectionToNew, NothingToCut) {
    installTreeServices();
    FBitmapRGB alone(50, 50, 0, 16, true);
    EXPECT_FALSE(copySelectionToNew(alone)) << "no root";

    CutScene empty(100, 100, 100, 100, {0, 0}, {0, 0});
    EXPECT_FALSE(copySelectionToNew(*empty.layer)) << "an empty selection";

    // The selection lies at the root's corner, the layer at (100, 50): they do not meet, though
    // the selection overlaps the layer's own coordinates.
    CutScene apart(300, 200, 120, 80, {30, 20}, {70, 30});
    paint(*apart.selection, 0, 0, 59, 59, 0xFFFF);
    EXPECT_FALSE(copySelectionToNew(*apart.layer));
}

TEST(CopySelectionToNew, OffsetLayerIsCutWhereTheSelectionLiesOverIt) {
    // Layer at (100, 50) in the root (folder 30, 20 plus layer 70, 30), 120 x 80.
    CutScene scene(400, 300, 120, 80, {30, 20}, {70, 30});
    paint(*scene.selection, 120, 60, 179, 99, 0xFFFF);
    paint(*scene.selection, 150, 80, 179, 99, 0x8080);
    paint(*scene.layer->opequePlane, 40, 0, 59, 79, 0x4000);  // root columns 140 .. 159
    std::unique_ptr<FBitmap> cut = copySelectionToNew(*scene.layer);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->width, 60);
    EXPECT_EQ(cut->height, 40);
    EXPECT_EQ(cut->offset.x, 20);  // the cut's corner in the layer
    EXPECT_EQ(cut->offset.y, 10);
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 60; ++x) {
            const int32_t rootX = 120 + x, rootY = 60 + y;
            const bool halfSelected = rootX >= 150 && rootY >= 80;
            const bool thinLayer = rootX >= 140 && rootX <= 159;
            const uint16_t want = halfSelected && thinLayer ? partialProduct(0x8080, 0x4000)
                                  : halfSelected            ? 0x8080
                                  : thinLayer               ? 0x4000
                                                            : 0xFFFF;
            ASSERT_EQ(cut->opequePlane->getPixel({x, y}), want) << x << "," << y;
            ASSERT_EQ(colourOf(*cut, {x, y}), CutScene::colourAt(20 + x, 10 + y)) << x << "," << y;
        }
    }
}

TEST(CopySelectionToNew, TilesTheOpacityPlaneDoesNotReachAreEmpty) {
    // The layer is three tiles wide, its opacity plane one: the two tiles beyond it hold
    // nothing of the layer and must not repeat the first tile's opacity.
    CutScene scene(192, 64, 192, 64, {0, 0}, {0, 0});
    std::unique_ptr<FBitmap> replaced(scene.layer->opequePlane);  // unlinked, not deleted
    scene.layer->setOpeque(channel(64, 64, 16, 0xFFFF).release(), false);
    paint(*scene.selection, 0, 0, 191, 63, 0xFFFF);
    std::unique_ptr<FBitmap> cut = copySelectionToNew(*scene.layer);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->width, 64);
    EXPECT_EQ(cut->height, 64);
    EXPECT_EQ(cut->opequePlane->getPixel({63, 63}), 0xFFFF);
    EXPECT_EQ(colourOf(*cut, {10, 20}), CutScene::colourAt(10, 20));
}

TEST(CopySelectionToNew, PlaneOfALayerTakesTheLayersOpacity) {
    CutScene scene(100, 100, 100, 100, {0, 0}, {0, 0});
    paint(*scene.selection, 0, 0, 99, 99, 0xFFFF);
    paint(*scene.layer->opequePlane, 0, 0, 49, 99, 0x4000);
    FBitmap* red = scene.layer->plane(0);
    ASSERT_NE(red, nullptr);
    ASSERT_EQ(red->root, scene.root.get());
    std::unique_ptr<FBitmap> cut = copySelectionToNew(*red);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->kind(), kind16Bit);
    EXPECT_EQ(cut->width, 100);
    EXPECT_EQ(cut->height, 100);
    // A node without an opacity plane gets an 8-bit one: 0x4000 keeps its high byte.
    EXPECT_EQ(cut->opequePlane->getPixel({10, 10}), 0x4040);
    EXPECT_EQ(cut->opequePlane->getPixel({60, 90}), 0xFFFF);
    EXPECT_EQ(cut->getPixel({60, 90}), 6000);
}

}  // namespace
