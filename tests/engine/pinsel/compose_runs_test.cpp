/*
 * Runs the bitmap and filter compositors through the engine's runCompose on small documents, then
 * checks the pixels, the undo steps gathered in e.committed and what recording fakes saw. The
 * engine has to be aimed at a document before a run, and afterwards its target must be the layer
 * again, even if the run went over floats or a reduced copy. The feather function and the aid
 * factory are installed process-wide, so a test that sets one puts null back before its local
 * objects go. The number generator is checked on its own at the start.
 */
#include <gtest/gtest.h>

#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/compose_filter.h"
#include "engine/pinsel/engine_support.h"
#include "engine/pinsel/filter.h"
#include "engine/pinsel/pinsel_random.h"
#include "engine/storage/gradient/gradient_drawing.h"
#include "engine/tree/solid/fbitmap_grad.h"
#include "engine/tree/solid/fbitmap_simple_color.h"

using namespace pinseltest;

namespace {

// Seeded with 1, the generator gives the C library's familiar first values of rand().
TEST(EngineRandom, SeededSequenceMatchesTheClassicLcg) {
    // The four values hold only directly after seeding, since a draw moves the generator's state
    // on; another draw in between would shift the sequence.
    seedRandom(1);
    EXPECT_EQ(nextRandom(), 41);
    EXPECT_EQ(nextRandom(), 18467);
    EXPECT_EQ(nextRandom(), 6334);
    EXPECT_EQ(nextRandom(), 26500);
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = nextRandom();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}

// Paints every float; a float whose apply fails is skipped and the others still change.
TEST(ComposeRuns, EveryFloatIsPaintedAndAFailingOneSkipped) {
    Doc doc(64, 64);
    FBitmapRGB* floats[3];
    for (int i = 0; i < 3; ++i) {
        floats[i] = new FBitmapRGB(8, 8, 0, 16, true);
        // The fake compositor below reads the target's opacity plane without a null check, so the
        // floats need one.
        floats[i]->newOpeque(0xFFFF, 8);
        doc.layer->appendChild(floats[i], false);
        // The engine visits the floats in the order they enter the edit list, which is the order
        // seen is compared with.
        doc.root->addToEditList(floats[i], false);
    }
    struct Failing : ComposeBitmap {
        FBitmap* refuse = nullptr;
        std::vector<FBitmap*> seen;
        void apply(DocImageState* d, Engine& e, FBitmap* c, const BoundRect* clip, int32_t r,
                   int32_t a) override {
            // The target is recorded before the refusal, so the failing float still shows up in
            // seen.
            seen.push_back(e.target);
            EXPECT_EQ(e.target->opequePlane->editable, 0) << "opacity is locked during the apply";
            // Throwing before the base apply leaves this float's pixels black, which the check for
            // 0 on floats[1] relies on.
            if (e.target == refuse) throwError(errMemory);
            ComposeBitmap::apply(d, e, c, clip, r, a);
        }
    } compose;
    FBitmapSimpleColor white(FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
    compose.colorSource = &white;
    compose.refuse = floats[1];
    TestEngine e;
    doc.aim(e);
    auto cov = coverage(4, 4, 0xFFFF);
    e.runCompose(nullptr, &compose, cov.get());
    EXPECT_EQ(compose.seen, (std::vector<FBitmap*>{floats[0], floats[1], floats[2]}));
    // After the run the engine aims at the layer again and the opacity planes are unlocked,
    // although one apply threw.
    EXPECT_EQ(e.target, doc.layer);
    EXPECT_EQ(floats[0]->opequePlane->editable, 1);
    PixVec v;
    floats[2]->getColor({1, 1}, v);
    EXPECT_EQ(v.get(0), 0xFFFF);
    floats[1]->getColor({1, 1}, v);
    EXPECT_EQ(v.get(0), 0);
    ASSERT_EQ(e.committed.size(), 1u) << "all floats are one step";
    EXPECT_EQ(e.currentCompose, nullptr);
}

// Installs a feather function for one scope. The destructor also runs when an ASSERT returns
// early, so the global hook does not leak into later tests.
struct FeatherScope {
    explicit FeatherScope(FeatherMaskFn fn) { installFeatherMask(fn); }
    ~FeatherScope() { installFeatherMask(nullptr); }
};

// Feathering works on a copy r pixels larger; a failed softening draws nothing.
TEST(ComposeRuns, FeatheringEnlargesTheCoverageAndFailureDrawsNothing) {
    // The feather function below captures nothing, so it hands its findings out through static
    // variables, which need no capture.
    static IntPoint softAt;
    static IntPoint softSize;
    FeatherScope scope([](DocImageState*, FBitmap& b, int32_t r) {
        softAt = b.offset;
        softSize = {b.width, b.height};
        b.fill(PixVec(static_cast<uint16_t>(0xFFFF)), 0);  // "softened" to fill its square
        // Radius 13 is this fake's signal for failure; other radii succeed.
        return r != 13;
    });
    Doc doc(64, 64);
    TestEngine e;
    doc.aim(e);
    FBitmapSimpleColor white(FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
    ComposeBitmap c;
    c.colorSource = &white;
    c.featherRadius = 3;
    auto cov = coverage(4, 4, 0xFFFF, {10, 10});
    e.runCompose(nullptr, &c, cov.get());
    // A 4 x 4 coverage at (10, 10) with radius 3 starts at 10 - 3 = 7 and is 4 + 2 x 3 = 10 wide,
    // so it covers 7 to 16 and (6, 6) is the first pixel outside on the diagonal.
    EXPECT_EQ(softAt.x, 7);
    EXPECT_EQ(softSize.x, 10);
    PixVec v;
    doc.layer->getColor({7, 7}, v);
    EXPECT_EQ(v.get(0), 0xFFFF) << "the enlarged square is painted";
    doc.layer->getColor({6, 6}, v);
    EXPECT_EQ(v.get(0), 0x1000);
    c.featherRadius = 13;
    const std::vector<uint16_t> before = samples(*doc.layer);
    e.runCompose(nullptr, &c, cov.get());
    EXPECT_EQ(samples(*doc.layer), before);
    // The one step counted here comes from the earlier run with radius 3.
    EXPECT_EQ(e.committed.size(), 1u) << "the failed apply left no step";
}

// A filter that records its runs; it can refuse or fail.
struct LogFilter : Filter {
    std::vector<std::string> log;
    // Both switches act after the call is logged, so a refused begin and a failing run still leave
    // their word in the list.
    bool refuse = false, fail = false;
    bool begin(DocImageState*, Engine&) override {
        log.push_back("begin");
        return !refuse;
    }
    void end(DocImageState*, Engine&) override { log.push_back("end"); }
    void apply(Engine&, std::span<FBitmap* const> masks, const BoundRect*) override {
        log.push_back("run " + std::to_string(masks.size()));
        if (fail) throwError(errMemory);
    }
};

TEST(ComposeRuns, FilterRunsInsideTheCoverageAndSwallowsItsErrors) {
    Doc doc(32, 32);
    TestEngine e;
    doc.aim(e);
    LogFilter filter;
    ComposeFilter c;
    c.filter = &filter;
    auto cov = coverage(4, 4, 0xFFFF);
    e.runCompose(nullptr, &c, cov.get());
    filter.fail = true;
    e.runCompose(nullptr, &c, cov.get());
    filter.refuse = true;
    e.runCompose(nullptr, &c, cov.get());
    // The plain run and the failing run log the same three words, because end follows even when
    // apply throws. The refused run stops at begin and gets no end.
    EXPECT_EQ(filter.log, (std::vector<std::string>{"begin", "run 1", "end", "begin", "run 1",
                                                    "end", "begin"}));
    EXPECT_TRUE(e.committed.empty()) << "the fake filter changed no tile";
    EXPECT_TRUE(c.previewIsFinal(e));
    ComposeFilter empty;
    EXPECT_TRUE(empty.previewIsFinal(e));
    EXPECT_TRUE(Cmd(&empty).paintsPixels());
}

}  // namespace

namespace {

// A gradient source is first drawn as a white shape into a fresh floating plane; the preview's
// records are dropped and the gradient drag takes over with code 7.
TEST(ComposeRuns, GradientShapesArePreviewedAndHandedToTheGradientDrag) {
    std::vector<std::string> log;
    // Logs which kind of gradient drag is asked for and returns a logging aid. The log pointer
    // must be set before the factory is installed, as grad writes through it unchecked.
    struct GradFactory : AidFactory {
        std::vector<std::string>* log;
        Aid* grad(DocImageState*, Engine&, bool defaultCompose) override {
            log->push_back(defaultCompose ? "grad default" : "grad own");
            return new LogAid(log, "g");
        }
    } factory;
    factory.log = &log;
    installAidFactory(&factory);
    Doc doc(32, 32);
    TestEngine e;
    doc.aim(e);
    FBitmapGrad gradient;
    ComposeBitmap c;
    c.colorSource = &gradient;
    EXPECT_FALSE(c.previewIsFinal(e));
    const std::vector<uint16_t> before = samples(*doc.layer);
    auto cov = coverage(4, 4, 0xFFFF, {5, 6});
    e.runCompose(nullptr, &c, cov.get());
    // The factory is a local object, so it is uninstalled before the ASSERT below could return
    // early and leave the global pointer dangling.
    installAidFactory(nullptr);
    EXPECT_EQ(samples(*doc.layer), before) << "the layer itself is not painted";
    ASSERT_NE(doc.layer->floating, nullptr);
    // The shape starts at x = 5, so (5, 6) is full white and its left neighbour (4, 6) still
    // empty.
    EXPECT_EQ(doc.layer->floating->getPixel({5, 6}) >> 8, 0xFF);
    EXPECT_EQ(doc.layer->floating->getPixel({4, 6}), 0);
    EXPECT_TRUE(e.committed.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"grad own", "start g 7"}));
    EXPECT_EQ(e.pendingAid()->code, 7);
    // Without the live gradient no drag follows the shape, so the preview already equals the final
    // result.
    c.liveGradient = 0;
    EXPECT_TRUE(c.previewIsFinal(e));
}

}  // namespace

namespace {

// Outside the commit pass, gradient sources are measured against what the compositor painted
// (the previewed shape, or the layer itself); a live gradient must also have its direction
// dragged again. The gradient drag's own commit leaves them as they were.
TEST(ComposeRuns, GradientSourcesAreRefreshedAroundTheShapeGesture) {
    // Returns no aid, so no gradient drag starts and the checks see just what runCompose itself
    // did to the gradient.
    struct QuietFactory : AidFactory {
        Aid* grad(DocImageState*, Engine&, bool) override { return nullptr; }
    } factory;
    installAidFactory(&factory);
    struct Case {
        const char* what;
        uint8_t live, commit;
        uint8_t placedAfter;
        int32_t mapWidth;  // 0: no map
    };
    // A previewed shape clears placed and is measured at its own width of 6. A gradient painted at
    // once keeps placed and is measured over the 32-pixel layer. The commit pass leaves placed at
    // 1 and builds no map, hence width 0.
    const Case cases[] = {
        {"a previewed shape", 1, 0, 0, 6},
        {"a gradient painted at once", 0, 0, 1, 32},
        {"the gradient drag's own commit", 1, 1, 1, 0},
    };
    for (const Case& k : cases) {
        Doc doc(32, 32);
        TestEngine e;
        doc.aim(e);
        FBitmapGrad gradient;
        gradient.shape = FBitmapGrad::shapeEdgeDistance;
        // Starting from 1 makes a reset visible as 0.
        gradientDrawing(gradient).placed = 1;
        ComposeBitmap c;
        c.toneSource = &gradient;  // a tone source counts as much as a colour source
        FBitmapSimpleColor white(FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
        c.colorSource = &white;
        c.liveGradient = k.live;
        c.commitMode = k.commit;
        auto cov = coverage(6, 5, 0xFFFF, {5, 6});
        e.runCompose(nullptr, &c, cov.get());
        const EdgeDistanceMap& map = gradientDrawing(gradient).distance;
        EXPECT_EQ(gradientDrawing(gradient).placed, k.placedAfter) << k.what;
        EXPECT_EQ(map.width, k.mapWidth) << k.what;
        if (k.live && !k.commit) {
            // The 6 x 5 shape at (5, 6): its middle row lies two pixels from the top and bottom.
            EXPECT_EQ(map.height, 5);
            EXPECT_EQ(map.origin.x, 5);
            EXPECT_EQ(map.origin.y, 6);
            EXPECT_FLOAT_EQ(map.largest, 2.0f);
        }
    }
    // The loop uses EXPECT and no ASSERT, so a failed check cannot skip this line and leave the
    // local factory installed.
    installAidFactory(nullptr);
}

TEST(ComposeRuns, ACoarseFilterRunsOnAReducedFlattenedCopy) {
    Doc doc(40, 24);
    TestEngine e;
    doc.aim(e);
    struct SizeFilter : Filter {
        int32_t seenWidth = 0;
        void apply(Engine& engine, std::span<FBitmap* const>, const BoundRect*) override {
            // The filter finds the reduced copy as the engine's target, so that width shows the
            // reduction: 40 / 4 = 10. The run passes no coverage at all.
            seenWidth = engine.target->width;
        }
    } filter;
    filter.samplingFactor = 4;
    ComposeFilter c;
    c.filter = &filter;
    e.runCompose(nullptr, &c, nullptr);
    EXPECT_EQ(filter.seenWidth, 10);
    EXPECT_EQ(e.target, doc.layer);
}

}  // namespace
