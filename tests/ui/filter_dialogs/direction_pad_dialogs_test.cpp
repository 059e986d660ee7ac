// Emboss and shading: the pad's pointer to direction, the preview that waits 250 ms on the
// control clock, and shading's edits.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/controls/control_clock.h"
#include "tests/ui/filter_dialogs/opened_dialog.h"
#include "ui/filter_dialogs/dialogs/direction_pad_dialogs.h"

using namespace filterdialogtest;

namespace {

// A pointer at `degrees` (0: left of the centre, 90: above) and 40 pixels out.
QPoint padPointerAt(QPoint c, double degrees) {
    const double a = degrees * M_PI / 180.0;
    return {c.x() - static_cast<int>(std::lround(40 * std::cos(a))),
            c.y() - static_cast<int>(std::lround(40 * std::sin(a)))};
}

TEST(FilterDirectionPadDialogs, PointerToDirection) {
    const QPoint c(100, 100);
    struct Row {
        double degrees;
        int32_t emboss, shading;
    };
    // Emboss: clockwise from up, nearest 45 degrees; shading: the quadrant from the upper left.
    // Pi as a single is a little large, so exact quarter turns fall just below: straight above
    // is still the upper-left quadrant, straight right the upper right.
    const Row rows[] = {{90, 0, 0},  {180, 2, 1}, {270, 4, 3}, {0, 6, 0},
                        {30, 7, 0},  {10, 6, 0},  {45, 7, 0},  {135, 1, 1},
                        {225, 3, 2}, {315, 5, 3}, {350, 6, 3}, {100, 0, 1}};
    for (const Row& r : rows) {
        const QPoint p = padPointerAt(c, r.degrees);
        EXPECT_EQ(embossPointToDirection(c.x(), c.y(), p.x(), p.y()), r.emboss) << r.degrees;
        EXPECT_EQ(shadingPointToDirection(c.x(), c.y(), p.x(), p.y()), r.shading) << r.degrees;
    }
    // Just above and left of the centre, just below and right.
    EXPECT_EQ(shadingPointToDirection(100, 100, 99, 99), 0);
    EXPECT_EQ(shadingPointToDirection(100, 100, 101, 101), 2);
}

// Mouse events on the dialog at a pad point.
void padMouseAt(QWidget& dialog, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), dialog.mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&dialog, &event);
}

TEST(FilterDirectionPadDialogs, EmbossPadPreviewsAfterTheDelay) {
    platform::ManualControlClock clock;
    OpenedFilterDialog<FilterEmbossDlg> open;
    EXPECT_EQ(open.dialog.windowTitle(), "ｴﾝﾎﾞｽ");
    click(buttonOf(open.dialog, 3009));
    EXPECT_TRUE(open.command.take().empty());  // switched on: the preview waits
    clock.advance(249);
    EXPECT_TRUE(open.command.take().empty());
    clock.advance(1);
    EXPECT_EQ(open.command.take(), (std::vector<std::string>{"preview 7"}));

    const QPoint c = dialogItem(open.dialog, 3208)->geometry().center();
    padMouseAt(open.dialog, QEvent::MouseButtonPress, padPointerAt(c, 90));
    EXPECT_TRUE(open.dialog.dragging());
    EXPECT_EQ(open.record[1], 0);
    padMouseAt(open.dialog, QEvent::MouseMove, padPointerAt(c, 180));
    EXPECT_EQ(open.record[1], 2);
    clock.advance(1000);
    EXPECT_TRUE(open.command.take().empty());  // nothing while dragging
    padMouseAt(open.dialog, QEvent::MouseButtonRelease, padPointerAt(c, 270));
    EXPECT_EQ(open.record[1], 4);
    clock.advance(250);
    EXPECT_EQ(open.command.take(), (std::vector<std::string>{"preview 4"}));

    // Reset waits too; OK while it waits previews at once, and nothing after.
    click(buttonOf(open.dialog, 3010));
    EXPECT_TRUE(open.dialog.previewPending());
    click(buttonOf(open.dialog, 1));
    EXPECT_EQ(open.command.take(), (std::vector<std::string>{"preview 7"}));
    clock.advance(1000);
    EXPECT_TRUE(open.command.take().empty());
}

TEST(FilterDirectionPadDialogs, ShadingEditsWaitAndCancelKillsTheTimer) {
    platform::ManualControlClock clock;
    OpenedFilterDialog<FilterLightAndShadowDlg> open;
    open.previewOn();
    clock.advance(250);
    EXPECT_EQ(open.command.take(), (std::vector<std::string>{"preview 5 50 0"}));
    // Two keys, one preview of what stands when the timer fires.
    typeOver(editOf(open.dialog, 3195), "80");
    clock.advance(250);
    EXPECT_EQ(open.command.take(), (std::vector<std::string>{"preview 5 80 0"}));
    typeOver(editOf(open.dialog, 3193), "0");
    EXPECT_EQ(open.record[1], 1);
    EXPECT_EQ(sliderOf(open.dialog, 3192).value[0], 1);
    EXPECT_EQ(editOf(open.dialog, 3193).text(), "0");

    const QPoint c = dialogItem(open.dialog, 3196)->geometry().center();
    padMouseAt(open.dialog, QEvent::MouseButtonPress, c + QPoint(10, 10));
    padMouseAt(open.dialog, QEvent::MouseButtonRelease, c + QPoint(10, 10));
    EXPECT_EQ(open.record[3], 2);
    click(buttonOf(open.dialog, 2));
    clock.advance(1000);
    EXPECT_EQ(open.command.take(), (std::vector<std::string>{"takeback"}));
}

TEST(FilterDirectionPadDialogs, PreviewSwitchedOffDropsTheWaitingPreview) {
    platform::ManualControlClock clock;
    OpenedFilterDialog<FilterLightAndShadowDlg> open;
    click(buttonOf(open.dialog, 3009));
    click(buttonOf(open.dialog, 3009));
    clock.advance(1000);
    EXPECT_EQ(open.command.take(), (std::vector<std::string>{"takeback"}));
}

}  // namespace
