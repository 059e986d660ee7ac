/*
 * Checks the window wrappers in two groups. The geometry functions, dialogToPixels and
 * placeOnDesktopPoint, are fed tables of numbers and need no widget. The wrapper classes and
 * pumpMessages work on real QWidgets through handles, so those tests call testApp first. A wrapper
 * keeps its own copy of the rectangle, which must agree with the widget after a move and stay as
 * it was after a refused one.
 */
#include "imgcore/dialogs/w32_window.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QWidget>

#include "imgcore/core/platform_seams.h"
#include "qt_app.h"

// A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
// height, each rounded on its own.
TEST(W32Window, DialogToPixelsRoundsToTheNearestPixel) {
    struct Case {
        POINT base, du, want;
    } cases[] = {
        {{6, 12}, {4, 8}, {6, 12}},     // one base unit each way
        {{6, 12}, {10, 10}, {15, 15}},  // 6*10/4 = 15, 12*10/8 = 15
        {{7, 13}, {1, 1}, {2, 2}},      // 1.75 -> 2, 1.625 -> 2
        {{7, 13}, {2, 3}, {4, 5}},      // 3.5 -> 4 (half rounds up), 4.875 -> 5
        {{5, 11}, {1, 1}, {1, 1}},      // 1.25 -> 1, 1.375 -> 1
        {{6, 12}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const POINT got = dialogToPixels(c.base, c.du);
        EXPECT_EQ(got, c.want) << c.base.x << "," << c.base.y << " " << c.du.x << "," << c.du.y;
    }
}

// The window is 200 x 100. At x = -150 its right edge is at 50, still on screen, so it stays; at
// -201 the edge is at -1 and it is centred at (412, 334). On the right and at the bottom 32 pixels
// must remain, hence 1024 - 32 = 992 and 768 - 32 = 736.
TEST(W32Window, PlaceOnDesktopPoint) {
    const RECT desk{0, 0, 1024, 768};
    struct Case {
        RECT desktop;
        POINT wanted, want;
        const char* why;
    } cases[] = {
        {{0, 0, 640, 480}, {300, 200}, {0, 0}, "a 640 x 480 desktop gives its top-left"},
        {{10, 20, 650, 500}, {-500, -500}, {10, 20}, "small desktop, even far off"},
        {desk, {100, 100}, {100, 100}, "inside stays"},
        {desk, {1014, 100}, {992, 100}, "10 pixels from the right edge becomes 32"},
        {desk, {-150, 100}, {-150, 100}, "left part off screen is not clamped"},
        {desk, {100, -50}, {100, 0}, "above the top becomes the top"},
        {desk, {100, 760}, {100, 736}, "near the bottom becomes 32 above it"},
        {desk, {5000, 5000}, {(1024 - 200) / 2, (768 - 100) / 2}, "far outside is centred"},
        {desk, {-201, 100}, {(1024 - 200) / 2, (768 - 100) / 2}, "just off the left is centred"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeOnDesktopPoint(c.desktop, 200, 100, c.wanted), c.want) << c.why;
}

TEST(W32Window, ControlsAreFoundByTheirIds) {
    testApp();
    QWidget dialog;
    auto* a = new QWidget(&dialog);
    auto* b = new QWidget(&dialog);
    setControlId(a, 1066);
    setControlId(b, 1115);
    a->setGeometry(10, 20, 30, 40);
    W32Window win(handleOf(&dialog));
    EXPECT_EQ(win.getDlgItem(1066), handleOf(a));
    EXPECT_EQ(win.getDlgItem(1115), handleOf(b));
    EXPECT_EQ(win.getDlgItem(7), nullptr);
    // A null handle gives an empty rectangle instead of failing.
    EXPECT_EQ(W32Window(nullptr).rect, RECT{});
    W32DlgCtl ctl(W32Window::clientOf(handleOf(&dialog)), 1066);
    EXPECT_EQ(ctl.id, 1066);
    // Right and bottom are the edges just past the control: 10 + 30 = 40 and 20 + 40 = 60,
    // relative to the parent.
    EXPECT_EQ(ctl.rect, (RECT{10, 20, 40, 60}));
    EXPECT_EQ(W32DlgCtl(handleOf(a)).rect, (RECT{10, 20, 40, 60}));
    // Wrapped by handle alone, the control does not report its id 1066.
    EXPECT_EQ(W32DlgCtl(handleOf(a)).id, 0);
}

TEST(W32Window, MoveKeepsTheRectangleOnlyWhenItSucceeds) {
    testApp();
    QWidget parent;
    auto* child = new QWidget(&parent);
    W32Window win(handleOf(child));
    ASSERT_TRUE(win.move({5, 6, 55, 36}, false));
    EXPECT_EQ(child->geometry(), QRect(5, 6, 50, 30));
    // The right edge 0 lies left of 5, so the width would be -5 and the height -6. The last good
    // rectangle must survive in win.rect.
    EXPECT_FALSE(win.move({5, 6, 0, 0}, false));  // negative size refused
    EXPECT_EQ(win.rect, (RECT{5, 6, 55, 36}));
    W32Window none;
    EXPECT_FALSE(none.move({1, 1, 2, 2}, false));
    EXPECT_EQ(none.rect, RECT{});
    // Changes only the position; the 50 x 30 size comes from the rectangle kept by the earlier
    // move.
    ASSERT_TRUE(win.moveTo({7, 8}, false));
    EXPECT_EQ(child->geometry(), QRect(7, 8, 50, 30));
}

namespace {

// Counts user events and notes whether the watched window was enabled at that moment, a state that
// is gone again once pumpMessages returns.
class EventCounter : public QObject {
  public:
    bool event(QEvent* e) override {
        // Other event types keep their normal handling and are not counted.
        if (e->type() != QEvent::User) return QObject::event(e);
        ++seen;
        if (watched) enabledDuringDispatch = watched->isEnabled();
        return true;
    }
    int seen = 0;
    QWidget* watched = nullptr;
    bool enabledDuringDispatch = true;
};

}  // namespace

TEST(PumpMessages, IsBoundedAndDisablesTheWindowMeanwhile) {
    testApp();
    QWidget window;
    EventCounter counter;
    counter.watched = &window;
    // Qt owns a posted event and deletes it after delivery, so it must come from new.
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    pumpMessages(handleOf(&window), 1);  // n = 1 dispatches nothing
    EXPECT_EQ(counter.seen, 0);
    pumpMessages(handleOf(&window), 20);
    // The event left waiting by the first call is delivered now, so the bound postpones events and
    // does not drop them.
    EXPECT_EQ(counter.seen, 1);
    EXPECT_FALSE(counter.enabledDuringDispatch);
    EXPECT_TRUE(window.isEnabled());
    // A window the caller had disabled stays disabled.
    window.setEnabled(false);
    pumpMessages(handleOf(&window), 20);
    EXPECT_FALSE(window.isEnabled());
}
