// The whole-region engine base: its access operations on hand-made buffers (a work rectangle
// inside a buffer of three tiles), and a run through the buffered driver where only the
// marked tiles reach the layer.
#include "filters/engines/filter_common_function.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/pinsel/engine.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/filters/engines/whole_region_test_buffers.h"

namespace {

using JQ::PixVec;

// Buffers of 192 x 128 samples whose first sample is image (64, 0); work rectangle
// (70, 5)-(150, 60). Source value at (x, y): 1000 y + x (channel c adds c), opacity 0xFFFF;
// results 7.
struct CommonFunctionBuffers : WholeRegionBuffers {
    BoundRect work;

    CommonFunctionBuffers() : WholeRegionBuffers(192, 128, 64, 0, 3) {
        for (auto& plane : result) std::fill(plane.begin(), plane.end(), uint16_t{7});
        std::fill(opacity.begin(), opacity.end(), uint16_t{0xFFFF});
        std::fill(resultOpacity.begin(), resultOpacity.end(), uint16_t{7});
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = bufferX; x < bufferX + stride; ++x)
                for (int c = 0; c < 3; ++c)
                    source[size_t(c)][at(x, y)] = uint16_t(1000 * y + x + c);
        work.set(70, 5, 150, 60, true);
    }
    void run(WholeRegionProbe& probe) { WholeRegionBuffers::run(probe, work); }
};

TEST(FilterCommonFunction, PixelAccessStaysInsideTheWorkRectangle) {
    CommonFunctionBuffers b;
    WholeRegionProbe probe;
    probe.body = [&](WholeRegionProbe& f) {
        EXPECT_EQ(f.pixIndex({70, 5}), f.originIndex);
        EXPECT_EQ(f.originIndex, int64_t{5} * 192 + 6);
        PixVec v;
        f.getPix({71, 6}, v, f.srcPlanes);
        ASSERT_EQ(v.size(), 3);
        EXPECT_EQ(v.get(0), 6071);
        EXPECT_EQ(v.get(2), 6073);
        f.getPix({69, 6}, v, f.srcPlanes);
        EXPECT_EQ(v.get(0) + v.get(1) + v.get(2), 0);
        EXPECT_EQ(f.getSingle({150, 60}, f.srcPlanes[0]), 60150);
        EXPECT_EQ(f.getSingle({151, 60}, f.srcPlanes[0]), 0);

        PixVec colour;
        colour.add(1);
        colour.add(2);
        colour.add(3);
        f.putPix({151, 60}, colour);  // just outside: nothing written, nothing marked
        f.putPix({150, 60}, colour);  // a corner: written, its tile marked
        f.putSingle({70, 4}, 9);
        f.putSingle({70, 5}, 9);
        // Without a driver's tile map, marking does nothing (and never fails).
        f.markPoint({70, 5}, true);
        EXPECT_FALSE(f.changedTile(0, 0));
    };
    b.run(probe);
    EXPECT_EQ(b.result[0][b.at(150, 60)], 1);
    EXPECT_EQ(b.result[2][b.at(150, 60)], 3);
    EXPECT_EQ(b.result[0][b.at(151, 60)], 7);
    EXPECT_EQ(b.resultOpacity[b.at(70, 5)], 9);
    EXPECT_EQ(b.resultOpacity[b.at(70, 4)], 7);
}

TEST(FilterCommonFunction, RowsAreClippedToTheWorkRectangle) {
    CommonFunctionBuffers b;
    WholeRegionProbe probe;
    probe.body = [&](WholeRegionProbe& f) {
        IntPoint p{60, 10};
        int32_t w = 200, skip = -1;
        ASSERT_TRUE(f.clipRun(p, w, skip));
        EXPECT_EQ(p.x, 70);
        EXPECT_EQ(w, 81);
        EXPECT_EQ(skip, 10);
        IntPoint above{70, 4};
        EXPECT_FALSE(f.clipRun(above, w, skip));

        std::vector<uint16_t> row(12, 5);
        f.readPlaneRow({66, 10}, 12, row.data(), f.srcPlanes[1]);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(row[size_t(i)], 0xFFFF) << i;
        for (int i = 4; i < 12; ++i) EXPECT_EQ(row[size_t(i)], 10000 + 66 + i + 1) << i;
        std::vector<uint16_t> untouched(12, 5);
        f.readPlaneRow({66, 2}, 12, untouched.data(), f.srcPlanes[1]);
        for (uint16_t v : untouched) EXPECT_EQ(v, 5);

        std::vector<uint16_t> r0(4, 5), r1(4, 5), r2(4, 5);
        uint16_t* rows[3] = {r0.data(), r1.data(), r2.data()};
        f.readChannelRows({148, 7}, 4, rows, f.srcPlanes);
        EXPECT_EQ(r0, (std::vector<uint16_t>{7148, 7149, 7150, 5}));
        EXPECT_EQ(r2, (std::vector<uint16_t>{7150, 7151, 7152, 5}));

        uint16_t q[4];
        f.read2x2({150, 60}, q, f.srcPlanes[0]);
        EXPECT_EQ(q[0], 60150);
        EXPECT_EQ(q[1] + q[2] + q[3], 0);
    };
    b.run(probe);
}

TEST(FilterCommonFunction, BilinearSamplesWeighOnTheScaleOf16384) {
    CommonFunctionBuffers b;
    // A transparent pixel at (101, 20), half opacity at (100, 21).
    b.opacity[b.at(101, 20)] = 0;
    b.opacity[b.at(100, 21)] = 0x8000;
    WholeRegionProbe probe;
    probe.body = [&](WholeRegionProbe& f) {
        f.sampleWidth = 151;
        f.sampleHeight = 61;
        PixVec v;
        v.append(3, 0);
        // Between four opaque pixels: a quarter of the way right and half-way down.
        EXPECT_EQ(f.getPixBilinear(80.25f, 10.5f, v), 0xFFFF);
        // 10080 + 0.25 + 500 on the 16384 scale: weights 6144, 2048, 6144, 2048.
        const int64_t want =
            (int64_t{10080} * 6144 + 10081 * 2048 + 11080 * 6144 + 11081 * 2048) >> 14;
        EXPECT_EQ(v.get(0), want);
        // The last column and beyond use that column for both neighbours; negatives clamp to 0.
        f.getPixBilinear(500.0f, 10.0f, v);
        EXPECT_EQ(v.get(0), 10150);
        EXPECT_EQ(f.getPixBilinear(-5.0f, -1.0f, v), 0);  // (0, 0) is outside the rectangle
        EXPECT_EQ(v.get(0), 10150);                       // untouched
        // A transparent neighbour: the opacity is the weighted opacity.
        const uint16_t alpha = f.getPixBilinear(100.5f, 20.5f, v);
        const int64_t weights = 4096;
        EXPECT_EQ(alpha, (0xFFFF * weights + 0 + 0x8000 * weights + 0xFFFF * weights) >> 14);
    };
    b.run(probe);
}

TEST(FilterCommonFunction, OnlyMarkedTilesReachTheLayer) {
    JQ::installTreeServices();
    JQ::installStorageServices();
    constexpr int32_t kW = 150, kH = 80;
    auto root = std::make_unique<JQ::FBitmapRoot>(kW, kH);
    auto* layer = new JQ::FBitmapRGB(kW, kH, 0, 16, true);
    std::vector<uint16_t> rowR(kW, 100), rowG(kW, 200), rowB(kW, 300);
    uint16_t* planes[3] = {rowR.data(), rowG.data(), rowB.data()};
    for (int32_t y = 0; y < kH; ++y) layer->putRow({0, y}, kW, planes, false);
    root->appendChild(layer, false);

    WholeRegionProbe probe;
    probe.body = [](WholeRegionProbe& f) {
        EXPECT_EQ(f.workRect.left, 0);
        EXPECT_EQ(f.workRect.right, kW - 1);
        PixVec colour;
        colour.add(1);
        colour.add(2);
        colour.add(3);
        f.putPix({10, 10}, colour);
        // Written without a mark: its tile (2, 1) is not written back.
        f.dstPlanes[0][f.pixIndex({140, 70})] = 5;
        // A row written directly and marked as a rectangle is.
        for (int32_t x = 60; x < 70; ++x) f.dstPlanes[1][f.pixIndex({x, 70})] = 6;
        BoundRect run;
        run.set(60, 70, 69, 70, true);
        f.markRect(run, true);
    };
    JQ::Pinsel::Engine engine;
    engine.target = layer;
    engine.displayRoot = root.get();
    engine.documentRoot = root.get();
    probe.begin(nullptr, engine);
    probe.run(engine, {}, nullptr);
    probe.end(nullptr, engine);
    JQ::PixVec c;
    layer->getColor({10, 10}, c);
    EXPECT_EQ(c.get(0), 1);
    EXPECT_EQ(c.get(2), 3);
    layer->getColor({140, 70}, c);
    EXPECT_EQ(c.get(0), 100);
    layer->getColor({65, 70}, c);
    EXPECT_EQ(c.get(1), 6);
}

}  // namespace
