// The zoom-blur dialog: the area's pointer sets the clear rate, the angle follows the mode, the
// preview waits for the end of a drag, and the area draws the clear circle.
#include <gtest/gtest.h>

#include <cmath>

#include "filters/blurs/blur_commands.h"
#include "platform/controls/control_clock.h"
#include "platform/controls/system_colors.h"
#include "tests/ui/filter_dialogs/opened_dialog.h"
#include "ui/filter_dialogs/base/dialog_filter_command.h"
#include "ui/filter_dialogs/pads/pointer_angle.h"
#include "ui/filter_dialogs/pads/zoom_blur_dialog.h"

using namespace filterdialogtest;

namespace {

using Log = std::vector<std::string>;

// Presses and releases at one point, offset from the centre of the pad's frame, so the area sees a
// complete click with no move in between.
void clickArea(FilterDashDlg& dialog, QPoint offset) {
    const QPoint at = padCentre(dialog.padFrameRect()) + offset;
    sliderMouse(dialog, QEvent::MouseButtonPress, at);
    sliderMouse(dialog, QEvent::MouseButtonRelease, at);
}

// The rate is the pointer's distance from the centre as a share of the radius, cut to a whole
// percent and held at 100. All the cases run on one dialog, so each click must replace the rate
// left by the one before.
TEST(FilterZoomBlurDialog, AreaPointerSetsTheClearRate) {
    OpenedFilterDialog<FilterDashDlg> open;
    EXPECT_EQ(open.dialog.windowTitle(), "ｽﾞｰﾑ");
    const int side = open.dialog.padRect().width();
    // Half the side less one pixel. The drawing test below uses the same radius for its circle.
    const double radius = side * 0.5 - 1;
    // Pixels are whole, so the third is cut down first and the wanted rate worked out from the cut
    // value. With a side of 101 the radius is 49.5 and r3 is 16: straight up gives 32.3, so 32,
    // and the diagonal 22.6 / 49.5 gives 45.
    const int r3 = int(radius / 3);
    struct Case {
        QPoint offset;
        int32_t want;
        const char* why;
    };
    // The edge case rounds the radius up, because cutting 49.5 to 49 would give 98 instead of 100.
    const Case cases[] = {
        {{0, 0}, 0, "the centre"},
        {{int(std::ceil(radius)), 0}, 100, "on the circle's edge"},
        {{side / 2, side / 2}, 100, "the corner, beyond the edge"},
        {{0, -r3}, int32_t(r3 / radius * 100), "a third of the way up"},
        {{-r3, -r3}, int32_t(std::sqrt(2.0 * r3 * r3) / radius * 100), "up-left"},
    };
    for (const Case& k : cases) {
        clickArea(open.dialog, k.offset);
        EXPECT_EQ(open.record[2], k.want) << k.why;
        EXPECT_EQ(editOf(open.dialog, 3241).text(), QString::number(k.want)) << k.why;
    }
}

TEST(FilterZoomBlurDialog, AngleFollowsTheMode) {
    OpenedFilterDialog<FilterDashDlg> open;
    typeOver(editOf(open.dialog, 3239), "120");
    // The strength stops at 100, and the radial angle below at -45.
    EXPECT_EQ(open.record[1], 100);
    typeOver(editOf(open.dialog, 3423), "-50");
    EXPECT_EQ(open.record[5], -45);
    EXPECT_EQ(sliderOf(open.dialog, 3424).value[0], -45);
    // Circular always starts at 45, within 1..90.
    click(buttonOf(open.dialog, 3421));
    // The mode is field 4 and the angle field 5. The -45 left from radial lies outside 1..90, so
    // the switch has to replace the angle as well as the slider's limits.
    EXPECT_EQ(open.record[4], 1);
    EXPECT_EQ(open.record[5], 45);
    EXPECT_EQ(editOf(open.dialog, 3423).text(), "45");
    EXPECT_EQ(sliderOf(open.dialog, 3424).minimum, 1);
    EXPECT_EQ(sliderOf(open.dialog, 3424).maximum, 90);
    typeOver(editOf(open.dialog, 3423), "0");
    EXPECT_EQ(open.record[5], 1);
    typeOver(editOf(open.dialog, 3423), "95");
    EXPECT_EQ(open.record[5], 90);
    // Radial again comes back plain.
    click(buttonOf(open.dialog, 3420));
    EXPECT_EQ(open.record[4], 0);
    // The 90 left from circular would not fit -45..45, so going back starts at 0.
    EXPECT_EQ(open.record[5], 0);
    EXPECT_EQ(sliderOf(open.dialog, 3424).minimum, -45);
    // Reset from circular sets the radial controls up again.
    click(buttonOf(open.dialog, 3421));
    click(buttonOf(open.dialog, 3010));
    // Field 0 is the record's tag 3237, which reset keeps. The slider's limits are checked too,
    // since a record of angle 0 under a slider still set to 1..90 would not agree.
    EXPECT_EQ(open.record, (std::vector<int32_t>{3237, 50, 50, 1, 0, 0}));
    EXPECT_EQ(sliderOf(open.dialog, 3424).minimum, -45);
    EXPECT_EQ(sliderOf(open.dialog, 3424).maximum, 45);
    EXPECT_TRUE(buttonOf(open.dialog, 3420).isChecked());
}

TEST(FilterZoomBlurDialog, ADragPreviewsOnce250MsAfterTheRelease) {
    // Declared before the dialog, the clock is there when the dialog is built and is destroyed
    // after it.
    platform::ManualControlClock clock;
    OpenedFilterDialog<FilterDashDlg> open;
    open.previewOn();
    clock.advance(250);
    // Taking the log also empties it, so the checks below see only what the drag causes.
    EXPECT_EQ(open.command.take(), (Log{"preview 50 50 1 0 0"}));
    const QPoint c = padCentre(open.dialog.padFrameRect());
    sliderMouse(open.dialog, QEvent::MouseButtonPress, c);
    sliderMouse(open.dialog, QEvent::MouseMove, c + QPoint(5, 0));
    // Four times the wait passes with the button still down, and nothing may be previewed.
    clock.advance(1000);
    EXPECT_TRUE(open.command.take().empty());
    // The release lies far below the circle, so the rate ends at 100. The stop 5 pixels right of
    // the centre never reaches the log.
    sliderMouse(open.dialog, QEvent::MouseButtonRelease, c + QPoint(0, 500));
    // 249 and then 1 pin the wait to exactly 250 ms, counted from the release and not from the
    // press.
    clock.advance(249);
    EXPECT_TRUE(open.command.take().empty());
    clock.advance(1);
    EXPECT_EQ(open.command.take(), (Log{"preview 50 100 1 0 0"}));
}

TEST(FilterZoomBlurDialog, AreaDrawsTheClearCircleAndTheEdges) {
    OpenedFilterDialog<FilterDashDlg> open({3237, 1, 50, 1, 0, 0});
    const QRect area = open.dialog.padRect();
    const int side = area.width(), c = side / 2;
    // The circle for rate 50, cut to whole pixels: a side of 101 gives 24, and the diagonal point
    // d is then 17.
    const int rc = int(50 * (side * 0.5 - 1) * 0.01);
    const QImage shot = open.dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto at = [&](int x, int y) { return shot.pixel(area.left() + x, area.top() + y); };
    const QRgb text = platform::sysColor(platform::COLOR_WINDOWTEXT).rgb();
    const QRgb window = platform::sysColor(platform::COLOR_WINDOW).rgb();
    const QRgb shadow = platform::sysColor(platform::COLOR_BTNSHADOW).rgb();
    // The circle crosses the diagonals at rc / sqrt(2); inside it nothing is drawn.
    const int d = int(std::lround(rc / std::sqrt(2.0)));
    bool onCircle = false;
    // One pixel of slack either way allows for the rounding of the circle.
    for (int e = -1; e <= 1; ++e) onCircle = onCircle || at(c + d + e, c + d + e) == text;
    EXPECT_TRUE(onCircle);
    EXPECT_EQ(at(c + 3, c + 5), window);
    EXPECT_EQ(at(c, c), window);
    // Beyond the circle, strength 1 draws single pixels at the sample points.
    EXPECT_EQ(at(c + 8 * ((rc + 8) / 8), c), text);
    EXPECT_EQ(at(c + 8 * ((rc + 8) / 8) + 3, c + 3), window);
    EXPECT_EQ(at(side / 2, 0), shadow);
    EXPECT_EQ(at(0, side / 2), shadow);
    // Only the top and left edges: the right column meets the top line alone.
    int shadowRight = 0;
    // Each comparison adds 0 or 1, so the sum counts the shadow pixels in the last column; the one
    // expected belongs to the top line.
    for (int y = 0; y < side; ++y) shadowRight += at(side - 1, y) == shadow;
    EXPECT_EQ(shadowRight, 1);
}

// The same angle can be good in one mode and refused in the other, so the check has to read both
// fields together. Mode 2 is refused although 10 would suit either mode.
TEST(FilterZoomBlurDialog, BlocksHoldTheAngleToTheMode) {
    using Command = DialogFilterCommand<CFilterDash, FilterDashDlg>;
    // Writes the six fields low byte first, so 3237 becomes A5 0C 00 00. The cast to unsigned
    // keeps the bits of a negative angle: -45 becomes D3 FF FF FF.
    const auto blockOf = [](int32_t mode, int32_t angle) {
        std::vector<uint8_t> out;
        for (int32_t f : {3237, 50, 50, 1, mode, angle})
            for (int shift = 0; shift < 32; shift += 8)
                out.push_back(uint8_t(uint32_t(f) >> shift));
        return out;
    };
    Command::installDefaults();
    Command command;
    EXPECT_TRUE(command.loadParams(blockOf(0, -45)));
    EXPECT_FALSE(command.loadParams(blockOf(0, 46)));
    EXPECT_TRUE(command.loadParams(blockOf(1, 90)));
    EXPECT_FALSE(command.loadParams(blockOf(1, 0)));
    EXPECT_FALSE(command.loadParams(blockOf(1, -45)));
    EXPECT_FALSE(command.loadParams(blockOf(2, 10)));
}

}  // namespace
