// The rotated copy dialog: the pane places the centre relative to the whole pane, draws the
// first copy even when the filter would draw none, stops at the smallest ratio, and the angle's
// edit cannot type below -99.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "filters/third/commands/filter_self_copy_command.h"
#include "platform/controls/system_colors.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "tests/ui/filter_dialogs/param_block_cases.h"
#include "ui/filter_dialogs/base/dialog_filter_command.h"
#include "ui/filter_dialogs/pads/self_copy_dialog.h"

using namespace filterdialogtest;

namespace {

// Checks the rotated copy dialog from three sides: clicks and typing against the record and log,
// the list from selfCopyOutlines() against expected counts, and grabbed pixels against polygons.
// SelfCopyRig owns a seven-value record that the dialog edits in place: tag, ratio, angle,
// smallest ratio, centre x, centre y and the clip flag. Drawing tests pass a start record to
// choose the picture, then read the pane from the open dialog. The block test uses
// DialogFilterCommand and needs no rig.
struct SelfCopyRig {
    // The dialog writes into this vector, so it is declared first and destroyed last.
    std::vector<int32_t> record;
    RecordingCommand command{365, 7};
    std::unique_ptr<FilterSelfCopyDlg> dialog;
    explicit SelfCopyRig(std::vector<int32_t> start = {3870, 90, 10, 30, 50, 50, 0})
        : record(std::move(start)) {
        const auto d = FilterSelfCopyDlg::dialogTable().record.defaults;
        // The last previewed values are static, so they are reset to the table's defaults whatever
        // start record the test passes.
        std::ranges::copy(d, FilterSelfCopyDlg::lastPreviewed().begin());
        dialog = std::make_unique<FilterSelfCopyDlg>(command, record);
        dialog->show();
        click(buttonOf(*dialog, 3009));
        // Empties the log, so only the test's own actions are counted.
        command.take();
    }
    // Press and release at one point make a complete gesture, which gives one preview.
    void clickAt(QPoint at) {
        sliderMouse(*dialog, QEvent::MouseButtonPress, at);
        sliderMouse(*dialog, QEvent::MouseButtonRelease, at);
    }
};

TEST(FilterSelfCopyDialog, ClicksPlaceTheCentreInPercentOfTheWholePane) {
    SelfCopyRig rig;
    // A picture twice as wide as high: the pane's top rows lie above the picture, yet count.
    rig.dialog->setPictureSize(200, 100);
    const QRect control = rig.dialog->pane().control;
    struct Case {
        QPoint at;
        int32_t x, y;
        const char* why;
    };
    const int w = control.width();
    // Percentages are cut to whole numbers. At w = 101 the quarter point is 104 / 4 = 26, giving
    // 2600 / 101 = 25; the half point is 51, giving 50; the last pixel gives 10000 / 101 = 99. So
    // 100 is out of reach for a click on a pixel of the pane and needs the drag below.
    const Case cases[] = {
        {control.topLeft(), 0, 0, "the pane's corner, above the picture"},
        {control.topLeft() + QPoint((w + 3) / 4, (w + 1) / 2), 25, 50, "a quarter, half down"},
        {control.topLeft() + QPoint(w - 1, w - 1), (w - 1) * 100 / w, (w - 1) * 100 / w,
         "the last pixel"},
    };
    for (const Case& k : cases) {
        rig.clickAt(k.at);
        EXPECT_EQ(rig.record[4], k.x) << k.why;
        EXPECT_EQ(rig.record[5], k.y) << k.why;
        EXPECT_EQ(rig.command.take(),
                  (std::vector<std::string>{"preview 90 10 30 " + std::to_string(k.x) + " " +
                                            std::to_string(k.y) + " 0"}))
            << k.why;
    }
    // Dragged beyond the pane: its far edges.
    sliderMouse(*rig.dialog, QEvent::MouseButtonPress, control.center());
    sliderMouse(*rig.dialog, QEvent::MouseMove, control.bottomRight() + QPoint(40, 40));
    sliderMouse(*rig.dialog, QEvent::MouseButtonRelease, control.bottomRight() + QPoint(40, 40));
    EXPECT_EQ(rig.record[4], 100);
    EXPECT_EQ(rig.record[5], 100);
}

TEST(FilterSelfCopyDialog, CopiesRunFromTheFirstDownToTheSmallestRatio) {
    struct Case {
        int32_t ratio, minRatio;
        size_t copies;
        const char* why;
    };
    // Copy n has the size ratio^n and is drawn while that is not below the smallest ratio; the
    // first is drawn in any case. With a smallest ratio of 0 the half percent limit ends the list,
    // since 0.99^n never reaches 0.
    const Case cases[] = {
        {90, 30, 11, "0.9^11 = 0.31, 0.9^12 = 0.28"},
        {10, 30, 1, "the first copy is already below the smallest: still drawn"},
        {99, 0, 527, "down to half a percent: 0.99^527 = 0.0050 drawn, 0.99^528 = 0.0049 not"},
        {50, 50, 1, "0.5 is the smallest: drawn, 0.25 not"},
    };
    for (const Case& k : cases) {
        const std::vector<int32_t> record{3870, k.ratio, 10, k.minRatio, 50, 50, 0};
        EXPECT_EQ(selfCopyOutlines(100, 500, 500, record).size(), k.copies) << k.why;
    }
}

TEST(FilterSelfCopyDialog, RatioTenStillShowsTheFirstCopy) {
    SelfCopyRig rig({3870, 10, 30, 30, 50, 50, 0});
    const PicturePane& pane = rig.dialog->pane();
    const int side = pane.side();
    // The first copy written out: the picture (side - 1 square) scaled by 0.1 about its centre
    // and turned by -30 degrees.
    const double half = (side - 1) / 2.0, s = 0.1, t = -30 * 0.017453292;
    QPolygon copy;
    for (const auto& [ux, uy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
        const double dx = ux * half * s, dy = uy * half * s;
        copy << QPoint(int(half + dx * std::cos(t) - dy * std::sin(t)),
                       int(half + dx * std::sin(t) + dy * std::cos(t)));
    }
    QImage want(side, side, QImage::Format_RGB32);
    want.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&want);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawPolygon(copy);
    }
    const QImage got =
        rig.dialog->grab(pane.drawing).toImage().convertToFormat(QImage::Format_RGB32);
    // Compares every pixel, so a second copy or a shifted corner would fail as well.
    EXPECT_EQ(got, want);
    // One corner must really be black, so two blank images could not pass.
    EXPECT_EQ(got.pixel(copy.point(0)), qRgb(0, 0, 0));
}

TEST(FilterSelfCopyDialog, ClipCutsEachCopyAtItsParent) {
    // Copies turned 45 degrees each reach outside their parent; clipped, no ink lies outside
    // the first copy.
    SelfCopyRig rig({3870, 90, 45, 50, 50, 50, 1});
    const PicturePane& pane = rig.dialog->pane();
    const auto outlines =
        selfCopyOutlines(pane.side(), pane.sourceWidth, pane.sourceHeight, rig.record);
    // Stops the test here, because outlines[0] and outlines[1] are indexed below.
    ASSERT_GT(outlines.size(), 2u);
    const QImage got =
        rig.dialog->grab(pane.drawing).toImage().convertToFormat(QImage::Format_RGB32);
    const QRegion first(outlines[0]);
    int outside = 0;
    // A black pixel counts as outside only if both the region and the polygon test exclude it,
    // which leaves room for differences along the edge.
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) == qRgb(0, 0, 0) && !first.contains(QPoint(x, y)) &&
                !outlines[0].containsPoint(QPoint(x, y), Qt::OddEvenFill))
                ++outside;
    // Only the first copy's own outline pixels may lie on its edge.
    EXPECT_LT(outside, 4 * pane.side());
    // Unclipped, the second copy's corners stick out of the first.
    click(buttonOf(*rig.dialog, 3876));
    // Button 3876 is the clip switch: the rig started with 1 and one click clears it.
    EXPECT_EQ(rig.record[6], 0);
    const QImage loose =
        rig.dialog->grab(pane.drawing).toImage().convertToFormat(QImage::Format_RGB32);
    // The second copy's half diagonal is 0.81 x 0.707 = 0.57 x side, more than the first copy's
    // half side of 0.45 x side. Being turned 45 degrees further, its corners stick out through the
    // middle of the first copy's edges.
    const QPoint corner = outlines[1].point(0);
    EXPECT_FALSE(outlines[0].containsPoint(corner, Qt::OddEvenFill));
    EXPECT_EQ(loose.pixel(corner), qRgb(0, 0, 0));
    // The same pixel is black without the clip and not black with it, so the clip alone makes the
    // difference.
    EXPECT_NE(got.pixel(corner), qRgb(0, 0, 0));
}

TEST(FilterSelfCopyDialog, TheAngleEditStopsAtThreeCharactersAndTheSliderGoesFurther) {
    SelfCopyRig rig;
    typeOver(editOf(*rig.dialog, 3872), "-200");
    // The fourth character is refused and the first three stay, so -200 ends as -20.
    EXPECT_EQ(rig.record[2], -20);
    dragThumb(sliderOf(*rig.dialog, 3873), {-300, -359});
    EXPECT_EQ(rig.record[2], -359);
    // The limit holds for typing only: text set by the slider shows all four characters.
    EXPECT_EQ(editOf(*rig.dialog, 3872).text(), "-359");
}

TEST(FilterSelfCopyDialog, BlocksAreTakenOnlyWithTheirSizeAndRanges) {
    using Command = DialogFilterCommand<CFilterSelfCopy, FilterSelfCopyDlg>;
    // Seven values make 28 bytes, so the block without the clip flag is refused at 24. The
    // accepted block takes the ends of the ranges: ratio 99, angle -359, smallest 0, centres 0 and
    // 100.
    const ParamBlockCase cases[] = {
        {paramBlockOf({3870, 99, -359, 0, 0, 100, 1}), true, "the ends"},
        {paramBlockOf({3870, 90, -360, 30, 50, 50, 0}), false, "angle -360"},
        {paramBlockOf({3870, 0, 10, 30, 50, 50, 0}), false, "ratio 0"},
        {paramBlockOf({3870, 90, 10, 100, 50, 50, 0}), false, "smallest 100"},
        {paramBlockOf({3870, 90, 10, 30, 101, 50, 0}), false, "centre 101"},
        {paramBlockOf({3870, 90, 10, 30, 50, 50}), false, "24 bytes"},
    };
    expectBlocksTaken<Command>(cases);
}

}  // namespace
