// The camera-shake dialog: the angle edit wraps, the dial sets direction and width, and the
// preview waits 250 ms on the control clock (and for the end of a drag).
#include <gtest/gtest.h>

#include <cmath>

#include "filters/blurs/blur_commands.h"
#include "platform/controls/control_clock.h"
#include "platform/controls/system_colors.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/base/dialog_filter_command.h"
#include "ui/filter_dialogs/pads/camera_shake_dialog.h"
#include "ui/filter_dialogs/pads/pointer_angle.h"

using namespace filterdialogtest;

namespace {

using Log = std::vector<std::string>;

// Runs the dialog on a clock that moves only when a test advances it, so the 250 ms wait is exact.
// Members are destroyed in reverse order, so the dialog goes before the command, record and clock
// declared above it.
struct ShakeRig {
    platform::ManualControlClock clock;
    // After the leading 3212 come angle, width and density; the preview log shows these three
    // without the leading number.
    std::vector<int32_t> record{3212, 45, 20, 4};
    RecordingCommand command{259, 4};
    std::unique_ptr<FilterBlurDlg> dialog;
    ShakeRig() {
        const auto d = FilterBlurDlg::dialogTable().record.defaults;
        std::ranges::copy(d, FilterBlurDlg::lastPreviewed().begin());
        dialog = std::make_unique<FilterBlurDlg>(command, record);
        dialog->show();
        click(buttonOf(*dialog, 3009));
        // Switching the preview on starts a wait of its own. It is run out here and its entry
        // dropped, or it would turn up in the test's first take().
        clock.advance(250);
        command.take();
    }
    QPoint centre() const { return padCentre(dialog->dialFrameRect()); }
    void mouse(QEvent::Type type, QPoint at) { sliderMouse(*dialog, type, at); }
};

TEST(FilterCameraShakeDialog, AngleEditWrapsRound) {
    struct Case {
        const char* typed;
        int32_t want;
    };
    // Each case gets a new rig, so each one types over the same starting angle of 45.
    for (const Case& k :
         {Case{"-1", 359}, Case{"720", 0}, Case{"361", 1}, Case{"-99", 261}, Case{"359", 359}}) {
        ShakeRig rig;
        typeOver(editOf(*rig.dialog, 3214), k.typed);
        EXPECT_EQ(rig.record[1], k.want) << k.typed;
        // The slider must show the wrapped angle, not the typed one: -99 gives 360 - 99 = 261 in
        // both places.
        EXPECT_EQ(sliderOf(*rig.dialog, 3213).value[0], k.want) << k.typed;
    }
    // The difference is taken in 64 bits because 359 - INT32_MIN does not fit in 32. It is
    // 2147484007, which leaves 127 after division by 360, so the wanted angle is 359 - 127 = 232.
    EXPECT_EQ(wrapShakeAngle(INT32_MIN), 359 - int32_t((359 - int64_t(INT32_MIN)) % 360));
}

TEST(FilterCameraShakeDialog, DialSetsDirectionAndWidth) {
    ShakeRig rig;
    // The distance from the centre at which the width gets to 99; presses further out stay at 99.
    const int reach = int(0.45 * rig.dialog->dialRect().width());
    struct Case {
        QPoint offset;
        int32_t angle, width;
        const char* why;
    };
    // Angles start at 0 on the left and grow clockwise through 90 above to 180 on the right. Width
    // grows in proportion to the distance: with a side of 100 the reach is 45, half of it is 22
    // pixels, and 99 x 22 / 45 gives 48.
    const Case cases[] = {
        {{0, 0}, 0, 1, "the centre: width 1"},
        {{-reach - 5, 0}, 0, 99, "left, beyond the reach"},
        {{0, -reach - 2}, 90, 99, "above"},
        {{reach / 2, 0},
         180,
         int(99.0 * (reach / 2) / (0.45 * rig.dialog->dialRect().width())),
         "right, half way"},
    };
    // The clock is not advanced between press and check: the record changes at once and only the
    // preview waits.
    for (const Case& k : cases) {
        rig.mouse(QEvent::MouseButtonPress, rig.centre() + k.offset);
        rig.mouse(QEvent::MouseButtonRelease, rig.centre() + k.offset);
        EXPECT_EQ(rig.record[1], k.angle) << k.why;
        EXPECT_EQ(rig.record[2], k.width) << k.why;
    }
    // Just below the left direction: 359 or 0, never 360.
    rig.mouse(QEvent::MouseButtonPress, rig.centre() + QPoint(-reach, 1));
    rig.mouse(QEvent::MouseButtonRelease, rig.centre() + QPoint(-reach, 1));
    EXPECT_TRUE(rig.record[1] == 359 || rig.record[1] == 0) << rig.record[1];
}

TEST(FilterCameraShakeDialog, ADragPreviewsOnce250MsAfterTheRelease) {
    ShakeRig rig;
    const QPoint c = rig.centre();
    rig.mouse(QEvent::MouseButtonPress, c + QPoint(-10, 0));
    rig.mouse(QEvent::MouseMove, c + QPoint(-10, -10));
    // Four times the wait passes with the button still down, and the take() below must find
    // nothing: a held drag keeps the preview back however long it lasts.
    rig.clock.advance(1000);
    rig.mouse(QEvent::MouseMove, c + QPoint(0, -10));
    EXPECT_EQ(editOf(*rig.dialog, 3214).text(), "90");  // the edits follow the drag
    rig.clock.advance(1000);
    EXPECT_TRUE(rig.command.take().empty());
    rig.mouse(QEvent::MouseButtonRelease, c + QPoint(10, 0));
    // The wait is counted from the release, so 249 ms is one short of it and the next single
    // millisecond fires the preview.
    rig.clock.advance(249);
    EXPECT_TRUE(rig.command.take().empty());
    rig.clock.advance(1);
    // Read from the record because the width for 10 pixels depends on the dial's size; the angle
    // is 180 whatever the size.
    const int32_t width = rig.record[2];
    EXPECT_EQ(rig.command.take(), (Log{"preview 180 " + std::to_string(width) + " 4"}));
    rig.clock.advance(1000);
    EXPECT_TRUE(rig.command.take().empty());
}

TEST(FilterCameraShakeDialog, AMoveWithoutTheButtonEndsTheDrag) {
    ShakeRig rig;
    const QPoint c = rig.centre();
    rig.mouse(QEvent::MouseButtonPress, c + QPoint(0, -10));
    // Built by hand so that it carries no button at all, as when the release went elsewhere. Its
    // position would give the angle 225 if the dial still followed it.
    QMouseEvent loose(QEvent::MouseMove, QPointF(c + QPoint(30, 30)),
                      rig.dialog->mapToGlobal(QPointF(c + QPoint(30, 30))), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(rig.dialog.get(), &loose);
    EXPECT_EQ(rig.record[1], 90);  // the loose move does not turn the dial
    rig.clock.advance(250);
    // The lost button counts as the end of the drag, so the held-back preview comes after the
    // usual wait without a release event.
    EXPECT_EQ(rig.command.take().size(), 1u);
    rig.mouse(QEvent::MouseMove, c + QPoint(10, 0));
    EXPECT_EQ(rig.record[1], 90);  // no longer dragging
}

TEST(FilterCameraShakeDialog, TypingWaitsAndPreviewsTheValueCurrentWhenItFires) {
    ShakeRig rig;
    QLineEdit& angle = editOf(*rig.dialog, 3214);
    // Selecting the whole text makes the first key replace the 45 instead of adding to it.
    angle.setFocus();
    angle.selectAll();
    QTest::keyClick(&angle, '1');
    rig.clock.advance(100);
    QTest::keyClick(&angle, '2');
    rig.clock.advance(100);
    QTest::keyClick(&angle, '3');
    EXPECT_TRUE(rig.command.take().empty());
    // This is 250 ms after the first key but only 50 ms after the last. Later keys do not restart
    // the wait, yet the preview carries 123, the value at the moment it fires.
    rig.clock.advance(50);
    EXPECT_EQ(rig.command.take(), (Log{"preview 123 20 4"}));
    rig.clock.advance(1000);
    EXPECT_TRUE(rig.command.take().empty());
}

TEST(FilterCameraShakeDialog, PreviewOffWithinTheWaitLeavesNoPreview) {
    ShakeRig rig;
    typeOver(editOf(*rig.dialog, 3216), "50");
    rig.clock.advance(100);
    // The rig left the box on, so this click switches it off. The waiting preview is dropped with
    // it and the log holds the takeback alone.
    click(buttonOf(*rig.dialog, 3009));
    rig.clock.advance(1000);
    EXPECT_EQ(rig.command.take(), (Log{"takeback"}));
}

TEST(FilterCameraShakeDialog, OkWithAWaitPendingAppliesTheNewestValues) {
    ShakeRig rig;
    typeOver(editOf(*rig.dialog, 3218), "9");
    // Checked first so that the click below really meets a waiting preview. OK then sends it at
    // once with the new density, and the clock must not send it again later.
    EXPECT_TRUE(rig.dialog->previewPending());
    click(buttonOf(*rig.dialog, 1));
    EXPECT_EQ(rig.command.take(), (Log{"preview 45 20 9"}));
    EXPECT_FALSE(rig.dialog->isVisible());
    rig.clock.advance(1000);
    EXPECT_TRUE(rig.command.take().empty());
}

TEST(FilterCameraShakeDialog, DialLineRunsAlongTheAngleWithinTheEllipse) {
    ShakeRig rig;
    const int side = rig.dialog->dialRect().width();
    // Left at full reach: angle 0, width 99, a horizontal line through the centre.
    const QPoint rim = rig.centre() + QPoint(-(side / 2 - 1), 0);
    rig.mouse(QEvent::MouseButtonPress, rim);
    rig.mouse(QEvent::MouseButtonRelease, rim);
    // The pixel checks below assume a line of full length, so the test stops here if the press did
    // not give width 99.
    ASSERT_EQ(rig.record[2], 99);
    const QRect square = rig.dialog->dialRect();
    const QImage shot = rig.dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb text = platform::sysColor(platform::COLOR_WINDOWTEXT).rgb();
    const QRgb window = platform::sysColor(platform::COLOR_WINDOW).rgb();
    const int c = side / 2, g = int(0.45 * side);
    // Two points close to the line's ends and two half way out, on both sides, show that the line
    // crosses the centre and runs to both rims.
    for (int x : {c - g + 12, c - g / 2, c + g / 2, c + g - 12})
        EXPECT_EQ(shot.pixel(square.left() + x, square.top() + c), text) << x;
    EXPECT_EQ(shot.pixel(square.left() + c, square.top() + c - 8), text);  // the middle circle
    EXPECT_EQ(shot.pixel(square.left() + c, square.top() + c - 20), window);
    // The square's corner lies outside the ellipse, so it must match the dialog's own background
    // just left of the square.
    const QRgb background = shot.pixel(square.left() - 1, square.top());
    EXPECT_EQ(shot.pixel(square.topLeft()), background);
}

TEST(FilterCameraShakeDialog, BlocksOutsideTheRangesAreRefused) {
    using Command = DialogFilterCommand<CFilterBlur, FilterBlurDlg>;
    const auto blockOf = [](int32_t angle, int32_t width, int32_t density) {
        std::vector<uint8_t> out;
        for (int32_t f : {3212, angle, width, density})
            for (int shift = 0; shift < 32; shift += 8)
                out.push_back(uint8_t(uint32_t(f) >> shift));
        return out;
    };
    Command::installDefaults();
    Command command;
    // Typing wraps an angle, but a block with 360 is refused. The accepted block below holds the
    // highest angle and width, 359 and 99.
    EXPECT_FALSE(command.loadParams(blockOf(360, 20, 4)));
    EXPECT_FALSE(command.loadParams(blockOf(0, 0, 4)));
    EXPECT_FALSE(command.loadParams(blockOf(0, 20, 10)));
    EXPECT_TRUE(command.loadParams(blockOf(359, 99, 1)));
}

}  // namespace
