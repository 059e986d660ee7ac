// The flood forms: seed modes, the click fill with its range extension, and the lasso fill.

#include <gtest/gtest.h>

#include <memory>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/pinsel/fill/form_flood.h"
#include "tests/engine/pinsel/engine_support.h"

namespace {

using namespace pinseltest;

const FColor16 kWhite{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
const FColor16 kInk{0x1000, 0x1000, 0x1000, 0xFFFF};

// A white RGB layer of 100 x 60 with a black frame around (10..49, 10..49) and a black wall at
// x = 70: three white areas (inside the frame, between frame and wall, right of the wall).
struct FloodDoc {
    Doc doc{100, 60, kWhite};
    TestEngine engine;
    FloodDoc() {
        doc.aim(engine);
        for (int32_t i = 10; i < 50; ++i) {
            ink(i, 10);
            ink(i, 49);
            ink(10, i);
            ink(49, i);
        }
        for (int32_t y = 0; y < 60; ++y) ink(70, y);
    }
    void ink(int32_t x, int32_t y) { doc.layer->setColor({x, y}, PixVec(kInk), false); }
};

int32_t fullCount(FBitmap& b) {
    int32_t n = 0;
    for (int32_t y = 0; y < b.height; ++y)
        for (int32_t x = 0; x < b.width; ++x) n += b.getPixel({x, y}) == 0xFFFF;
    return n;
}

TEST(FillForm, SeedModesDecideWhetherToFill) {
    FloodDoc f;
    // A transparent hole in an opacity plane at (30, 30).
    f.doc.layer->newOpeque(0xFFFF, 16);
    f.doc.layer->opequePlane->setPixel({30, 30}, 0, false);
    struct Case {
        int32_t mode;
        TmpPoint at;
        bool fills;
    } cases[] = {
        {FormFlood::seedAlways, {20, 20}, true},
        {FormFlood::seedPaperWhite, {20, 20}, true},
        {FormFlood::seedPaperWhite, {10.5f, 20}, false},  // ink is not paper
        {FormFlood::seedTransparent, {20, 20}, false},    // opaque white
        {FormFlood::seedTransparent, {30, 30}, true},
        {FormFlood::seedTransparentOrWhite, {20, 20}, true},
        {FormFlood::seedTransparentOrWhite, {10, 20}, false},
        {FormFlood::seedAlways, {-0.5f, 20}, false},  // outside the layer
        {FormFlood::seedAlways, {100, 20}, false},
    };
    for (const Case& c : cases) {
        FormFlood form;
        form.seedMode = c.mode;
        std::unique_ptr<FBitmap> out;
        form.coverageAt(nullptr, f.engine, c.at, out);
        EXPECT_EQ(out != nullptr, c.fills) << "mode " << c.mode << " at " << c.at.x;
    }
}

TEST(FillForm, ClickFillsTheAreaAndExtensionGrowsIt) {
    FloodDoc f;
    FormFlood form;
    form.edgeWidth = 0;
    std::unique_ptr<FBitmap> out;
    form.coverageAt(nullptr, f.engine, {20.7f, 20.2f}, out);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width, 100);
    EXPECT_EQ(fullCount(*out), 38 * 38);  // the inside of the frame
    form.rangeExtension = 1;
    form.coverageAt(nullptr, f.engine, {20, 20}, out);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->getPixel({10, 20}), 0xFFFF);  // the frame is reached by one step
    EXPECT_EQ(out->getPixel({9, 20}), 0);
}

TEST(FillForm, LassoFillsFromEveryPointOfThePath) {
    FloodDoc f;
    FormFlood form;
    form.edgeWidth = 0;
    std::unique_ptr<FBitmap> out;
    form.coverage(nullptr, f.engine, out);
    EXPECT_FALSE(out);  // no vertex
    // From inside the frame across it to the outer area; the wall's right side is not reached.
    form.vertices.add(TmpPoint{20, 20});
    form.vertices.add(TmpPoint{60, 20});
    form.vertices.add(TmpPoint{60, 25});
    form.coverage(nullptr, f.engine, out);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->getPixel({20, 20}), 0xFFFF);
    EXPECT_EQ(out->getPixel({5, 5}), 0xFFFF);
    EXPECT_EQ(out->getPixel({10, 20}), 0xFFFF);  // the frame, crossed by the path
    EXPECT_EQ(out->getPixel({80, 20}), 0);
}

TEST(FillForm, LassoClipKeepsOnlyTheInsideOfTheLasso) {
    FloodDoc f;
    FormFloodLassoClip form;
    form.edgeWidth = 0;
    for (const TmpPoint p :
         {TmpPoint{20, 20}, TmpPoint{60, 20}, TmpPoint{60, 40}, TmpPoint{20, 40}})
        form.vertices.add(p);
    form.vertices.closed = 1;
    std::unique_ptr<FBitmap> out;
    form.coverage(nullptr, f.engine, out);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->offset.x, 20);
    EXPECT_EQ(out->offset.y, 20);
    auto at = [&](int32_t x, int32_t y) { return out->getPixel({x - 20, y - 20}); };
    EXPECT_EQ(at(30, 30), 0xFFFF);
    EXPECT_EQ(at(55, 30), 0xFFFF);  // white outside the frame, reached from the lasso's path
    EXPECT_EQ(at(49, 30), 0);       // the frame's ink is not the first vertex's colour
}

// Throws the chosen error from the lasso fill's progress steps.
struct StepFailEngine : TestEngine {
    int32_t code = 0;
    void step(int32_t n) override {
        if (code) throwError(code);
        TestEngine::step(n);
    }
};

TEST(FillForm, LassoSwallowsOnlyACancel) {
    FloodDoc f;
    StepFailEngine engine;
    f.doc.aim(engine);
    FormFlood form;
    form.vertices.add(TmpPoint{20, 20});
    form.vertices.add(TmpPoint{60, 20});
    std::unique_ptr<FBitmap> out;
    engine.code = errCancelled;
    form.coverage(nullptr, engine, out);
    EXPECT_FALSE(out);
    engine.code = errMemory;
    try {
        form.coverage(nullptr, engine, out);
        ADD_FAILURE() << "the memory error was swallowed";
    } catch (Err e) {
        EXPECT_EQ(e, errMemory);
    }
}

}  // namespace
