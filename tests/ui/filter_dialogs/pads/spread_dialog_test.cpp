// The picture tiling dialog: the dial answers the mouse (directions from the pointer, one
// preview at the release), the grid follows the rate and the drag, and the dial is drawn inside
// its ellipse.
#include <gtest/gtest.h>

#include <cmath>

#include "filters/third/commands/filter_spread_command.h"
#include "platform/controls/system_colors.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/base/dialog_filter_command.h"
#include "ui/filter_dialogs/pads/pointer_angle.h"
#include "ui/filter_dialogs/pads/spread_dialog.h"

using namespace filterdialogtest;

namespace {

// Checks the tiling dialog by turning its dial with mouse events and by reading pixels of its dial
// and its tile grid. SpreadRig owns the three-value record of tag, rate and angle, which the
// dialog edits in place, and a command whose log shows when a preview happened. Mouse positions
// are offsets from padCentre() of the dial's frame, so the tests do not depend on the layout. The
// block test works on DialogFilterCommand and its static record instead.
struct SpreadRig {
    std::vector<int32_t> record{3560, 75, 0};
    RecordingCommand command{312, 3};
    std::unique_ptr<FilterSpreadDlg> dialog;
    SpreadRig() {
        const auto d = FilterSpreadDlg::dialogTable().record.defaults;
        // Static values from an earlier test would otherwise decide what counts as already
        // previewed.
        std::ranges::copy(d, FilterSpreadDlg::lastPreviewed().begin());
        dialog = std::make_unique<FilterSpreadDlg>(command, record);
        dialog->show();
        click(buttonOf(*dialog, 3009));
        command.take();
    }
    // Uses the same centre rule as the dial tests: left + width / 2, not QRect::center().
    QPoint centre() const { return padCentre(dialog->dialFrameRect()); }
    void mouse(QEvent::Type type, QPoint at) { sliderMouse(*dialog, type, at); }
};

TEST(FilterSpreadDialog, DialClicksSetTheDirectionAndPreviewAtTheRelease) {
    struct Case {
        QPoint offset;
        int32_t angle;
        const char* why;
    };
    // Angles run clockwise from the top. They equal pointerWholeDegrees() less 90: left is 0 there
    // and so -90 here, not 270.
    const Case cases[] = {
        {{0, -20}, 0, "above"},
        {{20, 0}, 90, "right"},
        {{0, 20}, 180, "below"},
        {{-20, 0}, -90, "left"},
    };
    for (const Case& k : cases) {
        SpreadRig rig;
        const QPoint at = rig.centre() + k.offset;
        rig.mouse(QEvent::MouseButtonPress, at);
        // The angle is in the record from the press on, while the log stays empty until the
        // release.
        EXPECT_EQ(rig.record[2], k.angle) << k.why;
        EXPECT_TRUE(rig.command.take().empty()) << k.why;
        rig.mouse(QEvent::MouseButtonRelease, at);
        EXPECT_EQ(rig.command.take(),
                  (std::vector<std::string>{"preview 75 " + std::to_string(k.angle)}))
            << k.why;
    }
}

TEST(FilterSpreadDialog, ADragPreviewsOnceAtItsEndAndResetTurnsTheDialBack) {
    SpreadRig rig;
    const QPoint c = rig.centre();
    // Taken at angle 0 as the reference for the grid's change during the drag.
    const QImage before = rig.dialog->grab(rig.dialog->gridRect()).toImage();
    rig.mouse(QEvent::MouseButtonPress, c + QPoint(0, -20));
    rig.mouse(QEvent::MouseMove, c + QPoint(20, -20));
    // 20 right and 20 up is halfway between above (0) and right (90).
    EXPECT_EQ(rig.record[2], 45);
    // The grid follows the drag before any preview.
    EXPECT_NE(rig.dialog->grab(rig.dialog->gridRect()).toImage(), before);
    rig.mouse(QEvent::MouseMove, c + QPoint(20, 0));
    EXPECT_TRUE(rig.command.take().empty());
    // The release is at another point than the last move, which stood at 90. The preview of 135
    // shows that the release position itself is taken.
    rig.mouse(QEvent::MouseButtonRelease, c + QPoint(20, 20));
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 75 135"}));
    // A press outside the dial does not turn it.
    rig.mouse(QEvent::MouseButtonPress, QPoint(2, 2));
    rig.mouse(QEvent::MouseButtonRelease, QPoint(2, 2));
    // The corner of the dialog lies up and left of the dial, so a press taken there would have
    // changed the 135.
    EXPECT_EQ(rig.record[2], 135);
    // Button 3010 puts back rate 75 and angle 0 and previews them once.
    click(buttonOf(*rig.dialog, 3010));
    EXPECT_EQ(rig.record, (std::vector<int32_t>{3560, 75, 0}));
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 75 0"}));
}

TEST(FilterSpreadDialog, RateHundredDrawsOneTileFillingTheSquare) {
    SpreadRig rig;
    typeOver(editOf(*rig.dialog, 3560), "100");
    EXPECT_EQ(rig.record[1], 100);
    const QRect area = rig.dialog->gridRect();
    const QImage got = rig.dialog->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    // One tile whose edges lie on the square's border: a white square with a black frame.
    QImage want(area.size(), QImage::Format_RGB32);
    want.fill(Qt::white);
    // One index runs along both the rows and the columns, which works because the area is square;
    // the assertion below holds the test to that.
    for (int i = 0; i < area.width(); ++i) {
        want.setPixel(i, 0, qRgb(0, 0, 0));
        want.setPixel(i, area.height() - 1, qRgb(0, 0, 0));
        want.setPixel(0, i, qRgb(0, 0, 0));
        want.setPixel(area.width() - 1, i, qRgb(0, 0, 0));
    }
    ASSERT_EQ(area.width(), area.height());
    EXPECT_EQ(got, want);
}

TEST(FilterSpreadDialog, DialShowsTicksAndTheNeedleInsideItsEllipse) {
    SpreadRig rig;
    rig.mouse(QEvent::MouseButtonPress, rig.centre() + QPoint(20, 0));
    rig.mouse(QEvent::MouseButtonRelease, rig.centre() + QPoint(20, 0));
    const QRect square = rig.dialog->dialRect();
    // The whole dialog is grabbed, so positions in the image are dialog coordinates, like those of
    // dialRect().
    const QImage shot = rig.dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb text = platform::sysColor(platform::COLOR_WINDOWTEXT).rgb();
    const QRgb window = platform::sysColor(platform::COLOR_WINDOW).rgb();
    const int side = square.width();
    // The division is done in integers before the conversion: a side of 101 gives 50, not 50.5.
    const double c = side / 2;
    // Sixteen ticks, 22.5 degrees apart and clockwise from the top, so x takes the sine and y
    // minus the cosine. At side 100, tick 4 (90 degrees) lies at (50 + 47, 50).
    for (int k = 0; k < 16; ++k) {
        const double t = k * 22.5 * 3.14159265358979 / 180.0;
        const QPoint tick(square.left() + int(c + 0.47 * side * std::sin(t)),
                          square.top() + int(c - 0.47 * side * std::cos(t)));
        EXPECT_EQ(shot.pixel(tick), text) << "tick " << k;
    }
    // The needle points right (90 degrees): the row through the centre is text out to 0.45 x
    // side, and window colour beyond it and above it.
    const int y = square.top() + int(c);
    // Starts 2 pixels off the centre and stops short of the tip, where rounding could decide a
    // pixel. At side 100 it checks 2 to 43 for a needle of length 45.
    for (int r = 2; r < int(0.45 * side) - 1; ++r)
        EXPECT_EQ(shot.pixel(square.left() + int(c) + r, y), text) << r;
    // Straight up at 0.3 x side there is neither needle nor tick, as the ticks lie at 0.47 x side.
    EXPECT_EQ(shot.pixel(square.left() + int(c), y - int(0.3 * side)), window);
    // Outside the ellipse the dialog's own background shows, not the dial's square.
    const QRgb background = shot.pixel(square.left() - 1, square.top());
    EXPECT_EQ(shot.pixel(square.topLeft()), background);
    EXPECT_EQ(shot.pixel(square.right(), square.bottom()), background);
}

TEST(FilterSpreadDialog, BlocksTakeAnyAngleAndRatesInRange) {
    using Command = DialogFilterCommand<CFilterSpread, FilterSpreadDlg>;
    // Writes the tag, rate and angle low byte first, 12 bytes in all: 3560 becomes E8 0D 00 00.
    const auto blockOf = [](int32_t rate, int32_t angle) {
        std::vector<uint8_t> out;
        for (int32_t f : {3560, rate, angle})
            for (int shift = 0; shift < 32; shift += 8)
                out.push_back(uint8_t(uint32_t(f) >> shift));
        return out;
    };
    Command::installDefaults();
    Command command;
    EXPECT_FALSE(command.loadParams(blockOf(0, 0)));
    EXPECT_FALSE(command.loadParams(blockOf(101, 0)));
    // The angle has no range check, and even the smallest int32 is stored unchanged.
    EXPECT_TRUE(command.loadParams(blockOf(100, INT32_MIN)));
    EXPECT_EQ(Command::currentRecord()[2], INT32_MIN);
    const auto shortBlock = std::vector<uint8_t>(8, 0);
    // Two values instead of three: the length alone is enough for a refusal.
    EXPECT_FALSE(command.loadParams(shortBlock));
}

}  // namespace
