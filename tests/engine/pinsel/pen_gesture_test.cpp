// The freehand pen: where dabs go (spacing, constraint, fade, airbrush, smoothing corners), the
// press protocol, the overlap passes, and a real stroke through the bitmap compositor: one undo
// step, and compositing the same rectangle twice equals once.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/pen/form_pen.h"
#include "engine/pinsel/pen/ui_pen.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "tests/engine/pinsel/capture_test_support.h"
#include "tests/engine/pinsel/engine_support.h"

namespace JQ::Pinsel {
namespace {

using capturetest::Log;
using capturetest::LoggedCompose;
using pinseltest::Doc;
using pinseltest::samples;
using pinseltest::TestEngine;

struct LoggedDab {
    TmpPoint p;
    int32_t pressure;
};

// The cone pen with every dab's position and level written down; spacing may be forced.
class DabLogPen : public FormPen {
  public:
    std::vector<LoggedDab> dabs;
    float forcedSpacing = 0;
    using FormPen::FormPen;
    FRectF dab(DocImageState* doc, Engine& engine, const TmpPoint& p, ValueGrid& out,
               IntPoint& origin, uint16_t& used, int32_t pressure, int32_t counter, float angle,
               int32_t kind) override {
        if (p.x != 0 || p.y != 0) dabs.push_back({p, pressure});  // (0, 0): the tip probe
        return FormPen::dab(doc, engine, p, out, origin, used, pressure, counter, angle, kind);
    }
    float spacing(int32_t pressure) override {
        return forcedSpacing > 0 ? forcedSpacing : FormPen::spacing(pressure);
    }
};

// An engine with one gray 16-bit layer and a compositor that only logs.
struct Bench {
    Doc doc{200, 120};
    TestEngine engine;
    Log log;
    LoggedCompose compose{log};
    DabLogPen form{4.0f};
    UIPen pen;
    int32_t now = 0;
    Bench() {
        doc.aim(engine);
        engine.currentCompose = &compose;
        engine.currentForm = &form;
        pen.clock = [this] { return now; };
        pen.block.smooth = 0;
    }
    void down(float x, float y, int32_t pressure = 65535) {
        pen.buttonDown(nullptr, engine, {x, y}, pressure, 0, -1);
    }
    void move(float x, float y, int32_t pressure = 65535) {
        pen.mouseMove(nullptr, engine, {x, y}, pressure, 0, -1);
    }
};

TEST(PenCorner, PointsPullTowardTheChord) {
    TmpPoint p;
    TmpPoint q;
    // Foot of (10, 10) on the chord y = 0 is (10, 0): v = (0, 10).
    ASSERT_TRUE(cornerPoints(p, q, {0, 0}, {10, 10}, {20, 0}));
    EXPECT_FLOAT_EQ(p.x, 5.0f);
    EXPECT_FLOAT_EQ(p.y, 7.5f);
    EXPECT_FLOAT_EQ(q.x, 15.0f);
    EXPECT_FLOAT_EQ(q.y, 7.5f);
    EXPECT_FALSE(cornerPoints(p, q, {3, 3}, {10, 10}, {3, 3}));
}

TEST(PenGesture, BlockHasTheNaturalLayout) {
    UIPen pen;
    int32_t size = 0;
    uint8_t* data = pen.getData(&size);
    ASSERT_EQ(size, 40);
    EXPECT_EQ(data + 16, reinterpret_cast<uint8_t*>(&pen.block.curveOffset));
    EXPECT_EQ(data + 36, reinterpret_cast<uint8_t*>(&pen.block.fadeLength));
    EXPECT_EQ(data[6], 1);  // interpolate on by default
}

TEST(PenGesture, RefusedPressClosesTheOpenedCompositor) {
    Bench b;
    capturetest::Logged<FormPen> refusing(b.log, 4.0f);
    refusing.accepts = false;
    b.engine.currentForm = &refusing;
    b.down(10, 10);
    EXPECT_FALSE(b.pen.pressed);
    EXPECT_EQ(b.log, (Log{"compose begin", "form begin", "compose end"}));

    // A form of another family: the compositor is closed as well.
    b.log.clear();
    capturetest::SquareAtClick square;
    b.engine.currentForm = &square;
    b.down(10, 10);
    EXPECT_EQ(b.log, (Log{"compose begin", "compose end"}));
}

TEST(PenGesture, ShortMovesLayNothingAndMeasureFromTheLastDab) {
    Bench b;  // radius 4, interval 25: spacing 2
    b.form.forcedSpacing = 8;
    b.down(10, 10);
    ASSERT_TRUE(b.pen.pressed);
    ASSERT_EQ(b.form.dabs.size(), 1u);  // the press dab
    b.move(14, 10);
    EXPECT_EQ(b.form.dabs.size(), 1u);
    b.move(19, 10);  // 9 from the last dab, not 5 from the previous pointer
    ASSERT_EQ(b.form.dabs.size(), 2u);
    EXPECT_FLOAT_EQ(b.form.dabs[1].p.x, 18.0f);
    EXPECT_FLOAT_EQ(b.pen.lastDab.x, 18.0f);
    b.pen.buttonUp(nullptr, b.engine, {19, 10}, 65535, 0, -1);
    EXPECT_FALSE(b.pen.pressed);
    EXPECT_FALSE(b.pen.strokePlane);
}

TEST(PenGesture, SpacingBelowHalfAPixelIsRaised) {
    Bench b;
    b.form.forcedSpacing = 0.3f;
    b.down(10, 10);
    b.move(10.4f, 10);  // below 0.5: nothing
    EXPECT_EQ(b.form.dabs.size(), 1u);
    b.move(10.6f, 10);
    EXPECT_EQ(b.form.dabs.size(), 3u);  // dabs at 10.3 and 10.6
}

TEST(PenGesture, HorizontalConstraintKeepsTheRow) {
    Bench b;
    b.pen.block.constraint = 1;
    b.down(10, 10);
    b.move(50, 40);
    ASSERT_GT(b.form.dabs.size(), 10u);
    for (const LoggedDab& d : b.form.dabs) EXPECT_FLOAT_EQ(d.p.y, 10.0f);
    EXPECT_FLOAT_EQ(b.form.dabs.back().p.x, 50.0f);
}

TEST(PenGesture, FadeRunsOutAfterLengthOverSpacingDabs) {
    Bench b;
    b.form.forcedSpacing = 5;
    b.pen.block.fade = 1;
    b.pen.block.fadeLength = 100;
    b.down(0, 50);
    b.move(150, 50);
    ASSERT_EQ(b.form.dabs.size(), 31u);
    // n = 100 / 5 = 20; the press dab is unfaded, move dab i has level p x trunc((n - i) x
    // 65535 / n) / 65536 + (that >> 15).
    for (int32_t i = 1; i <= 30; ++i) {
        int32_t want = 0;
        if (i <= 20) {
            const int64_t f = static_cast<int64_t>(20 - i) * 65535 / 20;
            const auto x = static_cast<int32_t>(65535 * f / 65536);
            want = x + (x >> 15);
        }
        EXPECT_EQ(b.form.dabs[static_cast<size_t>(i)].pressure, want) << i;
    }
    EXPECT_EQ(b.form.dabs[20].pressure, 0);  // the 21st dab of the stroke
}

TEST(PenGesture, AirbrushFiresAfterTheIntervalOnTheTimer) {
    Bench b;
    b.pen.block.air = 1;
    b.down(30, 30);
    b.now = 50;
    b.pen.timer(nullptr, b.engine);
    EXPECT_EQ(b.form.dabs.size(), 1u);
    b.now = 101;
    b.pen.timer(nullptr, b.engine);
    EXPECT_EQ(b.form.dabs.size(), 2u);
    b.now = 150;
    b.pen.timer(nullptr, b.engine);
    EXPECT_EQ(b.form.dabs.size(), 2u);  // 49 ms since the last dab
}

TEST(PenGesture, RibbonMoveWithoutLengthLaysNothingAndEnds) {
    Bench b;
    b.pen.block.ribbon = 1;
    b.pen.block.minimumStep = -1;  // every move qualifies, also one of length 0
    b.down(40, 40);
    b.move(40, 40);
    EXPECT_EQ(b.form.dabs.size(), 1u);
    b.move(80, 40);
    EXPECT_GT(b.form.dabs.size(), 5u);
    // The last dab lies past the end on the continued curve, by less than one spacing.
    EXPECT_GE(b.form.dabs.back().p.x, 79.0f);
}

TEST(PenGesture, SmoothingLaysTheFirstMoveStraightThenCurves) {
    Bench b;
    b.pen.block.smooth = 1;
    b.form.forcedSpacing = 1;
    b.down(0, 0);
    b.move(40, 0);
    for (const LoggedDab& d : b.form.dabs) EXPECT_FLOAT_EQ(d.p.y, 0.0f);
    const size_t straight = b.form.dabs.size();
    b.move(40, 40);
    ASSERT_GT(b.form.dabs.size(), straight);
    // Corner at (40, 0) after the run from (0, 0): the chord (0, 0)-(40, 40) has its foot at
    // (20, 20), so Q = ((40, 40) + (10, -10) + (40, 0)) / 2 = (45, 15) and the path swings out
    // to the right of the straight x = 40 before it comes back to (40, 40).
    float widest = 0;
    for (size_t i = straight; i < b.form.dabs.size(); ++i)
        widest = std::max(widest, b.form.dabs[i].p.x);
    EXPECT_GT(widest, 42.0f);
    EXPECT_LT(widest, 45.0f);
    EXPECT_NEAR(b.form.dabs.back().p.x, 40.0f, 1.0f);
    EXPECT_NEAR(b.form.dabs.back().p.y, 40.0f, 1.0f);
    EXPECT_FLOAT_EQ(b.pen.lastDab.y, b.form.dabs.back().p.y);
}

TEST(PenOverlap, CoverageAddsUpAndIsPaintedInPasses) {
    Bench b;
    b.pen.block.overlap = 1;
    b.form.forcedSpacing = 1;
    b.form.tipPlane = std::make_unique<FBitmap16Bit>(3, 3, 1);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x) b.form.tipPlane->setPixel({x, y}, 0xFFFF, false);
    b.form.rebuildTips(false);
    std::vector<uint16_t> seen;
    struct Seeing : LoggedCompose {
        std::vector<uint16_t>* seen;
        Seeing(Log& l, std::vector<uint16_t>* s) : LoggedCompose(l), seen(s) {}
        void apply(DocImageState*, Engine&, FBitmap* coverage, const BoundRect*, int32_t,
                   int32_t) override {
            seen->push_back(coverage->getPixel({17 - coverage->offset.x, 17 - coverage->offset.y}));
        }
    } compose(b.log, &seen);
    b.engine.currentCompose = &compose;
    // The 3 x 3 tip keeps the form's radius 4: a dab at x covers x - 4 .. x - 2.
    b.down(20, 20);
    EXPECT_EQ(b.pen.strokePlane->getPixel({17, 17}), 254);
    seen.clear();
    b.move(21, 20);
    EXPECT_EQ(b.pen.strokePlane->getPixel({17, 17}), 508);
    EXPECT_EQ(seen, (std::vector<uint16_t>{65535, 253 * 257}));
}

// A stroke through the bitmap compositor on a real layer.
struct Painting {
    Doc doc{160, 100, FColor16(0x1000, 0x2000, 0x3000, 0xFFFF)};
    TestEngine engine;
    FBitmapSimpleColor red{FColor16(0xFFFF, 0, 0, 0xFFFF)};
    ComposeBitmap compose;
    FormPen form{6.0f};
    UIPen pen;
    Painting() {
        doc.aim(engine);
        compose.colorSource = &red;
        engine.currentCompose = &compose;
        engine.currentForm = &form;
        pen.block.smooth = 0;
    }
};

TEST(PenStroke, CompositingTwiceEqualsOnceAndUndoRestoresTheBytes) {
    Painting s;
    const std::vector<uint16_t> before = samples(*s.doc.layer);
    s.pen.buttonDown(nullptr, s.engine, {20, 30}, 65535, 0, -1);
    s.pen.mouseMove(nullptr, s.engine, {90, 50}, 65535, 0, -1);
    const std::vector<uint16_t> once = samples(*s.doc.layer);
    EXPECT_NE(once, before);
    BoundRect whole;
    whole.set(0, 0, 159, 99, false);
    s.pen.applyStroke(nullptr, s.engine, &whole, true);
    EXPECT_EQ(samples(*s.doc.layer), once);
    s.pen.buttonUp(nullptr, s.engine, {90, 50}, 65535, 0, -1);

    PixVec centre;
    s.doc.layer->getColor({55, 40}, centre);
    // The cone never reaches 65535 at a pixel centre; overlapping dabs bring it near.
    EXPECT_GT(centre.get(0), 60000);
    EXPECT_LT(centre.get(1), 0x0400);
    PixVec far;
    s.doc.layer->getColor({150, 5}, far);
    EXPECT_EQ(far.get(0), 0x1000);

    ASSERT_EQ(s.engine.committed.size(), 1u);
    const std::vector<uint16_t> after = samples(*s.doc.layer);
    s.engine.committed[0]->apply(true);
    EXPECT_EQ(samples(*s.doc.layer), before);
    s.engine.committed[0]->apply(true);
    EXPECT_EQ(samples(*s.doc.layer), after);
}

}  // namespace
}  // namespace JQ::Pinsel
