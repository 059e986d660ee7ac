// The line-drawing dialog: a click alone leaves the dial, drags turn it without reduction, the
// wedges show the hues from the base angle, and a drag previews once after its release.
#include <gtest/gtest.h>

#include <cmath>

#include "filters/strokes/stroke_commands.h"
#include "platform/controls/control_clock.h"
#include "platform/controls/system_colors.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/base/dialog_filter_command.h"
#include "ui/filter_dialogs/pads/line_drawing_dialog.h"
#include "ui/filter_dialogs/pads/pointer_angle.h"

using namespace filterdialogtest;

namespace {

using Log = std::vector<std::string>;

// Turns the line-drawing dial with mouse drags and checks the base angle, the preview log and the
// colours painted around it. The rig starts from length 30, 16 divisions and base angle 0, in
// whole degrees, and runs on a hand-driven clock, declared first so that it outlives the dialog. A
// drag adds the angle swept since its press to the base angle, so where it starts does not matter,
// only how far it goes. Previews come from a wait started by the release, so tests advance the
// clock before reading the log.
struct LineRig {
    platform::ManualControlClock clock;
    std::vector<int32_t> record{3201, 30, 16, 0};
    RecordingCommand command{256, 4};
    std::unique_ptr<FilterByLineDlg> dialog;
    LineRig() {
        // The last previewed values are static, so they are put back to the defaults before the
        // dialog is made.
        std::ranges::copy(FilterByLineDlg::dialogTable().record.defaults,
                          FilterByLineDlg::lastPreviewed().begin());
        dialog = std::make_unique<FilterByLineDlg>(command, record);
        dialog->show();
        click(buttonOf(*dialog, 3009));
        // Lets the wait started by switching the preview on run out, so that its entry can be
        // discarded with the log.
        clock.advance(250);
        command.take();
    }
    // An offset in pixels from the dial's centre, with y growing downward: (0, -20) is straight
    // above.
    QPoint at(int dx, int dy) const { return padCentre(dialog->dialFrameRect()) + QPoint(dx, dy); }
    void mouse(QEvent::Type type, QPoint p) { sliderMouse(*dialog, type, p); }
    // One drag from straight above to straight right: a quarter turn clockwise.
    void quarterTurn() {
        // The press only sets the starting direction. The moves add 45 degrees each, and the
        // release, at the last move's point, adds nothing.
        mouse(QEvent::MouseButtonPress, at(0, -20));
        mouse(QEvent::MouseMove, at(14, -14));
        mouse(QEvent::MouseMove, at(20, 0));
        mouse(QEvent::MouseButtonRelease, at(20, 0));
    }
};

TEST(FilterLineDrawingDialog, AClickAloneLeavesTheDial) {
    LineRig rig;
    rig.mouse(QEvent::MouseButtonPress, rig.at(20, 0));
    rig.mouse(QEvent::MouseButtonRelease, rig.at(20, 0));
    // The press is at 90 degrees, but with no movement there is nothing to add, so the base stays
    // 0.
    EXPECT_EQ(rig.record[3], 0);
    // The release still asks for a preview, of the values as they stand.
    rig.clock.advance(1000);
    EXPECT_EQ(rig.command.take(), (Log{"preview 30 16 0"}));
}

TEST(FilterLineDrawingDialog, TurnsAddUpBeyond360AndPreviewOnceAfterEachRelease) {
    LineRig rig;
    rig.mouse(QEvent::MouseButtonPress, rig.at(0, -20));
    rig.mouse(QEvent::MouseMove, rig.at(20, 0));
    EXPECT_EQ(rig.record[3], 90);
    rig.clock.advance(1000);
    EXPECT_TRUE(rig.command.take().empty());
    rig.mouse(QEvent::MouseButtonRelease, rig.at(20, 0));
    rig.clock.advance(250);
    EXPECT_EQ(rig.command.take(), (Log{"preview 30 16 90"}));
    // Between drags the pointer jumps back from the right to the top; a new press starts a new
    // count, so that jump is not taken off.
    for (int i = 0; i < 4; ++i) rig.quarterTurn();
    // 90 from the first drag and 4 * 90 from these give 450, which is kept whole rather than
    // reduced to 90.
    EXPECT_EQ(rig.record[3], 450);
    rig.clock.advance(250);
    // The clock stood still during the four drags, so their releases share one wait and give one
    // preview with the final angle.
    EXPECT_EQ(rig.command.take(), (Log{"preview 30 16 450"}));
}

TEST(FilterLineDrawingDialog, WedgesShowTheHuesFromTheBaseAngle) {
    EXPECT_EQ(pureHue(0), qRgb(255, 0, 0));
    EXPECT_EQ(pureHue(60), qRgb(255, 255, 0));
    // Halfway between yellow at 60 and green at 120, red has fallen to 127.5, which rounds up to
    // 128.
    EXPECT_EQ(pureHue(90), qRgb(128, 255, 0));
    EXPECT_EQ(pureHue(180), qRgb(0, 255, 255));
    EXPECT_EQ(pureHue(300), qRgb(255, 0, 255));

    LineRig rig;
    const QRect square = rig.dialog->dialRect();
    const int side = square.width();
    // Reads the colour at an angle clockwise from straight up, at 0.3 of the side from the centre.
    // It grabs the dial anew on each call, so it shows the state after the latest drag.
    const auto pixelAt = [&](double degrees) {
        const QImage shot =
            rig.dialog->grab(square).toImage().convertToFormat(QImage::Format_RGB32);
        const double t = degrees * 3.14159265358979 / 180.0;
        return shot.pixel(int(side / 2 + 0.3 * side * std::sin(t)),
                          int(side / 2 - 0.3 * side * std::cos(t)));
    };
    // Samples sit 5 degrees past hues 0, 120 and 240, off the base line and the wedges' edges.
    EXPECT_EQ(pixelAt(5), qRgb(255, 0, 0));
    EXPECT_EQ(pixelAt(125), qRgb(0, 255, 0));
    EXPECT_EQ(pixelAt(245), qRgb(0, 0, 255));
    // The base line, straight up and down (a pixel's slant either side of the centre column).
    const QImage shot = rig.dialog->grab(square).toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb text = platform::sysColor(platform::COLOR_WINDOWTEXT).rgb();
    for (int y : {side / 2 - int(0.3 * side), side / 2 + int(0.3 * side)})
        EXPECT_TRUE(shot.pixel(side / 2, y) == text || shot.pixel(side / 2 - 1, y) == text) << y;
    rig.quarterTurn();
    // With the base now at 90, the same hues lie a quarter turn further on: red at 90 + 5 and
    // green at 90 + 125.
    EXPECT_EQ(pixelAt(95), qRgb(255, 0, 0));
    EXPECT_EQ(pixelAt(215), qRgb(0, 255, 0));
}

TEST(FilterLineDrawingDialog, BlocksTakeAnyBaseAngle) {
    using Command = DialogFilterCommand<CFilterByLine, FilterByLineDlg>;
    const auto blockOf = [](int32_t length, int32_t divisions, int32_t base) {
        std::vector<uint8_t> out;
        for (int32_t f : {3201, length, divisions, base})
            for (int shift = 0; shift < 32; shift += 8)
                out.push_back(uint8_t(uint32_t(f) >> shift));
        return out;
    };
    Command::installDefaults();
    Command command;
    // A length of 401 and 181 divisions are each refused with the other fields good, while the
    // base angle passes even at the largest 32-bit value and below zero.
    EXPECT_FALSE(command.loadParams(blockOf(401, 16, 0)));
    EXPECT_FALSE(command.loadParams(blockOf(30, 181, 0)));
    EXPECT_TRUE(command.loadParams(blockOf(30, 16, INT32_MAX)));
    EXPECT_TRUE(command.loadParams(blockOf(30, 16, -720)));
}

}  // namespace
