// The curved-surface dialog on its real controls: one preview per mode as the user edits it,
// the raster with no wave, the spins' codes, reset of the current mode alone, the drawing
// colours at opening, and the schematic of each mode against pictures drawn here from the
// figures' own formulas.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPainter>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/controls/spin_custom.h"
#include "ui/filter_dialogs/dialogs/curve_dialog.h"
#include "ui/filter_dialogs/dialogs/curve_dialog_command.h"

using namespace filterdialogtest;

namespace {

// Logs each apply as "TAG F1 F2 ..." over the tagged mode's record, or "takeback".
class CurveRecorder : public CFilterDialog {
  public:
    // Stands in for the real command: the dialog calls apply on it, and the tests read the calls
    // back as text.
    CurveRecorder() : CFilterDialog(FilterCurveDlg::kTemplate) {}
    std::vector<std::string> log;
    // A null record is the request to withdraw the preview. Otherwise the first field is the tag,
    // and it alone tells how many fields follow, because the pointer comes without a length.
    void apply(const void* record) override {
        if (!record) {
            log.push_back("takeback");
            return;
        }
        const auto* v = static_cast<const int32_t*>(record);
        std::string line = std::to_string(v[0]);
        // The size is in bytes, hence the division by 4. A swirl record of 8 bytes gives two
        // fields and the line "3004 180".
        for (int32_t i = 1; i < CurveRecord::sizeOfTag(v[0]) / 4; ++i)
            line += " " + std::to_string(v[i]);
        log.push_back(line);
    }
    // Returns the log and empties it in one step, so each expectation covers only what happened
    // since the previous one.
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

// The raster's three colours as the program starts them: opaque black, two words each.
const std::string kBlacks = " 0 -65536 0 -65536 0 -65536";

// The records of all seven modes and the current mode live outside the dialog and last from test
// to test. Setting them all back makes each test independent of the order in which the tests run.
void curveProgramStart(int32_t mode = kCurveSphere) {
    for (int32_t m = 0; m < 7; ++m)
        CFilterCurve::records().byMode[static_cast<size_t>(m)] = CurveRecord::defaults(m);
    CFilterCurve::records().current = mode;
}

// The command is declared before the dialog because the dialog is constructed with it. Both exist
// before the constructor body runs, so the records are set after the dialog is built but before it
// is shown. The rig therefore relies on the dialog taking its values when it is shown.
struct CurveRig {
    CurveRecorder command;
    FilterCurveDlg dialog{command};
    // Pass false for programStart to open on the records as they are, either prepared by the test
    // or left by an earlier opening.
    explicit CurveRig(int32_t mode = kCurveSphere, bool programStart = true) {
        if (programStart) curveProgramStart(mode);
        dialog.show();
    }
    // Clicking the preview button can itself cause a preview of the current mode. It is thrown
    // away here, so tests that want to see it click the button directly.
    void previewOn() {
        click(buttonOf(dialog, FilterCurveDlg::kPreviewId));
        command.take();
    }
    // The radio button of a mode has the mode's tag as its control id.
    void mode(int32_t tag) { click(buttonOf(dialog, tag)); }
    // The id must name a spin control, as the result of the cast is dereferenced unchecked.
    FCustomSpin& spin(int id) { return *dynamic_cast<FCustomSpin*>(dialogItem(dialog, id)); }
    // Takes the index of a mode, 0 to 6, not its tag. The reference leads into the shared records,
    // so writing through it changes what the dialog works on.
    CurveRecord& record(int32_t mode) {
        return CFilterCurve::records().byMode[static_cast<size_t>(mode)];
    }
};

TEST(FilterCurveDialog, EachModePreviewsOnceWhenChosenAndAgainWhenTyped) {
    // What one mode must log when its radio is clicked, with the default record, and after a value
    // has been typed into one of its edits.
    struct Row {
        int32_t tag;
        int edit;
        const char* typed;
        std::string chosen, afterTyping;
    };
    const Row rows[] = {
        {3000, 3017, "-40", "3000 0 100", "3000 0 -40"},
        {3001, 3043, "99", "3001 10 20", "3001 30 20"},  // clamped to 30
        {3002, 3059, "7", "3002 10 0 20", "3002 10 0 7"},
        {3003, 3040, "-90", "3003 10 45", "3003 10 -90"},
        {3004, 3033, "-1080", "3004 180", "3004 -1080"},
        {3005, 3025, "-5", "3005 0 0 100 100", "3005 0 0 -5 100"},
        {3006, 3068, "0", "3006 0 1 5 20 0 5 20" + kBlacks,
         "3006 0 1 5 1 0 5 20" + kBlacks},  // clamped to 1
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        // The rig has to open in a mode other than the row's, because clicking the radio of the
        // current mode does nothing. Sphere is reached from ripple, the others from sphere.
        CurveRig rig(row.tag == 3000 ? kCurveRipple : kCurveSphere);
        rig.previewOn();
        rig.mode(row.tag);
        EXPECT_EQ(FilterCurveDlg::curveMode(), row.tag);
        EXPECT_EQ(rig.command.take(), std::vector<std::string>{row.chosen});
        typeOver(editOf(rig.dialog, row.edit), row.typed);
        const auto log = rig.command.take();
        ASSERT_FALSE(log.empty());
        // Typing may preview at each character, so only the last entry is compared, the one with
        // the finished and clamped value.
        EXPECT_EQ(log.back(), row.afterTyping);
        // The same mode's radio again changes nothing.
        rig.mode(row.tag);
        EXPECT_TRUE(rig.command.take().empty());
        EXPECT_TRUE(buttonOf(rig.dialog, row.tag).isChecked());
    }
}

// The window shows one group of controls at a time. Each group must sit in the same spot, and the
// window must be cut to fit the reset button.
TEST(FilterCurveDialog, GroupsShareOnePlaceAndTheWindowEndsPastReset) {
    CurveRig rig;
    const QRect schematic = dialogItem(rig.dialog, FilterCurveDlg::kSchematicId)->geometry();
    EXPECT_EQ(schematic.width(), schematic.height());
    const QRect reset = dialogItem(rig.dialog, FilterCurveDlg::kResetId)->geometry();
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the real edge
    // before the margin of 16. The height below works the same way.
    EXPECT_EQ(rig.dialog.width(), reset.right() + 1 + 16);
    EXPECT_EQ(rig.dialog.height(), reset.bottom() + 1 + 16);
    // The first control of every group lands at one place, right of the schematic.
    const std::array<std::pair<int32_t, int>, 7> firsts{{{3000, 3011},
                                                         {3001, 3042},
                                                         {3002, 3049},
                                                         {3003, 3035},
                                                         {3004, 3031},
                                                         {3005, 3019},
                                                         {3006, 3061}}};
    // Filled by the first mode visited and compared with by the rest, so no coordinates are
    // written down here.
    std::optional<QPoint> place;
    for (auto [tag, first] : firsts) {
        rig.mode(tag);
        QWidget* control = dialogItem(rig.dialog, first);
        EXPECT_TRUE(control->isVisible()) << tag;
        EXPECT_GT(control->x(), schematic.right()) << tag;
        EXPECT_LT(control->geometry().bottom(), rig.dialog.height()) << tag;
        if (!place) place = control->pos();
        EXPECT_EQ(control->pos(), *place) << tag;
        // Choosing a mode must also hide the other six groups, which would otherwise lie on top of
        // each other.
        for (auto [otherTag, otherFirst] : firsts)
            if (otherTag != tag) {
                EXPECT_FALSE(dialogItem(rig.dialog, otherFirst)->isVisible());
            }
    }
}

// The default raster has one wave on, field 2, and the other off, field 5. Clearing the first
// leaves nothing to draw, so the dialog must take its preview back and block confirming until a
// wave returns.
TEST(FilterCurveDialog, RasterWithNoWaveWithdrawsThePreviewAndDisablesOk) {
    CurveRig rig(kCurveRaster);
    rig.previewOn();
    click(buttonOf(rig.dialog, 3063));  // the vertical wave off: no wave left
    EXPECT_EQ(rig.command.take(), std::vector<std::string>{"takeback"});
    EXPECT_FALSE(dialogItem(rig.dialog, 1)->isEnabled());
    EXPECT_FALSE(dialogItem(rig.dialog, 3009)->isEnabled());
    // Control 3065 belongs to the wave just switched off and 3072 to the one that was off already,
    // so both are disabled now. Further down only 3072 comes back.
    EXPECT_FALSE(dialogItem(rig.dialog, 3065)->isEnabled());
    EXPECT_FALSE(dialogItem(rig.dialog, 3072)->isEnabled());
    // The list still stores, but nothing previews without a wave.
    QComboBox& list = *qobject_cast<QComboBox*>(dialogItem(rig.dialog, 3062));
    list.setCurrentIndex(2);
    // QComboBox emits activated only for a user's choice and not after setCurrentIndex, so the
    // signal is sent by hand.
    emit list.activated(2);
    EXPECT_TRUE(rig.command.take().empty());
    EXPECT_EQ(rig.record(kCurveRaster).fields[1], 2);
    // One wave back on previews at once.
    click(buttonOf(rig.dialog, 3070));
    EXPECT_EQ(rig.command.take(), std::vector<std::string>{"3006 2 0 5 20 1 5 20" + kBlacks});
    EXPECT_TRUE(dialogItem(rig.dialog, 1)->isEnabled());
    EXPECT_TRUE(dialogItem(rig.dialog, 3072)->isEnabled());
    EXPECT_FALSE(dialogItem(rig.dialog, 3065)->isEnabled());
}

TEST(FilterCurveDialog, RasterOpenedWithNoWaveCannotConfirm) {
    curveProgramStart(kCurveRaster);
    // Written after the program start and before the rig, which is why the rig below is told not
    // to set the records again.
    CFilterCurve::records().byMode[kCurveRaster].fields[2] = 0;
    CurveRig rig(kCurveRaster, false);
    // Taken back already at opening, before any control is touched.
    EXPECT_EQ(rig.command.take(), std::vector<std::string>{"takeback"});
    EXPECT_FALSE(dialogItem(rig.dialog, 1)->isEnabled());
    // Calls accept directly, past the disabled button. The dialog must refuse by itself: it stays
    // open and applies nothing.
    rig.dialog.accept();
    EXPECT_TRUE(rig.dialog.isVisible());
    EXPECT_TRUE(rig.command.take().empty());
}

// Every code must copy the spin's value into the edit and the record, but only the release may
// preview, so a held button or a drag doesn't run the filter at each step.
TEST(FilterCurveDialog, SpinCodesEchoAndOnlyTheReleasePreviews) {
    CurveRig rig(kCurveZigzag);
    rig.previewOn();
    FCustomSpin& spin = rig.spin(3037);
    struct Step {
        uint32_t code;
        int32_t value;
        bool previews;
    };
    for (const Step step :
         {Step{FCustomSpin::kSteppedUp, 11, false}, Step{FCustomSpin::kDragged, 14, false},
          Step{FCustomSpin::kSteppedDown, 13, false}, Step{FCustomSpin::kReleased, 13, true}}) {
        // Value and code are set by hand in place of mouse input, so each code is tested on its
        // own. The default 10 goes to 11, 14 and 13, and the release repeats 13.
        spin.value = step.value;
        spin.sendNotify(step.code);
        EXPECT_EQ(editOf(rig.dialog, 3036).text(), QString::number(step.value));
        EXPECT_EQ(rig.record(kCurveZigzag).fields[1], step.value);
        EXPECT_EQ(rig.command.take(), step.previews ? std::vector<std::string>{"3003 13 45"}
                                                    : std::vector<std::string>{})
            << step.code;
    }
}

TEST(FilterCurveDialog, SliderDragPreviewsAtItsEnd) {
    CurveRig rig(kCurveEddy);
    rig.previewOn();
    // Two positions in one drag, but one preview is expected, sent when the drag ends.
    dragThumb(sliderOf(rig.dialog, 3032), {0, 360});
    const auto log = rig.command.take();
    ASSERT_EQ(log.size(), 1u);
    // Compared with the text in the edit and not with a fixed number, so the test doesn't depend
    // on the exact value the thumb lands on.
    EXPECT_EQ(log[0], "3004 " + editOf(rig.dialog, 3033).text().toStdString());
}

// The sphere's -30 is written behind the dialog's back as a marker: it must survive a reset made
// while the pipe is the current mode.
TEST(FilterCurveDialog, ResetTouchesOnlyTheCurrentMode) {
    CurveRig rig(kCurvePipe);
    rig.record(kCurveSphere).fields[2] = -30;
    // Typed before the preview is on, so the one entry expected at the end comes from the reset
    // alone.
    typeOver(editOf(rig.dialog, 3025), "-50");
    EXPECT_EQ(rig.record(kCurvePipe).fields[3], -50);
    rig.previewOn();
    click(buttonOf(rig.dialog, FilterCurveDlg::kResetId));
    EXPECT_EQ(rig.record(kCurvePipe).fields, CurveRecord::defaults(kCurvePipe).fields);
    EXPECT_EQ(rig.record(kCurveSphere).fields[2], -30);
    EXPECT_EQ(editOf(rig.dialog, 3025).text(), "100");
    EXPECT_EQ(rig.command.take(), std::vector<std::string>{"3005 0 0 100 100"});
}

// Each block opens its own rig. Confirming must apply the record once in total, so a record
// already previewed is not applied again, and cancelling takes back even when nothing was
// previewed.
TEST(FilterCurveDialog, OkAppliesUnlessPreviewedAndCancelTakesBack) {
    {
        CurveRig rig(kCurveRipple);
        rig.dialog.accept();
        EXPECT_EQ(rig.command.take(), std::vector<std::string>{"3001 10 20"});
        EXPECT_EQ(rig.command.ok, 1);
        // The drawn schematic is given up when the dialog closes.
        EXPECT_TRUE(rig.dialog.schematic().isNull());
    }
    {
        CurveRig rig(kCurveRipple);
        rig.previewOn();
        rig.dialog.accept();
        EXPECT_TRUE(rig.command.take().empty());
    }
    {
        CurveRig rig(kCurveRipple);
        rig.dialog.reject();
        EXPECT_EQ(rig.command.take(), std::vector<std::string>{"takeback"});
        EXPECT_EQ(rig.command.ok, 0);
    }
}

// The first opening previews and confirms ripple. The second works on the same unchanged record
// and must preview it all the same, so what counts as already previewed may not outlast one
// opening.
TEST(FilterCurveDialog, EveryOpeningPreviewsEachModeAfresh) {
    {
        CurveRig rig(kCurveRipple);
        rig.previewOn();
        rig.dialog.accept();
    }
    CurveRig rig(kCurveRipple, false);
    // Clicked directly and not through previewOn, which would discard the entry tested here.
    click(buttonOf(rig.dialog, FilterCurveDlg::kPreviewId));
    EXPECT_EQ(rig.command.take(), std::vector<std::string>{"3001 10 20"});
    EXPECT_FALSE(rig.dialog.initialising());
    EXPECT_TRUE(rig.dialog.modeReady());
    EXPECT_TRUE(rig.dialog.notifyIdle());
}

// The length a block must have depends on the tag inside it. The same bytes are refused as 12 and
// accepted as 8, so the length alone decides.
TEST(FilterCurveCommand, BlocksOfTheWrongSizeForTheirTagAreRefused) {
    curveProgramStart(kCurveSphere);
    CurveDialogCommand command;
    // A swirl record is 8 bytes: 12 bytes tagged 3004 are refused.
    const uint8_t twelve[12] = {0xBC, 0x0B, 0, 0, 90, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(command.loadParams(twelve, 12));
    EXPECT_FALSE(command.loadParams(nullptr, 8));
    // Neither refused block may switch the mode: it is still the sphere's.
    EXPECT_EQ(FilterCurveDlg::curveMode(), 3000);
    EXPECT_TRUE(command.loadParams(twelve, 8));
    EXPECT_EQ(FilterCurveDlg::curveMode(), 3004);
    // The size to save follows the mode the loaded block has made current.
    EXPECT_EQ(command.paramSize(), 8);
    uint8_t out[8] = {};
    // Saving demands the exact size too. A larger count and zero are both refused, and only 8
    // writes the record.
    EXPECT_FALSE(command.saveParams(out, 12));
    EXPECT_FALSE(command.saveParams(out, 0));
    EXPECT_TRUE(command.saveParams(out, 8));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(twelve, twelve + 8));
}

TEST(FilterCurveDialog, RasterTakesTheDrawingColoursOfTheOpening) {
    curveProgramStart(kCurveRaster);
    // A value that doesn't belong to any colour set below, so the test notices if the opening
    // leaves the stored colour in place.
    CFilterCurve::records().byMode[kCurveRaster].fields[8] = 0x12345678;
    CurveRecorder command;
    // Built without the rig, because setColors has to be called before show and the rig shows the
    // dialog in its constructor.
    FilterCurveDlg dialog(command);
    dialog.setColors(JQ::FColor16(1, 2, 3, 4), JQ::FColor16(5, 6, 7, 8),
                     JQ::FColor16(9, 10, 11, 12));
    dialog.show();
    const auto& f = CFilterCurve::records().byMode[kCurveRaster].fields;
    // Two 16-bit words share one field, the first in the low half: 1 and 2 give 1 + 2 x 65536 =
    // 131073. The three colours fill fields 8 to 13 in pairs.
    EXPECT_EQ(f[8], 1 | 2 << 16);
    EXPECT_EQ(f[9], 3 | 4 << 16);
    EXPECT_EQ(f[12], 9 | 10 << 16);
    EXPECT_EQ(f[13], 11 | 12 << 16);
}

// ---- The schematic against figures drawn here.

constexpr double kCurveTestDegRad = 0.01745329277777778;

// Draws a net of 25 by 25 points, where pointAt gives the place of row i and column j before the
// offset. The callers bend the net by moving the points, and the joining lines stay straight.
QImage curveGridFigure(QSize size, int spacing, QPoint offset,
                       const std::function<QPoint(int i, int j)>& pointAt) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    (void)spacing;
    for (int i = 0; i < 25; ++i)
        for (int j = 0; j < 25; ++j) {
            // The last column has no neighbour to its right and the last row none below, so each
            // direction stops at 24 segments.
            if (j < 24) painter.drawLine(pointAt(i, j) + offset, pointAt(i, j + 1) + offset);
            if (i < 24) painter.drawLine(pointAt(i, j) + offset, pointAt(i + 1, j) + offset);
        }
    return image;
}

// Draws two open lines through the given points, with the same white ground and thin black pen as
// the grid.
QImage curveLinesFigure(QSize size, const std::vector<QPoint>& first,
                        const std::vector<QPoint>& second) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    for (const auto* line : {&first, &second})
        for (size_t k = 0; k + 1 < line->size(); ++k) painter.drawLine((*line)[k], (*line)[k + 1]);
    return image;
}

// A centred grid: its spacing, its offset, and a point radially moved about the centre.
struct CurveCentredGrid {
    // The offset uses the side a, and a uses the spacing s, so the order of the members matters.
    // An image of 200 by 200 gives s = 8, a = 192 and an offset of 1.
    int s, a;
    QPoint offset;
    explicit CurveCentredGrid(QSize size)
        : s(std::min(size.width(), size.height()) / 24),
          a(24 * s),
          offset((size.width() - a - 6) / 2, (size.height() - a - 6) / 2) {}
    // Moves a grid point along its ray from the centre: rhoOf gets the old distance and the radius
    // and returns the new distance. Row i sets y and column j sets x.
    QPoint moved(int i, int j, const std::function<double(double rho, double r)>& rhoOf) const {
        const double r = a / 2.0;
        const double dx = j * s - r, dy = i * s - r;
        const double rho = std::hypot(dx, dy);
        // Points on or outside the circle stay where they are. The centre stays too, as it has no
        // direction and would divide by zero below.
        if (rho >= r || rho == 0) return {j * s, i * s};
        const double k = rhoOf(rho, r) / rho;
        // The cast cuts the fraction off and doesn't round. The comparison is made pixel by pixel,
        // so rounding here would shift lines.
        return {static_cast<int>(r + dx * k), static_cast<int>(r + dy * k)};
    }
};

// Opens the dialog once per row and compares its picture with one drawn by the helpers above at
// the same size. Most rows use settings that leave the figure flat, and the others use a formula
// simple enough to repeat here.
TEST(FilterCurveSchematic, EachModeDrawsItsFigure) {
    struct Row {
        const char* name;
        int32_t mode;
        // Only these fields are changed; the others keep the defaults of the mode.
        std::vector<std::pair<int, int32_t>> fields;  // index, value
        std::function<QImage(QSize)> expected;
    };
    auto plainGrid = [](QSize size) {
        const CurveCentredGrid g(size);
        return curveGridFigure(size, g.s, g.offset,
                               [&](int i, int j) { return QPoint(j * g.s, i * g.s); });
    };
    // Two straight lines that cross at (n - 6) / 2, so at 97 for an image of 200. Zigzag and swirl
    // must both come down to this when their angle is 0.
    auto plainCross = [](QSize size) {
        const int n = std::max(size.width(), size.height()), b = (n - 6) / 2;
        std::vector<QPoint> v, h;
        for (int j = 0; j < n; ++j) v.emplace_back(b, j), h.emplace_back(j, b);
        return curveLinesFigure(size, v, h);
    };
    const Row rows[] = {
        {"sphere of strength 0", kCurveSphere, {{2, 0}}, plainGrid},
        {"sphere of strength 100 bulges as sin(90 t)",
         kCurveSphere,
         {{2, 100}},
         [](QSize size) {
             const CurveCentredGrid g(size);
             return curveGridFigure(size, g.s, g.offset, [&](int i, int j) {
                 // With a radius of 96, a point 48 to the right of the centre moves to 96 x sin
                 // 45° = 67.88, so its x becomes 163 after the cut.
                 return g.moved(i, j, [](double rho, double r) {
                     return r * std::sin(90 * (rho / r) * kCurveTestDegRad);
                 });
             });
         }},
        {"ripple of 3 waves, amplitude 1",
         kCurveRipple,
         {{1, 3}, {2, 1}},
         [](QSize size) {
             const CurveCentredGrid g(size);
             return curveGridFigure(size, g.s, g.offset, [&](int i, int j) {
                 return g.moved(i, j, [](double rho, double r) {
                     // Three waves are 3 x 360 = 1080 degrees from centre to rim. The cosine falls
                     // to 0 at the rim, so the moved points join the unmoved ones outside the
                     // circle without a jump.
                     return rho - std::sin((1080 * rho / r + 180) * kCurveTestDegRad) *
                                      std::cos(90 * rho / r * kCurveTestDegRad);
                 });
             });
         }},
        {"quarter ripple of one wave, strength 1, mirrored to the bottom right",
         kCurveRippleQuarter,
         {{1, 1}, {2, 3}, {3, 1}},
         [](QSize size) {
             // The spacing is a twentieth of the side but the net has 24 cells, so it runs past
             // the image: 240 pixels for an image of 200.
             const int s = std::max(size.width(), size.height()) / 20;
             const double length = std::sqrt(2.0) * 25 * s;
             return curveGridFigure(size, s, QPoint(), [&](int i, int j) {
                 const double x = j * s, y = i * s, rho = std::hypot(x, y);
                 double k = 1;
                 // The origin of the net has distance 0 and keeps the factor 1, which avoids
                 // dividing by zero.
                 if (rho != 0)
                     k = (rho - std::sin(rho * 540 / length * kCurveTestDegRad) * 1.2 *
                                    std::cos(90 * rho / length * kCurveTestDegRad)) /
                         rho;
                 // Subtracting from the width and height puts the origin of the waves in the
                 // bottom right corner.
                 return QPoint(size.width() - static_cast<int>(x * k),
                               size.height() - static_cast<int>(y * k));
             });
         }},
        {"zigzag of angle 0", kCurveZigzag, {{2, 0}}, plainCross},
        {"swirl of angle 0", kCurveEddy, {{1, 0}}, plainCross},
        {"cylinder, curvature and viewpoint 0, wall on: no grey",
         kCurvePipe,
         {{2, 1}, {3, 0}, {4, 0}},
         plainGrid},
        {"raster with no wave: two straight lines",
         kCurveRaster,
         {{2, 0}, {5, 0}},
         [](QSize size) {
             const int n = std::max(size.width(), size.height()), c = (n - 6) / 2;
             std::vector<QPoint> v, h;
             // The lines are 2n points long and start at -n/2, so they run out of the image at
             // both ends: from -100 to 299 for a side of 200.
             for (int j = 0; j < 2 * n; ++j)
                 v.emplace_back(c, j - n / 2), h.emplace_back(j - n / 2, c);
             return curveLinesFigure(size, v, h);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        curveProgramStart(row.mode);
        // Written after the program start and before show, so the opening already draws with these
        // values.
        for (auto [index, value] : row.fields)
            CFilterCurve::records()
                .byMode[static_cast<size_t>(row.mode)]
                .fields[static_cast<size_t>(index)] = value;
        CurveRecorder command;
        FilterCurveDlg dialog(command);
        dialog.show();
        const QImage got = dialog.schematic();
        ASSERT_FALSE(got.isNull());
        // Makes sure that the grid cells are at least two pixels wide, 48 / 24, so the figure can
        // be told apart from a filled area.
        ASSERT_GE(got.width(), 48);
        // The expected picture takes its size from the drawn one, so no size is fixed here.
        const QImage want = row.expected(got.size());
        // Both pictures need the same pixel format before they can be compared pixel by pixel.
        EXPECT_EQ(got.convertToFormat(QImage::Format_RGB32), want);
    }
}

// Counterpart to the cylinder row above, where viewpoint 0 leaves no grey. With the default
// viewpoint the wall must show.
TEST(FilterCurveSchematic, WalledCylinderFillsItsEdgeGrey) {
    curveProgramStart(kCurvePipe);
    CFilterCurve::records().byMode[kCurvePipe].fields[2] = 1;  // wall, viewpoint 100
    CurveRecorder command;
    FilterCurveDlg dialog(command);
    dialog.show();
    const QImage got = dialog.schematic();
    bool grey = false;
    // One pixel of exactly this grey is enough, and both loops stop as soon as it is found. Where
    // the wall lies is not tested.
    for (int y = 0; y < got.height() && !grey; ++y)
        for (int x = 0; x < got.width() && !grey; ++x)
            grey = got.pixel(x, y) == qRgb(128, 128, 128);
    EXPECT_TRUE(grey);
}

}  // namespace
