// The radial gradation and radial mosaic dialogs: the pane fits the picture keeping its aspect,
// a click or drag places the centre (clamped to the picture, one preview at the release), the
// pane shows the face colour beside the picture and the schematic inside it, and blocks are
// range-checked.
#include <gtest/gtest.h>

#include "books/pinsel/uzud_pinsel.h"
#include "engine/tree/root/fbitmap_root.h"
#include "filters/third/commands/filter_radiation_grad_command.h"
#include "filters/third/commands/filter_radiation_mozaic_command.h"
#include "platform/controls/system_colors.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "tests/ui/filter_dialogs/opened_dialog.h"
#include "ui/filter_dialogs/base/dialog_filter_command.h"
#include "ui/filter_dialogs/pads/radial_dialogs.h"

using namespace filterdialogtest;

namespace {

// Drives the two radial dialogs with synthetic mouse events, list picks and typed text, then
// checks the int32 record, the command's log and the grabbed pixels. RadialRig binds one dialog to
// its own record and RecordingCommand, so a test reads a value straight from the record and drains
// the log with take(). A press or move changes the record at once; a preview entry appears only
// when the gesture ends. The tests built on DialogFilterCommand use its static current record
// instead, which outlives a test and so starts from installDefaults().
template <class Dialog>
struct RadialRig {
    // Declared before command and dialog: the command's constructor takes record.size(), and the
    // dialog, which writes into this vector, is destroyed first.
    std::vector<int32_t> record;
    RecordingCommand command;
    std::unique_ptr<Dialog> dialog;
    // Opens the dialog on the table's defaults with a picture of the given size, switches it
    // through button 3009 and leaves the log empty.
    explicit RadialRig(int32_t width = 500, int32_t height = 500)
        : record(Dialog::dialogTable().record.defaults.begin(),
                 Dialog::dialogTable().record.defaults.end()),
          command(Dialog::kTemplate, record.size()) {
        const auto d = Dialog::dialogTable().record.defaults;
        // The last previewed values are static and would carry over from an earlier test, so they
        // are set back to the defaults before the dialog is built.
        std::ranges::copy(d, Dialog::lastPreviewed().begin());
        dialog = std::make_unique<Dialog>(command, record);
        dialog->setPictureSize(width, height);
        dialog->show();
        click(buttonOf(*dialog, 3009));
        // Drops whatever opening and the click logged, so a test sees only entries it caused.
        command.take();
    }
    // The picture's rectangle in dialog pixels, measured from the pane control's corner.
    QRect pictureOnControl() const {
        const PicturePane& pane = dialog->pane();
        // The picture rectangle counts from the drawing area, which lies 2 pixels inside the
        // control. For mouse positions it is moved by the control's own corner, without those 2
        // pixels.
        return pane.picture.translated(pane.control.topLeft());
    }
    void mouse(QEvent::Type type, QPoint at) { sliderMouse(*dialog, type, at); }
};

using GradRig = RadialRig<FilterRadiationGradDlg>;
using MozaicRig = RadialRig<FilterRadiationMozaicDlg>;

TEST(RadialDialogs, ATwoToOnePictureFillsThePanesWidthAndHalfItsHeight) {
    GradRig rig(200, 100);
    // A reference, so the later setPictureSize() call shows through it without asking for the pane
    // again.
    const PicturePane& pane = rig.dialog->pane();
    const int d = pane.side();
    EXPECT_EQ(pane.control.width(), pane.control.height());
    EXPECT_EQ(pane.drawing, pane.control.adjusted(2, 2, -2, -2));
    // With a side of 101 the picture is 101 x 50 and starts at row (101 - 50) / 2 = 25.
    EXPECT_EQ(pane.picture, QRect(0, (d - d / 2) / 2, d, d / 2));
    // Taller than wide: the height fills, the width is centred.
    rig.dialog->setPictureSize(100, 300);
    // With a side of 101 the width is 101 / 3 = 33 and the left edge (101 - 33) / 2 = 34.
    EXPECT_EQ(pane.picture, QRect((d - d / 3) / 2, 0, d / 3, d));
}

TEST(RadialDialogs, ClicksPlaceTheCentreInPercentOfThePictureClampedToItsEdges) {
    struct Case {
        QPoint (*at)(const QRect& picture);
        int32_t x, y;
        const char* why;
    };
    // The points are computed from the real picture rectangle, since the pane's pixel size is not
    // fixed here. Quarter and half are rounded up because a percentage cut to a whole number would
    // otherwise fall one short: at width 101, pixel 26 gives 2600 / 101 = 25, but pixel 25 gives
    // 24. The last point lies one past the right column, which is exactly 100 percent.
    const Case cases[] = {
        {[](const QRect& p) { return QPoint(p.left() + (p.width() + 3) / 4, p.top() - 3); }, 25, 0,
         "above the picture, a quarter across"},
        {[](const QRect& p) { return QPoint(p.left(), p.bottom() + 3); }, 0, 100,
         "below the picture's left edge"},
        {[](const QRect& p) { return p.topLeft() + QPoint(p.width(), (p.height() + 1) / 2); }, 100,
         50, "the right edge, half down"},
    };
    for (const Case& k : cases) {
        GradRig grad(400, 200);
        const QRect picture = grad.pictureOnControl();
        const QPoint at = k.at(picture);
        // A press outside the pane places nothing, so a point that missed the control would make
        // the checks below fail for the wrong reason.
        ASSERT_TRUE(grad.dialog->pane().control.contains(at)) << k.why;
        grad.mouse(QEvent::MouseButtonPress, at);
        // The record already holds the centre after the press; only the preview waits for the
        // release.
        EXPECT_EQ(grad.record[1], k.x) << k.why;
        EXPECT_EQ(grad.record[2], k.y) << k.why;
        EXPECT_TRUE(grad.command.take().empty()) << k.why;
        grad.mouse(QEvent::MouseButtonRelease, at);
        // The entry lists the record after its tag: the two centre values, then 1 16 50 untouched
        // from the defaults.
        EXPECT_EQ(grad.command.take(),
                  (std::vector<std::string>{"preview " + std::to_string(k.x) + " " +
                                            std::to_string(k.y) + " 1 16 50"}))
            << k.why;

        MozaicRig mozaic(400, 200);
        mozaic.mouse(QEvent::MouseButtonPress, k.at(mozaic.pictureOnControl()));
        mozaic.mouse(QEvent::MouseButtonRelease, k.at(mozaic.pictureOnControl()));
        // The mosaic's record has its type before the centre, so the same two percentages come one
        // place later.
        EXPECT_EQ(mozaic.command.take(),
                  (std::vector<std::string>{"preview 0 " + std::to_string(k.x) + " " +
                                            std::to_string(k.y) + " 50 5"}))
            << k.why;
    }
}

TEST(RadialDialogs, ADragOutsideClampsAndEndsAtTheReleaseOrAMoveWithoutTheButton) {
    GradRig rig(200, 100);
    const QRect picture = rig.pictureOnControl();
    rig.mouse(QEvent::MouseButtonPress, picture.center());
    // Both coordinates are clamped separately: far above and left gives 0 0, and the move below
    // gives 100 100.
    rig.mouse(QEvent::MouseMove, picture.topLeft() - QPoint(50, 50));
    EXPECT_EQ(rig.record[1], 0);
    EXPECT_EQ(rig.record[2], 0);
    rig.mouse(QEvent::MouseMove, picture.bottomRight() + QPoint(300, 300));
    EXPECT_EQ(rig.record[1], 100);
    EXPECT_EQ(rig.record[2], 100);
    // Three events have changed the centre by now, yet none of them previewed.
    EXPECT_TRUE(rig.command.take().empty());
    // Released outside the dialog: the next move arrives without the button and ends the drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(picture.topLeft()),
                     rig.dialog->mapToGlobal(QPointF(picture.topLeft())), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Sent straight to the dialog, because the event must carry Qt::NoButton as its button state;
    // that is how the dialog learns the button is up.
    QApplication::sendEvent(rig.dialog.get(), &move);
    EXPECT_FALSE(rig.dialog->tracking());
    // The record held 100 100 before this move. The preview of 0 0 shows that the ending move
    // still places the centre at its own position, and that the whole drag previews once.
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 0 0 1 16 50"}));
    // A press outside the pane places nothing.
    rig.mouse(QEvent::MouseButtonPress, rig.dialog->pane().control.topRight() + QPoint(20, 0));
    // A point right of the pane would clamp to 100 if it were taken, so the 0 kept in record[1]
    // proves that the press was ignored.
    rig.mouse(QEvent::MouseButtonRelease, rig.dialog->pane().control.topRight() + QPoint(20, 0));
    EXPECT_EQ(rig.record[1], 0);
    EXPECT_TRUE(rig.command.take().empty());
}

TEST(RadialDialogs, ThePaneShowsTheFaceBesideThePictureAndTheSchematicInsideIt) {
    const QRgb face = platform::sysColor(platform::COLOR_BTNFACE).rgb();
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    GradRig grad(200, 100);
    // One ring wider than the pane, four lines: the rays along the axes only.
    typeOver(editOf(*grad.dialog, 3911), "1000");
    typeOver(editOf(*grad.dialog, 3913), "2");
    const PicturePane& pane = grad.dialog->pane();
    // Only the drawing area is grabbed, so the coordinates of pane.picture are pixel positions in
    // the image as they stand.
    const QImage shot =
        grad.dialog->grab(pane.drawing).toImage().convertToFormat(QImage::Format_RGB32);
    const QRect p = pane.picture;
    // Left + width / 2 is not QRect::center(), which is one pixel less for even sizes: for left 0
    // and width 100 it is 50 against 49.
    const QPoint c(p.left() + p.width() / 2, p.top() + p.height() / 2);
    EXPECT_EQ(shot.pixel(p.width() / 2, 1), face) << "above the picture";
    // bottom() is still the picture's last row, so + 2 is the second row below it.
    EXPECT_EQ(shot.pixel(p.width() / 2, p.bottom() + 2), face) << "below the picture";
    EXPECT_EQ(shot.pixel(c), black) << "the centre";
    EXPECT_EQ(shot.pixel(c.x(), p.top()), black) << "the ray up";
    EXPECT_EQ(shot.pixel(p.left(), c.y()), black) << "the ray left";
    EXPECT_EQ(shot.pixel(c.x() - 5, c.y() - 5), white) << "between the rays";
    EXPECT_EQ(shot.pixel(c.x(), p.top() - 1), face) << "the ray is cut at the picture";

    // The mosaic's cross and its white centre disc of radius (side - 1) x 50 / 200.
    MozaicRig mozaic(200, 100);
    const PicturePane& m = mozaic.dialog->pane();
    const QImage mshot =
        mozaic.dialog->grab(m.drawing).toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint mc(m.picture.left() + m.picture.width() / 2,
                    m.picture.top() + m.picture.height() / 2);
    // With a side of 101 the radius is 100 * 50 / 200 = 25. The probe below sits 12 pixels right
    // and 12 down, about 17 from the centre and so well inside the disc.
    const int clear = (m.side() - 1) * 50 / 200;
    EXPECT_EQ(mshot.pixel(m.picture.left(), mc.y()), black) << "the horizontal line";
    EXPECT_EQ(mshot.pixel(mc.x() + clear / 2, mc.y() + clear / 2), white) << "inside the disc";
    EXPECT_EQ(mshot.pixel(mc.x(), m.picture.top() - 1), face) << "above the picture";
}

TEST(RadialDialogs, ThePaneFitsTheCommandsPictureAndSurvivesAThinOne) {
    using Command = DialogFilterCommand<CFilterRadiationGrad, FilterRadiationGradDlg>;
    struct Case {
        int32_t w, h;
    };
    // For 1 x 5000 the exact width would be side / 5000, which is cut to 0 in any pane narrower
    // than 5000 pixels; the pane has to keep at least one pixel.
    for (const Case& k : {Case{200, 100}, Case{1, 5000}}) {
        Command::installDefaults();
        Command command;
        JQ::FBitmapRoot root(k.w, k.h);
        UZudPinsel pinsel;
        // This test never calls setPictureSize(): the size comes from the root through the
        // command's target, so both are set before the dialog is built.
        pinsel.documentRoot = &root;
        command.setTarget(&pinsel);
        // The dialog edits the command's static record directly, which is why the checks after the
        // click read currentRecord().
        FilterRadiationGradDlg dialog(command, Command::currentRecord());
        dialog.show();
        const PicturePane& pane = dialog.pane();
        EXPECT_GE(pane.picture.width(), 1) << k.w;
        EXPECT_GE(pane.picture.height(), 1) << k.w;
        if (k.w == 200) {
            EXPECT_EQ(pane.picture.height(), pane.side() / 2);
        }
        // The leftmost column, three rows down. In the thin picture this is its only column, where
        // the percentage must still stay within 0 to 100.
        const QPoint inside = pane.control.topLeft() + pane.picture.topLeft() + QPoint(0, 3);
        sliderMouse(dialog, QEvent::MouseButtonPress, inside);
        sliderMouse(dialog, QEvent::MouseButtonRelease, inside);
        EXPECT_GE(Command::currentRecord()[1], 0) << k.w;
        EXPECT_LE(Command::currentRecord()[1], 100) << k.w;
        dialog.reject();
    }
}

// Builds a parameter block of int32 values, low byte first: 3910 becomes 46 0F 00 00. The cast to
// uint32_t before the shift turns -1 into four FF bytes.
std::vector<uint8_t> radialBlock(std::initializer_list<int32_t> fields) {
    std::vector<uint8_t> out;
    for (int32_t f : fields)
        for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(uint32_t(f) >> shift));
    return out;
}

TEST(RadialDialogs, BlocksAreTakenOnlyWithTheirSizeAndRanges) {
    using Grad = DialogFilterCommand<CFilterRadiationGrad, FilterRadiationGradDlg>;
    using Mozaic = DialogFilterCommand<CFilterRadiationMozaic, FilterRadiationMozaicDlg>;
    Grad::installDefaults();
    Mozaic::installDefaults();
    Grad grad;
    Mozaic mozaic;
    struct Case {
        CFilterDialog* command;
        std::vector<uint8_t> block;
        bool taken;
        const char* why;
    };
    // Each refused block breaks one rule only, so a failure points at a single check. The size
    // must match exactly: six values make 24 bytes, and both 20 and 28 are refused. The accepted
    // blocks hold limits of the ranges, such as centres 0 and 100, 90 lines and ring 1000.
    const Case cases[] = {
        {&grad, radialBlock({3910, 0, 100, 0, 90, 1000}), true, "the ends"},
        {&grad, radialBlock({3910, 101, 50, 1, 16, 50}), false, "centreX 101"},
        {&grad, radialBlock({3910, 50, -1, 1, 16, 50}), false, "centreY -1"},
        {&grad, radialBlock({3910, 50, 50, 1, 91, 50}), false, "91 lines"},
        {&grad, radialBlock({3910, 50, 50, 1, 16, 1001}), false, "ring 1001"},
        {&grad, radialBlock({3910, 50, 50, 1, 16}), false, "20 bytes"},
        {&mozaic, radialBlock({3880, 2, 0, 100, 100, 10}), true, "the ends"},
        {&mozaic, radialBlock({3880, 3, 50, 50, 50, 5}), false, "type 3"},
        {&mozaic, radialBlock({3880, 0, 50, 50, 50, 0}), false, "change rate 0"},
        {&mozaic, radialBlock({3880, 0, 50, 50, 50, 5, 0}), false, "28 bytes"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.command->loadParams(k.block.data(), int32_t(k.block.size())), k.taken) << k.why;
}

TEST(RadialDialogs, TheMosaicTypeListPreviewsItsChoice) {
    MozaicRig rig;
    // The entry's index is the value recorded, so picking 2 previews type 2.
    pickListEntry(*rig.dialog, 3880, 2);
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 2 50 50 50 5"}));
    typeOver(editOf(*rig.dialog, 3883), "10");
    // The text is typed key by key and each key previews: first 1, then 10.
    EXPECT_EQ(rig.command.take(),
              (std::vector<std::string>{"preview 2 50 50 50 1", "preview 2 50 50 50 10"}));
}

}  // namespace
