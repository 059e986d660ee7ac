// The mirage dialog: the pad sets angle and width, the angle edit wraps, the edits follow a drag
// whose preview waits for the release, and the pad draws the knob and the copies.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/controls/control_clock.h"
#include "platform/controls/system_colors.h"
#include "tests/ui/filter_dialogs/opened_dialog.h"
#include "ui/filter_dialogs/pads/mirage_dialog.h"
#include "ui/filter_dialogs/pads/pointer_angle.h"

using namespace filterdialogtest;

namespace {

using Log = std::vector<std::string>;

void clickPad(FilterMirrageDlg& dialog, QPoint offset) {
    const QPoint at = padCentre(dialog.padFrameRect()) + offset;
    sliderMouse(dialog, QEvent::MouseButtonPress, at);
    sliderMouse(dialog, QEvent::MouseButtonRelease, at);
}

TEST(FilterMirageDialog, AngleEditWrapsRound) {
    struct Case {
        const char* typed;
        int32_t want;
    };
    for (const Case& k :
         {Case{"360", 0}, Case{"-1", 359}, Case{"-10", 350}, Case{"365", 5}, Case{"200", 200}}) {
        OpenedFilterDialog<FilterMirrageDlg> open;
        typeOver(editOf(open.dialog, 3222), k.typed);
        EXPECT_EQ(open.record[1], k.want) << k.typed;
        EXPECT_EQ(sliderOf(open.dialog, 3221).value[0], k.want) << k.typed;
        EXPECT_EQ(editOf(open.dialog, 3222).text(), k.typed);
    }
}

TEST(FilterMirageDialog, PadSetsAngleAndWidth) {
    OpenedFilterDialog<FilterMirrageDlg> open;
    EXPECT_EQ(open.dialog.windowTitle(), "ﾐﾗｰｼﾞｭ");
    const double reach = 0.45 * open.dialog.padRect().width();
    const int half = int(reach / 2);
    struct Case {
        QPoint offset;
        int32_t angle, width;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0}, 0, 1, "the centre: angle 0, width 1"},
        {{-int(reach) - 3, 0}, 0, 99, "left beyond the reach"},
        {{0, -half}, 90, int32_t(half / reach * 99), "above, half way"},
        {{half, half}, 225, int32_t(std::hypot(half, half) / reach * 99), "lower right"},
        {{1, 0}, 180, 1, "a pixel right: width 0 becomes 1"},
    };
    for (const Case& k : cases) {
        clickPad(open.dialog, k.offset);
        EXPECT_EQ(open.record[1], k.angle) << k.why;
        EXPECT_EQ(open.record[2], k.width) << k.why;
        EXPECT_EQ(editOf(open.dialog, 3222).text(), QString::number(k.angle)) << k.why;
        EXPECT_EQ(editOf(open.dialog, 3224).text(), QString::number(k.width)) << k.why;
    }
}

TEST(FilterMirageDialog, EditsFollowADragThatPreviewsOnceAfterTheRelease) {
    platform::ManualControlClock clock;
    OpenedFilterDialog<FilterMirrageDlg> open;
    open.previewOn();
    clock.advance(250);
    EXPECT_EQ(open.command.take(), (Log{"preview 45 50 4 4 0"}));
    const QPoint c = padCentre(open.dialog.padFrameRect());
    sliderMouse(open.dialog, QEvent::MouseButtonPress, c + QPoint(-10, 0));
    sliderMouse(open.dialog, QEvent::MouseMove, c + QPoint(0, -10));
    EXPECT_EQ(editOf(open.dialog, 3222).text(), "90");
    clock.advance(1000);
    EXPECT_TRUE(open.command.take().empty());
    sliderMouse(open.dialog, QEvent::MouseButtonRelease, c + QPoint(10, 0));
    clock.advance(250);
    const std::string width = std::to_string(open.record[2]);
    EXPECT_EQ(open.command.take(), (Log{"preview 180 " + width + " 4 4 0"}));
    // The condition list waits too; OK with the wait pending applies it.
    pickListEntry(open.dialog, 3229, 2);
    EXPECT_TRUE(open.dialog.previewPending());
    click(buttonOf(open.dialog, 1));
    EXPECT_EQ(open.command.take(), (Log{"preview 180 " + width + " 4 4 2"}));
}

// Knob offset (-d cos t, -d sin t) with d = 0.45 side width / 99, rounded toward zero; copies
// at i / count of it in the averaged colour; circles of radius 8 at the centre and the knob.
TEST(FilterMirageDialog, PadDrawsTheKnobAndTheCopies) {
    OpenedFilterDialog<FilterMirrageDlg> open({3220, 90, 99, 4, 2, 0});
    const QRect pad = open.dialog.padRect();
    const int side = pad.width(), c = side / 2;
    const int dy = -int(0.45 * side);  // angle 90: the knob straight above
    const QImage shot = open.dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto at = [&](int x, int y) { return shot.pixel(pad.left() + x, pad.top() + y); };
    const QColor text = platform::sysColor(platform::COLOR_WINDOWTEXT);
    const QColor window = platform::sysColor(platform::COLOR_WINDOW);
    const QRgb between = qRgb((text.red() + window.red()) / 2, (text.green() + window.green()) / 2,
                              (text.blue() + window.blue()) / 2);
    EXPECT_EQ(at(c, c + dy / 2), text.rgb());                    // the line
    EXPECT_EQ(at(c + 8, c + dy), text.rgb());                    // the knob's circle
    EXPECT_EQ(at(c + 8, c), text.rgb());                         // the centre's circle
    EXPECT_EQ(at(c + 8, c + dy / 2), between);                   // the one copy between
    EXPECT_EQ(at(c - 20, c + dy / 2), window.rgb());             // beside the copy
    EXPECT_EQ(at(c + 8, c - dy), window.rgb());                  // nothing below
    EXPECT_EQ(at(0, 0), shot.pixel(pad.left() - 1, pad.top()));  // outside the ellipse
}

}  // namespace
