// The circular arc tool in the running program, driven with the mouse on the view as a user
// draws: a click fixes the start, a press fixes the end and its drag bends the chord, the
// release draws the arc (or, chaining, starts the next arc); a double click ends a chain and
// draws it as one step; a right click takes the chain's last arc back, and the only one
// abandons the chain. What is drawn is checked against the circles the clicks define.
#include <cmath>
#include <numbers>

#include "tests/ui/app/sweep_pinsel_support.h"
#include "tests/ui/app/view_mouse.h"

namespace {

using namespace sweeppinsel;

constexpr int32_t kToolArc = 2593;

// The picture's white band above the red bar: 0 <= y < 50, clear of the black square at x < 30.
// Semicircles of radius 10 on the row y = 30, each bulging up or down.
struct Semicircle {
    int32_t cx, cy;
    bool up;  // the half above the row
};

class ArcChainTest : public SweepPinselTest {
  protected:
    void TearDown() override {
        if (JQ::DataCmdParaBase* arc = getCommandPanel().recordOf(kToolArc)) arc->setOperation(0);
        viewtest::setBrushDiameter(getCommandPanel(), 0);
        SweepPinselTest::TearDown();
    }

    CZudDoc* startWithArc(bool chain) {
        CZudDoc* doc = start();
        if (!doc) return nullptr;
        getCommandPanel().selectTool(kToolArc);
        EXPECT_EQ(viewtest::currentToolId(), kToolArc);
        getCommandPanel().recordOf(kToolArc)->setOperation(chain ? 1 : 0);
        // the test's program folder has no factory presets: a brush of its own
        viewtest::setBrushDiameter(getCommandPanel(), 4);
        return doc;
    }

    void button(QEvent::Type type, Qt::MouseButton which, int32_t x, int32_t y) {
        appuitest::sendDocumentMouse(*view, type, x, y, which);
    }

    void click(int32_t x, int32_t y) {
        mouse(QEvent::MouseButtonPress, x, y);
        mouse(QEvent::MouseButtonRelease, x, y);
        mouse(QEvent::MouseMove, x + 3, y);
    }

    // The press that fixes the arc's end, dragged to the bulge and released there.
    void bend(int32_t ex, int32_t ey, int32_t bx, int32_t by) {
        mouse(QEvent::MouseMove, ex, ey);
        mouse(QEvent::MouseButtonPress, ex, ey);
        mouse(QEvent::MouseMove, (ex + bx) / 2, (ey + by) / 2);
        mouse(QEvent::MouseMove, bx, by);
        mouse(QEvent::MouseButtonRelease, bx, by);
    }

    void rightClick(int32_t x, int32_t y) {
        button(QEvent::MouseButtonPress, Qt::RightButton, x, y);
        button(QEvent::MouseButtonRelease, Qt::RightButton, x, y);
    }

    void doubleClick(int32_t x, int32_t y) {
        mouse(QEvent::MouseMove, x, y);
        mouse(QEvent::MouseButtonPress, x, y);
        mouse(QEvent::MouseButtonRelease, x, y);
        mouse(QEvent::MouseButtonDblClick, x, y);
        mouse(QEvent::MouseButtonRelease, x, y);
    }

    // Counts the points of the semicircle (every 10 degrees, away from its ends) that the stroke
    // covers, and the points of the other half, away from the next arc's stroke, that it does
    // not leave white.
    struct Coverage {
        int onArc = 0, offArcPainted = 0;
    };
    Coverage coverage(const Seen& s, const Semicircle& c) const {
        Coverage out;
        for (int deg = 20; deg <= 160; deg += 10) {
            const double a = deg * std::numbers::pi / 180;
            const auto x = int32_t(std::lround(c.cx + 10 * std::cos(a)));
            const int32_t below = int32_t(std::lround(c.cy + 10 * std::sin(a)));
            const int32_t above = 2 * c.cy - below;
            const auto red = [&](int32_t y) {
                return s.colour[(size_t(y) * kPinselWidth + x) * 3];
            };
            if (red(c.up ? above : below) < 0xC000) ++out.onArc;
            if (deg >= 40 && deg <= 140 && red(c.up ? below : above) != 0xFFFF) ++out.offArcPainted;
        }
        return out;
    }

    static constexpr int kArcPoints = 15;
};

TEST_F(ArcChainTest, ASingleArcIsDrawnAtTheReleaseThroughTheClicksCircle) {
    CZudDoc* doc = startWithArc(false);
    ASSERT_NE(doc, nullptr);
    JQ::FBitmapRoot& root = *doc->state.root;
    const Seen was = seen(root);
    click(40, 30);
    // the bulge's height, not its place along the chord, sets the circle: the top is at
    // (50, 20) although the bulge is dragged to (44, 20)
    bend(60, 30, 44, 20);
    app->runIdleNow();
    const Seen done = seen(root);
    const Coverage arc = coverage(done, {50, 30, true});
    EXPECT_EQ(arc.onArc, kArcPoints);
    EXPECT_EQ(arc.offArcPainted, 0);
    EXPECT_TRUE(doc->IsModified());
    // a double click after it finds no chain: nothing more is drawn
    doubleClick(80, 10);
    app->runIdleNow();
    EXPECT_TRUE(seen(root) == done);
    ASSERT_TRUE(route(kUndo));
    EXPECT_TRUE(seen(root) == was) << "one Undo takes the arc back";
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ArcChainTest, AChainEndedByADoubleClickIsOneStepWithoutTheDoubleClicksOwnArc) {
    CZudDoc* doc = startWithArc(true);
    ASSERT_NE(doc, nullptr);
    JQ::FBitmapRoot& root = *doc->state.root;
    const Seen was = seen(root);
    click(40, 30);
    bend(60, 30, 50, 20);
    bend(80, 30, 70, 40);
    app->runIdleNow();
    EXPECT_TRUE(seen(root) == was) << "a chain is drawn when it ends";
    doubleClick(90, 10);
    app->runIdleNow();
    const Seen done = seen(root);
    for (const Semicircle& c : {Semicircle{50, 30, true}, Semicircle{70, 30, false}}) {
        SCOPED_TRACE(testing::Message() << "arc about " << c.cx);
        const Coverage arc = coverage(done, c);
        EXPECT_EQ(arc.onArc, kArcPoints);
        EXPECT_EQ(arc.offArcPainted, 0);
    }
    // nothing along the chord from the last end (80, 30) to the double click (90, 10)
    EXPECT_EQ(done.colour[(size_t(20) * kPinselWidth + 85) * 3], 0xFFFF);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(route(kUndo));
    EXPECT_TRUE(seen(root) == was) << "the whole chain is one step";
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(route(kRedo));
    EXPECT_TRUE(seen(root) == done);
}

TEST_F(ArcChainTest, ARightClickTakesTheChainsLastArcBackAndTheOnlyOneAbandonsIt) {
    CZudDoc* doc = startWithArc(true);
    ASSERT_NE(doc, nullptr);
    JQ::FBitmapRoot& root = *doc->state.root;
    const Seen was = seen(root);
    click(40, 30);
    bend(60, 30, 50, 20);
    bend(80, 30, 70, 40);
    rightClick(85, 12);
    EXPECT_EQ(viewtest::currentToolId(), kToolArc) << "the right button borrows no tool";
    // the chain goes on from the first arc's end: a new second arc bulging up
    bend(80, 30, 70, 20);
    doubleClick(90, 10);
    app->runIdleNow();
    const Seen done = seen(root);
    EXPECT_EQ(coverage(done, {50, 30, true}).onArc, kArcPoints);
    const Coverage second = coverage(done, {70, 30, true});
    EXPECT_EQ(second.onArc, kArcPoints);
    EXPECT_EQ(second.offArcPainted, 0) << "the arc taken back is not drawn";
    ASSERT_TRUE(route(kUndo));
    ASSERT_TRUE(seen(root) == was);

    // A chain of one arc: the right click ends it and nothing is drawn.
    click(40, 30);
    bend(60, 30, 50, 20);
    rightClick(70, 12);
    app->runIdleNow();
    EXPECT_TRUE(seen(root) == was);
    EXPECT_FALSE(doc->IsModified());
    // the next chain starts afresh at its own click
    click(40, 30);
    bend(60, 30, 50, 40);
    doubleClick(90, 10);
    app->runIdleNow();
    const Coverage fresh = coverage(seen(root), {50, 30, false});
    EXPECT_EQ(fresh.onArc, kArcPoints);
    EXPECT_EQ(fresh.offArcPainted, 0);
}

// The same right click in the filled polygon's click mode takes its last corner back.
TEST_F(ArcChainTest, ARightClickTakesThePolygonsLastCornerBack) {
    CZudDoc* doc = start();
    ASSERT_NE(doc, nullptr);
    JQ::FBitmapRoot& root = *doc->state.root;
    getCommandPanel().selectTool(2599);
    ASSERT_EQ(viewtest::currentToolId(), 2599);
    for (const QPoint& p : {QPoint(40, 5), QPoint(90, 5), QPoint(90, 45)}) {
        mouse(QEvent::MouseButtonPress, p.x(), p.y());
        mouse(QEvent::MouseButtonRelease, p.x(), p.y());
    }
    rightClick(90, 45);
    EXPECT_EQ(viewtest::currentToolId(), 2599) << "the right button borrows no tool";
    doubleClick(40, 45);
    app->runIdleNow();
    const Seen done = seen(root);
    const auto red = [&](int32_t x, int32_t y) {
        return done.colour[(size_t(y) * kPinselWidth + x) * 3];
    };
    EXPECT_EQ(red(45, 10), 0) << "inside the triangle (40, 5), (90, 5), (40, 45)";
    EXPECT_EQ(red(85, 40), 0xFFFF) << "the corner (90, 45) taken back";
}

}  // namespace
