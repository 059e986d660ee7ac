/*
 * Sends a menu button synthetic mouse events, moves its timer with a hand-advanced clock, and
 * compares its picture with reference images built from system colours. A hover sets hot and
 * starts the timer, a press accepted during the hover turns hot into pressed, and the release
 * clears pressed and clicks. Every press therefore needs its own hover first. The focus restorer
 * belongs to the class and not to one button, so the test that replaces it installs
 * restoreMainFocus at its end.
 */
#include "ui/controls/menu_button.h"
#include "ui/frame/restore_main_focus.h"

#include "owner_drawn_button_test_support.h"
#include "platform/controls/control_clock.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

namespace odt = owner_drawn_test;

// A frame window holding a 40 x 20 menu button at (10, 10).
struct MenuButtonFrame {
    MenuButtonFrame() {
        frame.resize(100, 60);
        button.setGeometry(10, 10, 40, 20);
    }
    // Moves the real cursor as well as sending the event: the event makes the button hot, while
    // the later timer ticks look at where the cursor is.
    void hover(int x = 20, int y = 10) {
        QCursor::setPos(button.mapToGlobal(QPoint(x, y)));
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), button.mapToGlobal(QPointF(x, y)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &move);
    }
    // Members are destroyed in reverse order, so the button goes before the frame, which would
    // otherwise delete it as a child, and before the clock.
    platform::ManualControlClock clock;
    QWidget frame;
    CMenuButton button{&frame};
};

TEST(MenuButton, PressCountsOnlyAfterAHover) {
    MenuButtonFrame f;
    QSignalSpy clicks(&f.button, &QAbstractButton::clicked);
    QTest::mouseClick(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(f.button.pressed, 0);

    f.hover();
    EXPECT_EQ(f.button.hot, 1);
    EXPECT_TRUE(f.button.hoverTimerActive());
    QTest::mousePress(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    // The press uses up the hover: hot drops and its timer stops, so another click needs another
    // hover.
    EXPECT_EQ(f.button.pressed, 1);
    EXPECT_EQ(f.button.hot, 0);
    EXPECT_FALSE(f.button.hoverTimerActive());
    EXPECT_TRUE(f.button.isDown());
    QTest::mouseRelease(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(f.button.pressed, 0);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(MenuButton, HoverEdgeStaysWhileTheCursorIsOverAndGoesWhenItLeaves) {
    MenuButtonFrame f;
    const QImage flat = odt::grabbed(f.button);
    f.hover();
    // Starting from the resting picture also proves that hovering changes nothing but the
    // one-pixel edge.
    QImage raised = flat;
    odt::edge(raised, 0, 0, 39, 19, odt::sys(platform::COLOR_BTNHIGHLIGHT),
              odt::sys(platform::COLOR_BTNSHADOW));
    EXPECT_EQ(odt::grabbed(f.button), raised);

    f.clock.advance(300);  // the cursor is still over the button
    EXPECT_EQ(f.button.hot, 1);
    // x = 60 is past the 40-pixel width. No leave event is sent, so the timer has to notice. The
    // 300 ms above used up three whole ticks, so the next one comes after 99 + 1 ms.
    QCursor::setPos(f.button.mapToGlobal(QPoint(60, 10)));
    f.clock.advance(99);
    EXPECT_EQ(f.button.hot, 1) << "noticed at the next 100 ms tick";
    f.clock.advance(1);
    EXPECT_EQ(f.button.hot, 0);
    EXPECT_FALSE(f.button.hoverTimerActive());
    EXPECT_EQ(odt::grabbed(f.button), flat);
}

TEST(MenuButton, PressedFaceIsSunkenWithTheTextOnePixelFurtherIn) {
    MenuButtonFrame f;
    f.button.setText(QStringLiteral("ABC"));
    const QImage up = odt::grabbed(f.button);
    const QColor face = odt::sys(platform::COLOR_BTNFACE);
    // Without ink the shifted comparison below would pass on two blank faces.
    bool inked = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) inked = inked || QColor(up.pixel(x, y)) != face;
    ASSERT_TRUE(inked) << "the text is drawn";
    for (int i = 0; i < 40; ++i) EXPECT_EQ(QColor(up.pixel(i, 0)), face) << "no edge at rest";

    f.button.setDown(true);
    const QImage down = odt::grabbed(f.button);
    // Inside the edge the picture is the resting one moved one pixel right and down.
    for (int y = 0; y + 1 < 19; ++y)
        for (int x = 0; x + 1 < 39; ++x)
            ASSERT_EQ(down.pixel(x + 1, y + 1), up.pixel(x, y)) << x << "," << y;
    // Only the outermost rows and columns are compared, and the edge covers them all, so the black
    // filling never matters.
    QImage edgeOnly(40, 20, QImage::Format_RGB32);
    edgeOnly.fill(Qt::black);
    odt::edge(edgeOnly, 0, 0, 39, 19, odt::sys(platform::COLOR_BTNSHADOW),
              odt::sys(platform::COLOR_BTNHIGHLIGHT));
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(down.pixel(i, 0), edgeOnly.pixel(i, 0));
        EXPECT_EQ(down.pixel(i, 19), edgeOnly.pixel(i, 19));
    }
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(down.pixel(0, i), edgeOnly.pixel(0, i));
        EXPECT_EQ(down.pixel(39, i), edgeOnly.pixel(39, i));
    }
}

TEST(MenuButton, ReleaseHandsTheFocusBackWhenTheFrameHoldsIt) {
    int restored = 0;
    CMenuButton::setMainFocusRestorer([&] { ++restored; });
    MenuButtonFrame f;
    // Tab focus only: a click on the button must not move the focus to the frame by itself.
    f.frame.setFocusPolicy(Qt::TabFocus);
    f.frame.show();
    // The focus widget is only reported for the active window, so the frame is shown and activated
    // before it takes the focus.
    QApplication::setActiveWindow(&f.frame);
    f.frame.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &f.frame);
    f.hover();
    QTest::mouseClick(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(restored, 1);

    QWidget other(&f.frame);
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &other);
    f.hover();
    QTest::mouseClick(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(restored, 1) << "focus elsewhere stays where it is";
    CMenuButton::setMainFocusRestorer(&restoreMainFocus);
}

}  // namespace
