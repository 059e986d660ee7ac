// The backlight dialog: what a press takes hold of, points held to the area, the halo without
// bound, the preview after the drag, the area's drawing and the block checks.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "filters/light/light_commands.h"
#include "platform/controls/control_clock.h"
#include "platform/controls/system_colors.h"
#include "tests/ui/filter_dialogs/opened_dialog.h"
#include "ui/filter_dialogs/base/dialog_filter_command.h"
#include "ui/filter_dialogs/pads/lens_flare_dialog.h"

using namespace filterdialogtest;

namespace {

using Log = std::vector<std::string>;
using Mode = FilterLensFlareDlg::DragMode;

// Presses, drags and releases on the flare dialog's area, then reads back what was taken hold of,
// the record, the preview log and the painted pixels. A record holds nine integers; the last five
// are floats stored as bits, so the two small converters translate between them and the
// percentages the tests think in. Most tests turn percentages into pixels with the dialog's own
// pointOf, which lands on whole pixels, so results read back from a drag are exact only where a
// limit fixes them. The final test feeds byte blocks to the real command and its shared current
// record.
int32_t bits(float v) {
    return std::bit_cast<int32_t>(v);
}
float floatOf(int32_t v) {
    return std::bit_cast<float>(v);
}
// Builds a record with flare set 1 from the source, the end point and the halo's radius, all in
// percent of the area. They land in fields 4 and 5, 6 and 7, and 8.
std::vector<int32_t> flare(float sx, float sy, float ex, float ey, float halo) {
    return {3244, 1, 100, 0, bits(sx), bits(sy), bits(ex), bits(ey), bits(halo)};
}

TEST(FilterLensFlareDialog, APressTakesHoldByPrecedence) {
    struct Case {
        std::vector<int32_t> record;
        QPointF press;  // percent of the area
        Mode want;
        const char* why;
    };
    // The halo's rim wins over both points, and the end point wins over the source. At (21, 21)
    // the source is about 1.4 away and the end point about 5.7, yet the end point is taken, so
    // order decides and not distance. In the last case the press is about 44.7 from either point,
    // well off the rim at 30.
    const Case cases[] = {
        {flare(20, 20, 80, 80, 30), {20, 20}, Mode::Source, "on the source"},
        {flare(20, 20, 80, 80, 30), {80, 80}, Mode::End, "on the end point"},
        {flare(20, 20, 25, 25, 30), {21, 21}, Mode::End, "near both: the end point"},
        {flare(20, 20, 80, 80, 30), {50, 20}, Mode::Halo, "on the halo's rim"},
        {flare(20, 20, 25, 20, 5), {25, 20}, Mode::Halo, "the rim over both points"},
        {flare(20, 20, 80, 80, 30), {60, 40}, Mode::None, "nothing near"},
    };
    for (const Case& k : cases) {
        // A fresh dialog for each case, so a point moved by one press cannot shift what the next
        // one finds.
        OpenedFilterDialog<FilterLensFlareDlg> open(k.record);
        const QPoint at = open.dialog.pointOf(float(k.press.x()), float(k.press.y()));
        sliderMouse(open.dialog, QEvent::MouseButtonPress, at);
        EXPECT_EQ(open.dialog.dragMode(), k.want) << k.why;
        sliderMouse(open.dialog, QEvent::MouseButtonRelease, at);
        EXPECT_EQ(open.dialog.dragMode(), Mode::None) << k.why;
    }
}

TEST(FilterLensFlareDialog, PointsStayInTheAreaAndTheHaloGrowsWithoutBound) {
    OpenedFilterDialog<FilterLensFlareDlg> open;
    const QRect area = open.dialog.areaRect();
    const QPoint source = open.dialog.pointOf(20, 20);
    sliderMouse(open.dialog, QEvent::MouseButtonPress, source);
    sliderMouse(open.dialog, QEvent::MouseMove, area.topLeft() - QPoint(40, 40));
    // The drag first goes beyond the top left corner, then ends beyond the right edge halfway
    // down. The release point itself counts, and being held at the corner on the way leaves
    // nothing behind.
    sliderMouse(open.dialog, QEvent::MouseButtonRelease,
                QPoint(area.right() + 40, area.top() + area.height() / 2));
    EXPECT_EQ(floatOf(open.record[4]), 100.0f);
    // The height is also divided by the area's width, the same scale as for x.
    EXPECT_FLOAT_EQ(floatOf(open.record[5]), float((area.height() / 2) * 100.0 / area.width()));
    // The halo: from its rim (the source now at the right edge) to far beyond the area.
    const QPoint rim =
        open.dialog.pointOf(100, floatOf(open.record[5])) - QPoint(int(area.width() * 0.3), 0);
    // The source sits on the right edge, so the rim is looked for to its left, 30 percent of the
    // width away. The halo's drag has to start there, or the moves below would not change its
    // size.
    sliderMouse(open.dialog, QEvent::MouseButtonPress, rim);
    ASSERT_EQ(open.dialog.dragMode(), Mode::Halo);
    sliderMouse(open.dialog, QEvent::MouseMove, rim - QPoint(2 * area.width(), 0));
    // The radius is the pointer's distance from the source: 30 percent plus two whole widths is
    // about 230, past the 100 that limits the points.
    EXPECT_GT(floatOf(open.record[8]), 200.0f);
    // A million pixels away: held at the engine's 10000 percent, drawn without overflow.
    sliderMouse(open.dialog, QEvent::MouseButtonRelease, QPoint(-1000000, rim.y()));
    EXPECT_EQ(floatOf(open.record[8]), 10000.0f);
    // Painting with the largest halo is part of the check: the grab makes the dialog draw it.
    EXPECT_FALSE(open.dialog.grab().isNull());
    EXPECT_EQ(open.record[1], 1);  // the flare set is never touched
}

TEST(FilterLensFlareDialog, ADragPreviewsOnceAfterTheReleaseAndResetKeepsTheFlareSet) {
    // Made before the dialog and so destroyed after it; time passes only when a test advances this
    // clock.
    platform::ManualControlClock clock;
    OpenedFilterDialog<FilterLensFlareDlg> open(
        {3244, 2, 100, 0, bits(20), bits(20), bits(80), bits(80), bits(30)});
    open.previewOn();
    clock.advance(250);
    // Drops the preview caused by switching it on, so the log below belongs to the drag.
    open.command.take();
    sliderMouse(open.dialog, QEvent::MouseButtonPress, open.dialog.pointOf(80, 80));
    sliderMouse(open.dialog, QEvent::MouseMove, open.dialog.pointOf(60, 70));
    clock.advance(1000);
    // However long the button stays down, no preview is made.
    EXPECT_TRUE(open.command.take().empty());
    sliderMouse(open.dialog, QEvent::MouseButtonRelease, open.dialog.pointOf(50, 50));
    clock.advance(250);
    const Log log = open.command.take();
    ASSERT_EQ(log.size(), 1u);
    // A search from the end limited to position 0 asks whether the entry starts with this text.
    // The rest holds float bits that depend on pixel rounding, so it is left out.
    EXPECT_EQ(log[0].rfind("preview 2 100 0 ", 0), 0u) << log[0];
    // One pixel is worth 100 / width percent, hence the tolerance.
    EXPECT_NEAR(floatOf(open.record[6]), 50.0f, 1.5f);
    pickListEntry(open.dialog, 3247, 2);
    click(buttonOf(open.dialog, 3010));
    EXPECT_EQ(open.record, flare(20, 20, 80, 80, 30));
}

TEST(FilterLensFlareDialog, AreaShowsTheSourceHaloAndEndPoint) {
    OpenedFilterDialog<FilterLensFlareDlg> open(flare(50, 50, 80, 50, 25));
    const QRect area = open.dialog.areaRect();
    const int side = area.width();
    const QImage shot = open.dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb text = platform::sysColor(platform::COLOR_WINDOWTEXT).rgb();
    const QRgb window = platform::sysColor(platform::COLOR_WINDOW).rgb();
    const QPoint s = open.dialog.pointOf(50, 50), e = open.dialog.pointOf(80, 50);
    // The radius in pixels, cut to a whole number: a quarter of the side.
    const int halo = int(side * 25 * 0.01);
    EXPECT_EQ(shot.pixel(s + QPoint(0, -4)), text);  // the cross
    EXPECT_EQ(shot.pixel(s + QPoint(0, 5)), text);
    EXPECT_EQ(shot.pixel(s + QPoint(0, 7)), window);
    // The rim is read above and to the left, because to the right the line to the end point
    // crosses it and would give the text colour anyway.
    EXPECT_EQ(shot.pixel(s + QPoint(0, -halo)), text);  // the halo
    EXPECT_EQ(shot.pixel(s + QPoint(-halo, 0)), text);
    // This point is about 0.7 of the radius from the source, so it shows that the halo is a ring
    // and not filled.
    EXPECT_EQ(shot.pixel(s + QPoint(-halo / 2, halo / 2)), window);
    // At 65 percent, clear of both crosses and of the rim at 75.
    EXPECT_EQ(shot.pixel((s + e) / 2), text);  // the line between
    EXPECT_EQ(shot.pixel(e + QPoint(0, -4)), text);
}

TEST(FilterLensFlareDialog, BlocksOutsideTheRangesAreRefused) {
    using Command = DialogFilterCommand<CFilterLensFlare, FilterLensFlareDlg>;
    // Writes each field as four bytes, lowest first.
    const auto blockOf = [](std::vector<int32_t> fields) {
        std::vector<uint8_t> out;
        for (int32_t f : fields)
            for (int shift = 0; shift < 32; shift += 8)
                out.push_back(uint8_t(uint32_t(f) >> shift));
        return out;
    };
    Command::installDefaults();
    Command command;
    struct Case {
        std::vector<int32_t> fields;
        bool takes;
        const char* why;
    };
    // Both ends of the points' range, 0 and 100, and the largest halo in one block, which must be
    // accepted.
    auto flareSet2 = flare(0, 100, 100, 0, 10000);
    flareSet2[1] = 2;
    auto flareSet3 = flare(20, 20, 80, 80, 30);
    flareSet3[1] = 3;
    // Each refused record differs from a good one in a single field, so the refusal can be laid to
    // that field. NaN needs its own case because every ordered comparison with it is false, which
    // a test for too small or too large would let through.
    const Case cases[] = {
        {flareSet2, true, "the ends of every range, flare set 2"},
        {flareSet3, false, "flare set 3"},
        {flare(20, 20, 80, 80, 10001), false, "halo beyond 10000"},
        {flare(-1, 20, 80, 80, 30), false, "a point below 0"},
        {flare(20, 20, 80, 100.5f, 30), false, "a point beyond 100"},
        {flare(20, std::nanf(""), 80, 80, 30), false, "not a number"},
        {flare(20, 20, 80, 80, INFINITY), false, "an endless halo"},
    };
    for (const Case& k : cases) EXPECT_EQ(command.loadParams(blockOf(k.fields)), k.takes) << k.why;
    // The loop above has already loaded a block with flare set 2, so the defaults go back first;
    // otherwise the 2 read below could be left over from it.
    Command::installDefaults();
    ASSERT_TRUE(command.loadParams(blockOf(flareSet2)));
    EXPECT_EQ(Command::currentRecord()[1], 2);
    // The current record outlives the test, so it is left at the defaults.
    Command::installDefaults();
}

}  // namespace
