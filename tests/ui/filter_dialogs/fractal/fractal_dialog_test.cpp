// The fractal dialog on its real controls and the control clock: the progressive render ends in
// the picture a Mandelbrot walk written here gives, colour changes recolour a complete preview at
// once, clicks zoom about the pointer, drags pan with the old counts, presets refuse what the
// controls cannot hold.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMouseEvent>
#include <cmath>
#include <memory>

#include "platform/controls/control_clock.h"
#include "tests/ui/filter_dialogs/opened_dialog.h"
#include "ui/filter_dialogs/fractal/fractal_dialog.h"

using namespace filterdialogtest;

namespace {

// Drives the fractal dialog by list picks, typed text and mouse events, with a hand-advanced clock
// running the render timer. The settings live in currentFractalRecord(), outside the dialog, so
// tests read and write them there, and the rig resets them before the dialog is shown. An edit or
// gesture changes that record and the dialog renders from it; finish() lets the passes run out,
// and fractalReference() walks the same record to give the picture to compare with. The clock is
// declared before the dialog so that it exists first and outlives it.
struct FractalRig {
    platform::ManualControlClock clock;
    FilterFractalDlg dialog;
    explicit FractalRig(int32_t coloring = 3) {
        currentFractalRecord() = JQ::FractalSettings{};
        currentFractalRecord().coloring = coloring;
        currentFractalRecord().colorStep = 10;
        lastRenderedFractalRecord() = JQ::FractalSettings{};
        dialog.setDocumentSize(200, 100);
        dialog.setColorPair({65535, 0, 0, 65535}, {0, 0, 65535, 65535});
        dialog.show();
    }
    QWidget& square() { return *dialogItem(dialog, FilterFractalDlg::kSquareId); }
    // One timer period is enough to carry a render through its passes; before this call a started
    // render stays unfinished, which lets tests look at it midway.
    void finish() { clock.advance(FilterFractalDlg::kRenderTimerMs); }
    void mouse(QEvent::Type type, QPoint inSquare, Qt::MouseButton button,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QPoint p =
            inSquare + QPoint(FilterFractalDlg::kSquareInset, FilterFractalDlg::kSquareInset);
        // Qt reports the buttons still down after the event, so a release carries none, while a
        // move names no button of its own and shows the drag only in this set.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(p), square().mapToGlobal(QPointF(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
        QApplication::sendEvent(&square(), &e);
    }
    void clickAt(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        mouse(QEvent::MouseButtonPress, p, button, mods);
        mouse(QEvent::MouseButtonRelease, p, button, mods);
    }
};

// Kind 0's escape count, written from its definition.
int32_t fractalMandelbrotCount(double cr, double ci, int32_t maxIterations) {
    double x = 0, y = 0, xx = 0, yy = 0;
    for (int32_t n = 1; n <= maxIterations; ++n) {
        const double nx = xx - yy + cr, ny = 2 * x * y + ci;
        xx = nx * nx;
        yy = ny * ny;
        // The step number is the count: c = 2 gives 4 at step 1, which is not above 4, then 36 at
        // step 2, so 2 is returned.
        if (xx + yy > 4) return n;
        x = nx;
        y = ny;
    }
    // Counts start at 1, so 0 is free to mark a point that did not escape within maxIterations.
    return 0;
}

// The whole preview of the record at block size 1: columns advance the real part step by step,
// rows the imaginary part.
QImage fractalReference(const FilterFractalDlg& dialog, const JQ::FractalSettings& r) {
    const int side = dialog.side();
    QImage want(side, side, QImage::Format_RGB32);
    const double stepRe = (r.xMax - r.xMin) / side, stepIm = (r.yMax - r.yMin) / side;
    double im = r.yMin;
    // im is summed row by row rather than computed as yMin + y * stepIm; the two can differ in the
    // last bits, enough to change a count near the set's edge, and the pictures are compared
    // exactly.
    for (int y = 0; y < side; ++y, im += stepIm) {
        double re = r.xMin;
        for (int x = 0; x < side; ++x, re += stepRe) {
            // Colours come from the dialog itself, so the comparison tests the counts and their
            // placing, not the colour formula.
            const auto c =
                dialog.colorOfPoint(x, y, fractalMandelbrotCount(re, im, r.maxIterations));
            // Channels have 16 bits and the image 8, so the high byte is kept: 65535 becomes 255.
            want.setPixel(x, y, qRgb(c[0] >> 8, c[1] >> 8, c[2] >> 8));
        }
    }
    return want;
}

struct FractalSpans {
    double re, im, midRe, midIm;
};
FractalSpans fractalSpansOf(const JQ::FractalSettings& r) {
    return {r.xMax - r.xMin, r.yMax - r.yMin, (r.xMax + r.xMin) / 2, (r.yMax + r.yMin) / 2};
}

}  // namespace

TEST(FractalDialog, OpeningRendersProgressivelyToTheWholePicture) {
    FractalRig rig;
    EXPECT_EQ(currentFractalRecord().previewWidth, rig.dialog.side());
    ASSERT_TRUE(rig.dialog.renderRunning());
    EXPECT_EQ(rig.dialog.blockSize(), 8);
    EXPECT_FALSE(rig.dialog.complete());
    rig.finish();
    ASSERT_TRUE(rig.dialog.complete());
    EXPECT_EQ(rig.dialog.blockSize(), 1);
    EXPECT_FALSE(rig.dialog.renderRunning());
    EXPECT_EQ(rig.dialog.progressWidth(), 0);
    EXPECT_EQ(rig.dialog.preview(), fractalReference(rig.dialog, currentFractalRecord()));
}

TEST(FractalDialog, ColourChangesRecolourACompletePreviewAtOnce) {
    FractalRig rig;
    rig.finish();
    pickListEntry(rig.dialog, FilterFractalDlg::kColoringId, 4);
    // The clock is not advanced after the pick, so the recoloured picture must be there without a
    // timer pass.
    EXPECT_FALSE(rig.dialog.renderRunning());
    EXPECT_TRUE(rig.dialog.complete());
    EXPECT_EQ(rig.dialog.preview(), fractalReference(rig.dialog, currentFractalRecord()));
    typeOver(editOf(rig.dialog, FilterFractalDlg::kStepEditId), QStringLiteral("37"));
    EXPECT_EQ(sliderOf(rig.dialog, FilterFractalDlg::kStepSliderId).value[0], 37);
    EXPECT_FALSE(rig.dialog.renderRunning());
    EXPECT_EQ(rig.dialog.preview(), fractalReference(rig.dialog, currentFractalRecord()));
    // A change of the fractal itself starts over at blocks of 8.
    typeOver(editOf(rig.dialog, FilterFractalDlg::kIterationsId), QStringLiteral("50"));
    EXPECT_TRUE(rig.dialog.renderRunning());
    EXPECT_EQ(rig.dialog.blockSize(), 8);
}

TEST(FractalDialog, ClicksZoomAboutThePointer) {
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        QPoint offset;  // from the square's centre; under 3 pixels still a click
        double factor;
    };
    for (const Case& c : {Case{Qt::LeftButton, Qt::NoModifier, {0, 0}, 0.5},
                          Case{Qt::LeftButton, Qt::ShiftModifier, {0, 0}, 0.25},
                          Case{Qt::RightButton, Qt::NoModifier, {0, 0}, 2.0},
                          Case{Qt::RightButton, Qt::ShiftModifier, {0, 0}, 4.0}}) {
        FractalRig rig;
        rig.finish();
        currentFractalRecord().xMin = -2;
        currentFractalRecord().xMax = 2;
        const FractalSpans before = fractalSpansOf(currentFractalRecord());
        const int mid = rig.dialog.side() / 2;
        rig.mouse(QEvent::MouseButtonPress, QPoint(mid, mid), c.button, c.mods);
        // The release is 2 pixels off on both axes, so the check on the middle also proves that
        // the zoom uses the press point and not the release point.
        rig.mouse(QEvent::MouseMove, QPoint(mid + 2, mid - 2), c.button, c.mods);
        rig.mouse(QEvent::MouseButtonRelease, QPoint(mid + 2, mid - 2), c.button, c.mods);
        const FractalSpans after = fractalSpansOf(currentFractalRecord());
        EXPECT_DOUBLE_EQ(after.re, before.re * c.factor) << c.factor;
        EXPECT_DOUBLE_EQ(after.im, before.im * c.factor) << c.factor;
        // The press point (the centre pixel) becomes the middle.
        EXPECT_NEAR(after.midRe, -2 + mid * (4.0 / rig.dialog.side()), 1e-12);
        EXPECT_TRUE(rig.dialog.renderRunning());
    }
}

TEST(FractalDialog, NoZoomOutPastSpansOfTwenty) {
    FractalRig rig;
    rig.finish();
    JQ::FractalSettings& r = currentFractalRecord();
    r.xMin = -10, r.xMax = 10, r.yMin = -12, r.yMax = 12;
    // Spans of 20 and 24 leave neither under 20, so the click changes nothing.
    rig.clickAt({10, 10}, Qt::RightButton);
    EXPECT_EQ(r.xMin, -10);
    EXPECT_EQ(r.yMax, 12);
    // One span under 20 still zooms out.
    r.xMin = -9;
    // The real span is now 19 and the imaginary one 24; one of them under 20 is enough, and 19
    // doubles to 38 although that is past the limit.
    rig.clickAt({10, 10}, Qt::RightButton);
    EXPECT_DOUBLE_EQ(r.xMax - r.xMin, 38);
}

TEST(FractalDialog, PanningACompletePreviewReusesItsCounts) {
    FractalRig rig;
    rig.finish();
    const QImage before = rig.dialog.preview();
    const JQ::FractalSettings start = currentFractalRecord();
    const int side = rig.dialog.side();
    rig.mouse(QEvent::MouseButtonPress, {40, 40}, Qt::LeftButton);
    rig.mouse(QEvent::MouseMove, {45, 40}, Qt::LeftButton);
    rig.mouse(QEvent::MouseMove, {50, 40}, Qt::LeftButton);
    EXPECT_FALSE(rig.dialog.renderRunning());
    rig.mouse(QEvent::MouseButtonRelease, {50, 40}, Qt::LeftButton);
    EXPECT_TRUE(rig.dialog.reuse());
    // The window moved 10 pixels' worth to the left, spans kept.
    const double step = (start.xMax - start.xMin) / side;
    EXPECT_NEAR(currentFractalRecord().xMin, start.xMin - 10 * step, 1e-12);
    EXPECT_DOUBLE_EQ(currentFractalRecord().yMin, start.yMin);
    // Until the new passes cover it, the old picture shows 10 pixels to the right.
    EXPECT_EQ(rig.dialog.preview().copy(10, 0, side - 10, side),
              before.copy(0, 0, side - 10, side));
    rig.finish();
    EXPECT_FALSE(rig.dialog.reuse());
    // The reference is computed afresh from the moved window, so counts carried over from the old
    // picture must equal newly computed ones.
    EXPECT_EQ(rig.dialog.preview(), fractalReference(rig.dialog, currentFractalRecord()));
}

TEST(FractalDialog, ConstantControlsFollowTheKind) {
    FractalRig rig;
    for (int kind = 0; kind < 7; ++kind) {
        pickListEntry(rig.dialog, FilterFractalDlg::kKindId, kind);
        EXPECT_EQ(dialogItem(rig.dialog, FilterFractalDlg::kConstReId)->isEnabled(),
                  kind == 4 || kind == 6)
            << kind;
    }
    EXPECT_DOUBLE_EQ(currentFractalRecord().kRe, 0.3);
    EXPECT_EQ(editOf(rig.dialog, FilterFractalDlg::kConstImId).text(), QStringLiteral("-0.49"));
    pickListEntry(rig.dialog, FilterFractalDlg::kKindId, 5);
    // Picking kind 5 from the list sets the limit to 30; a preset of the same kind, loaded in the
    // next test, keeps its own 77.
    EXPECT_EQ(currentFractalRecord().maxIterations, 30);
}

TEST(FractalDialog, PresetsTakeTheirLimitAndRefuseWhatTheControlsCannotHold) {
    FractalRig rig;
    JQ::FractalSettings saved = currentFractalRecord();
    saved.kind = 5;
    saved.maxIterations = 77;
    saved.xMin = -0.5;
    ParamFileData file;
    file.description = kFractalPresetDescription;
    file.sets.addSet() = fractalPresetSet(saved);
    bool refused = false;
    ASSERT_TRUE(rig.dialog.applyPresetFile(file, refused));
    EXPECT_EQ(currentFractalRecord().kind, 5);
    EXPECT_EQ(currentFractalRecord().maxIterations, 77);
    EXPECT_EQ(editOf(rig.dialog, FilterFractalDlg::kIterationsId).text(), QStringLiteral("77"));

    const JQ::FractalSettings before = currentFractalRecord();
    // Builds a preset from default settings and then applies one edit, so a refusal can be traced
    // to that edit alone.
    const auto withSet = [](std::function<void(CParamSet&)> edit) {
        ParamFileData f;
        f.description = kFractalPresetDescription;
        CParamSet& set = f.sets.addSet();
        set = fractalPresetSet(JQ::FractalSettings{});
        edit(set);
        return f;
    };
    const auto longAt = [](CParamSet& s, int i, int32_t v) {
        dynamic_cast<CLongParam*>(s.at(i))->value = v;
    };
    // Each file spoils one thing: an integer the controls cannot hold in one of parameters 0 to 3,
    // an infinite double in parameter 4, or a set cut down to its first nine parameters.
    const std::vector<ParamFileData> bad{
        withSet([&](CParamSet& s) { longAt(s, 0, 7); }),
        withSet([&](CParamSet& s) { longAt(s, 1, 10); }),
        withSet([&](CParamSet& s) { longAt(s, 2, 0); }),
        withSet([&](CParamSet& s) { longAt(s, 3, 10000); }),
        withSet([&](CParamSet& s) { dynamic_cast<CDoubleParam*>(s.at(4))->value = INFINITY; }),
        withSet([&](CParamSet& s) {
            CParamSet shorter;
            for (int i = 0; i < 9; ++i) shorter.add(s.at(i)->clone());
            s = shorter;
        }),
    };
    for (const ParamFileData& f : bad) {
        EXPECT_FALSE(rig.dialog.applyPresetFile(f, refused));
        EXPECT_TRUE(refused);
        // The whole record is compared, so a set that fails at a late parameter must not have left
        // its earlier ones behind.
        EXPECT_TRUE(currentFractalRecord().sameAs(before));
    }
    // The lighting description is ignored.
    ParamFileData other = withSet([](CParamSet&) {});
    other.description = "\xCC\xA8\xD9\xC0 \x8F\xC6\x96\xBE\x8C\xF8\x89\xCA ver 1.0";
    // Only the description is foreign here, and refused is still true from the loop, so this call
    // has to set it back to false.
    EXPECT_FALSE(rig.dialog.applyPresetFile(other, refused));
    EXPECT_FALSE(refused);
}

TEST(FractalDialog, FinalPictureIsTheDocumentsLongerSideCentred) {
    FractalRig rig;
    // The side is the larger of 200 and 100, and centring 200 rows on a height of 100 gives (100 -
    // 200) / 2 = -50.
    const JQ::FractalPicture picture = rig.dialog.renderFinal();
    ASSERT_TRUE(picture.layer);
    EXPECT_EQ(picture.layer->width, 200);
    EXPECT_EQ(picture.layer->height, 200);
    EXPECT_EQ(picture.offset.y, -50);
}

TEST(FractalDialog, DragReleasedWhereItBeganResumesTheRender) {
    FractalRig rig;
    const JQ::FractalSettings start = currentFractalRecord();
    rig.mouse(QEvent::MouseButtonPress, {40, 40}, Qt::LeftButton);
    rig.mouse(QEvent::MouseMove, {50, 40}, Qt::LeftButton);
    EXPECT_FALSE(rig.dialog.renderRunning());
    // The pointer went 10 pixels out before coming back, so this still ends as a drag; a click
    // would have zoomed and changed the record.
    rig.mouse(QEvent::MouseMove, {40, 40}, Qt::LeftButton);
    rig.mouse(QEvent::MouseButtonRelease, {40, 40}, Qt::LeftButton);
    EXPECT_TRUE(currentFractalRecord().sameAs(start));
    EXPECT_TRUE(rig.dialog.renderRunning());
    rig.finish();
    EXPECT_TRUE(rig.dialog.complete());
}
