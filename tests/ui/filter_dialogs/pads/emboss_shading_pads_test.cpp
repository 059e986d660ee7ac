// Emboss and shading on the shared pad: presses on the real dialogs at the pad's angles, and the
// pad's ticks and needle against the geometry.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/controls/system_colors.h"
#include "tests/ui/filter_dialogs/opened_dialog.h"
#include "ui/filter_dialogs/dialogs/direction_pad_dialogs.h"
#include "ui/filter_dialogs/pads/pointer_angle.h"

using namespace filterdialogtest;

namespace {

// 30 pixels out at `degrees` of atan2(cy - py, cx - px): 0 left of the centre, 90 above.
QPoint padOffset(double degrees) {
    // Both offsets are negated because the angle is measured from the pointer towards the centre
    // and y grows downwards. 90 degrees gives (0, -30), straight above, and 30 degrees gives (-26,
    // -15).
    const double a = degrees * M_PI / 180.0;
    return {-int(std::lround(30 * std::cos(a))), -int(std::lround(30 * std::sin(a)))};
}

// A template because the two dialogs share no base here; it needs only padFrameRect(). The press
// and release fall on the same pixel, so nothing is dragged.
template <class Dialog>
void pressAndRelease(Dialog& dialog, QPoint offset) {
    const QPoint at = padCentre(dialog.padFrameRect()) + offset;
    sliderMouse(dialog, QEvent::MouseButtonPress, at);
    sliderMouse(dialog, QEvent::MouseButtonRelease, at);
}

TEST(FilterEmbossShadingPads, PressesSetTheDirection) {
    OpenedFilterDialog<FilterEmbossDlg> emboss;
    struct Case {
        double degrees;
        int32_t want;
        const char* why;
    };
    // Directions count clockwise from 0 above in steps of 45 degrees. The last two cases pin the
    // rounding: 30 degrees is nearer to 45, the up-left direction 7, while 10 is nearer to 0 and
    // stays at 6.
    for (const Case& k : {Case{90, 0, "above"}, Case{180, 2, "right"}, Case{270, 4, "below"},
                          Case{0, 6, "left"}, Case{30, 7, "t = 30"}, Case{10, 6, "t = 10"}}) {
        pressAndRelease(emboss.dialog, padOffset(k.degrees));
        EXPECT_EQ(emboss.record[1], k.want) << k.why;
    }
    OpenedFilterDialog<FilterLightAndShadowDlg> shading;
    // Shading has only four directions, one for each quadrant, clockwise from 0 at the upper left.
    // One pixel off the centre is enough to choose one.
    pressAndRelease(shading.dialog, {10, 10});
    EXPECT_EQ(shading.record[3], 2);
    pressAndRelease(shading.dialog, {-1, -1});
    EXPECT_EQ(shading.record[3], 0);
    pressAndRelease(shading.dialog, {10, -10});
    EXPECT_EQ(shading.record[3], 1);
}

TEST(FilterEmbossShadingPads, PadsDrawTicksAndNeedleWithinTheEllipse) {
    const QRgb text = platform::sysColor(platform::COLOR_WINDOWTEXT).rgb();
    const QRgb window = platform::sysColor(platform::COLOR_WINDOW).rgb();
    {
        // Direction 2: the needle points right; eight ticks from straight up.
        OpenedFilterDialog<FilterEmbossDlg> open({3207, 2});
        const QRect pad = open.dialog.padRect();
        // For a side of 100 the centre is 50, the ticks lie 47 out, and a diagonal tick is 33 away
        // on each axis.
        const int side = pad.width(), c = side / 2, tick = int(0.47 * side);
        const QImage shot = open.dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto at = [&](int x, int y) { return shot.pixel(pad.left() + x, pad.top() + y); };
        // The needle runs from the centre to one side only: half way right is drawn, and the same
        // distance left is still the window colour.
        EXPECT_EQ(at(c + c / 2, c), text);
        EXPECT_EQ(at(c - c / 2, c), window);
        EXPECT_EQ(at(c, c - tick), text);
        EXPECT_EQ(at(c - tick, c), text);
        const int diagonal = int(tick / std::sqrt(2.0));
        EXPECT_EQ(at(c + diagonal, c - diagonal), text);
        // The pad's corner is outside the ellipse and must look like the dialog just left of it.
        EXPECT_EQ(at(0, 0), shot.pixel(pad.left() - 1, pad.top()));
    }
    {
        // Light source 0: the needle up-left; four ticks on the diagonals, none straight up.
        OpenedFilterDialog<FilterLightAndShadowDlg> open;
        const QRect pad = open.dialog.padRect();
        const int side = pad.width(), c = side / 2, tick = int(0.47 * side);
        const QImage shot = open.dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto at = [&](int x, int y) { return shot.pixel(pad.left() + x, pad.top() + y); };
        // A quarter of the side's half is near enough to the centre to meet the needle and well
        // clear of the ticks; the mirrored point below must be empty.
        EXPECT_EQ(at(c - c / 4, c - c / 4), text);
        EXPECT_EQ(at(c + c / 4, c + c / 4), window);
        EXPECT_EQ(at(c, c - tick), window);
        const int diagonal = int(tick / std::sqrt(2.0));
        EXPECT_EQ(at(c + diagonal, c + diagonal), text);
    }
}

}  // namespace
