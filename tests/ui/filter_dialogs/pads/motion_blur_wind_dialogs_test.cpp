// The motion-blur and wind dialogs: the pad's pointer to direction through real mouse events,
// the preview that waits for the release and 250 ms, reset, and the pad's picture.
#include <gtest/gtest.h>

#include "platform/controls/control_clock.h"
#include "platform/controls/system_colors.h"
#include "tests/ui/filter_dialogs/opened_dialog.h"
#include "ui/filter_dialogs/pads/motion_blur_wind_dialogs.h"
#include "ui/filter_dialogs/pads/pointer_angle.h"

using namespace filterdialogtest;

namespace {

using Log = std::vector<std::string>;

// Clicks and drags on the round pads of the motion-blur and wind dialogs, which turn the pointer's
// position around the centre into a direction in field 2: whole degrees for the one, a quarter
// from 0 to 3 for the other. Both count clockwise from the left, so above is 90 or 1. Changes
// reach the command as a preview only after a 250 ms wait, which tests step through with a
// hand-driven clock. The click helper is a template because it serves both dialogs, and its
// offsets are pixels from the pad's centre with y downward.
template <class Dialog>
void clickPad(Dialog& dialog, QPoint offset) {
    const QPoint at = padCentre(dialog.padFrameRect()) + offset;
    sliderMouse(dialog, QEvent::MouseButtonPress, at);
    sliderMouse(dialog, QEvent::MouseButtonRelease, at);
}

TEST(FilterMotionBlurDialog, PadClicksSetWholeDegrees) {
    platform::ManualControlClock clock;
    OpenedFilterDialog<FilterMotionBlurDlg> open;
    EXPECT_EQ(open.dialog.windowTitle(), "ﾓｰｼｮﾝﾌﾞﾗｰ");
    struct Case {
        QPoint offset;
        int32_t want;
        const char* why;
    };
    // atan2(cy - py, cx - px) in degrees, halves up, 360 as 0.
    const Case cases[] = {
        {{-30, 0}, 0, "left"},
        {{0, -30}, 90, "above"},
        {{30, 0}, 180, "right"},
        {{0, 30}, 270, "below"},
        {{-40, 1}, 359, "just below the left: 358.57"},
        {{-30, -30}, 45, "up-left: 44.99999 rounds to 45"},
        {{0, 0}, 0, "the centre: atan2(0, 0)"},
    };
    for (const Case& k : cases) {
        // The dialog works on this same record, so a value that no case expects is planted first;
        // a click that wrote nothing would leave 77 and fail, even where 0 is wanted.
        open.record[2] = 77;
        clickPad(open.dialog, k.offset);
        EXPECT_EQ(open.record[2], k.want) << k.why;
    }
    // A press outside the pad's rectangle takes no hold.
    open.record[2] = 77;
    // A whole pad height above the centre is outside the rectangle; had the press been taken, the
    // result would be 90.
    clickPad(open.dialog, {0, -open.dialog.padFrameRect().height()});
    EXPECT_EQ(open.record[2], 77);
}

TEST(FilterWindDialog, PadClicksSetFourDirections) {
    OpenedFilterDialog<FilterWindDlg> open;
    EXPECT_EQ(open.dialog.windowTitle(), "風");
    struct Case {
        QPoint offset;
        int32_t want;
        const char* why;
    };
    // The angle is divided into quarters and rounded to the nearest. Up-left at (-30, -31) is
    // about 45.9 degrees, or 0.51 of a quarter, and becomes 1. Left and below at (-30, 10) is
    // about 341.6 degrees, or 3.8, which rounds to 4 and wraps to 0.
    const Case cases[] = {
        {{-30, -2}, 0, "left and slightly above"},
        {{-30, -30}, 0, "dx = dy up-left: just below 45 degrees with pi as a single"},
        {{-30, -31}, 1, "slightly more upward"},
        {{0, -30}, 1, "above"},
        {{30, 0}, 2, "right"},
        {{0, 30}, 3, "below"},
        {{-30, 10}, 0, "left and below: 4 becomes 0"},
    };
    for (const Case& k : cases) {
        clickPad(open.dialog, k.offset);
        EXPECT_EQ(open.record[2], k.want) << k.why;
    }
}

TEST(FilterMotionBlurDialog, ADragPreviewsOnce250MsAfterTheRelease) {
    platform::ManualControlClock clock;
    OpenedFilterDialog<FilterMotionBlurDlg> open;
    open.previewOn();
    clock.advance(250);
    // Strength 13 and direction 0 are the values the dialog opened with.
    EXPECT_EQ(open.command.take(), (Log{"preview 13 0"}));
    const QPoint c = padCentre(open.dialog.padFrameRect());
    sliderMouse(open.dialog, QEvent::MouseButtonPress, c + QPoint(0, -20));
    sliderMouse(open.dialog, QEvent::MouseMove, c + QPoint(20, 0));
    // The record follows the pointer during the drag, although no preview goes out while the
    // button is held.
    EXPECT_EQ(open.record[2], 180);
    clock.advance(1000);
    EXPECT_TRUE(open.command.take().empty());
    // Released outside the pad: that point still counts.
    sliderMouse(open.dialog, QEvent::MouseButtonRelease, c + QPoint(0, 200));
    // Stopping at 249 and then adding 1 pins the wait to exactly 250 ms after the release.
    clock.advance(249);
    EXPECT_TRUE(open.command.take().empty());
    clock.advance(1);
    EXPECT_EQ(open.command.take(), (Log{"preview 13 270"}));
    clock.advance(1000);
    // No second preview follows once the wait has run out.
    EXPECT_TRUE(open.command.take().empty());
}

TEST(FilterWindDialog, AMoveWithoutTheButtonEndsTheDrag) {
    platform::ManualControlClock clock;
    OpenedFilterDialog<FilterWindDlg> open;
    open.previewOn();
    clock.advance(250);
    open.command.take();
    const QPoint c = padCentre(open.dialog.padFrameRect());
    sliderMouse(open.dialog, QEvent::MouseButtonPress, c + QPoint(20, 0));
    // Built by hand so that it reports no button held, as when the release was never delivered to
    // the dialog.
    QMouseEvent loose(QEvent::MouseMove, QPointF(c + QPoint(0, 20)),
                      open.dialog.mapToGlobal(QPointF(c + QPoint(0, 20))), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&open.dialog, &loose);
    EXPECT_FALSE(open.dialog.dragging());
    // The loose move points below, which would be 3. The 2 from the press stays, so the move ends
    // the drag without its position being used.
    EXPECT_EQ(open.record[2], 2);
    clock.advance(250);
    // Ending the drag this way starts the wait just as a release does.
    EXPECT_EQ(open.command.take(), (Log{"preview 20 2"}));
}

TEST(FilterMotionBlurDialog, StrengthTypingWaitsAndResetGoesBack) {
    platform::ManualControlClock clock;
    OpenedFilterDialog<FilterMotionBlurDlg> open;
    open.previewOn();
    clock.advance(250);
    open.command.take();
    QLineEdit& strength = editOf(open.dialog, 3235);
    strength.setFocus();
    // With the old text selected, the first key replaces 13 instead of adding to it.
    strength.selectAll();
    QTest::keyClick(&strength, '6');
    clock.advance(100);
    QTest::keyClick(&strength, '5');
    // This reaches 249 ms after the first key but only 149 after the second. The preview 1 ms
    // later shows that the wait runs from the first key and is not restarted by the second, yet
    // carries the newest value, 65.
    clock.advance(149);
    EXPECT_TRUE(open.command.take().empty());
    clock.advance(1);
    EXPECT_EQ(open.command.take(), (Log{"preview 65 0"}));
    // Moves the direction to 90, so that the reset below has something to undo in both fields.
    clickPad(open.dialog, {0, -20});
    clock.advance(250);
    open.command.take();
    click(buttonOf(open.dialog, 3010));
    EXPECT_EQ(open.record[1], 13);
    EXPECT_EQ(open.record[2], 0);
    // Switching the preview off within the wait leaves no preview.
    click(buttonOf(open.dialog, 3009));
    clock.advance(1000);
    // The reset had started a wait; switching off drops it, and the log holds only the withdrawal
    // of the preview already shown.
    EXPECT_EQ(open.command.take(), (Log{"takeback"}));
}

TEST(FilterWindDialog, OkWithAWaitPendingAppliesTheNewestValues) {
    platform::ManualControlClock clock;
    OpenedFilterDialog<FilterWindDlg> open;
    open.previewOn();
    clock.advance(250);
    open.command.take();
    clickPad(open.dialog, {0, 20});
    EXPECT_TRUE(open.dialog.previewPending());
    click(buttonOf(open.dialog, 1));
    // OK does not sit out the wait: the pending values are applied at once, and the clock advance
    // after it shows that the wait does not fire a second time.
    EXPECT_EQ(open.command.take(), (Log{"preview 20 3"}));
    clock.advance(1000);
    EXPECT_TRUE(open.command.take().empty());
}

// The pad drawn from its geometry: a disc inside the square, ticks on the 0.47 circle and the
// needle from the centre toward the direction; outside the inscribed ellipse the dialog shows.
TEST(FilterMotionBlurDialog, PadShowsTheNeedleWithinTheEllipse) {
    OpenedFilterDialog<FilterMotionBlurDlg> open;
    const QRect pad = open.dialog.padRect();
    const int side = pad.width(), c = side / 2;
    // The samples are fractions of the side mixed with fixed pixel offsets, and on a very small
    // pad they would run into each other.
    ASSERT_GT(side, 60);
    const QImage shot = open.dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb text = platform::sysColor(platform::COLOR_WINDOWTEXT).rgb();
    const QRgb window = platform::sysColor(platform::COLOR_WINDOW).rgb();
    const auto at = [&](int x, int y) { return shot.pixel(pad.left() + x, pad.top() + y); };
    // Direction 0: the needle points left.
    for (int dx : {-5, -c / 3, -int(0.4 * side)}) EXPECT_EQ(at(c + dx, c), text) << dx;
    // The needle is one-sided: the point opposite it is plain background, unlike a line drawn
    // through the centre.
    EXPECT_EQ(at(c + c / 3, c), window);  // nothing to the right
    EXPECT_EQ(at(c, c - c / 3), window);
    // The first tick straight above at 0.47 x side, the fifth straight right.
    EXPECT_EQ(at(c, c - int(0.47 * side)), text);
    EXPECT_EQ(at(c + int(0.47 * side), c), text);
    // The square's corner lies outside the ellipse: the dialog's own background.
    EXPECT_EQ(at(1, 1), shot.pixel(pad.left() - 1, pad.top() + 1));

    clickPad(open.dialog, {0, -20});
    // A new grab is needed because the first image is a snapshot. Half the radius above the centre
    // is now on the needle, and the same distance to the left, where it was before, has gone back
    // to the background.
    const QImage up = open.dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(up.pixel(pad.left() + c, pad.top() + c - c / 2), text);
    EXPECT_EQ(up.pixel(pad.left() + c - c / 2, pad.top() + c), window);
}

}  // namespace
