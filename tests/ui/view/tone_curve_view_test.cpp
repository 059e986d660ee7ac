// The tone-curve command from the view's Filter item with its window registered as the program
// registers it: typed levels preview on the picture 400 ms after the last change (manual clock),
// OK keeps the levels as one undo step, and Cancel after a preview leaves the picture as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "books/undo/undo_ring.h"
#include "engine/bitmap/values/pix_vec.h"
#include "filters/filter_makers.h"
#include "filters/run/cfilter_dialog.h"
#include "filters/run/filter_runner.h"
#include "filters/run/filter_window.h"
#include "filters/tone_curve/uzud_tone_curve_dlg.h"
#include "platform/controls/control_clock.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/dialogs/tone_curve/tone_curve_dlg.h"
#include "ui/view/zud_view.h"

namespace {

constexpr uint32_t kToneCurveCommand = 33406;

// The levels ramp of typed input black/white and output black/white, on 8-bit values.
uint16_t levelsOf(int ib, int iw, int ob, int ow, int value8) {
    if (value8 < ib) return uint16_t(ob * 257);
    if (value8 >= iw) return uint16_t(ow * 257);
    return uint16_t(257L * (ob * (iw - ib) + (ow - ob) * (value8 - ib)) / (iw - ib));
}

uint16_t redAt(JQ::FBitmap& layer) {
    JQ::PixVec c;
    layer.getColor({3, 2}, c);
    return c.get(0);
}

ToneCurveDlg* openToneCurveWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<ToneCurveDlg*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

void typeInto(QWidget& dialog, int id, const char* text) {
    auto* edit = dynamic_cast<QLineEdit*>(dialogItem(dialog, id));
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

// Runs `inside` once the window is up, while the command's modal run goes on.
void whileWindowOpen(std::function<void(ToneCurveDlg&)> inside) {
    QTimer::singleShot(0, [inside] {
        ToneCurveDlg* dialog = openToneCurveWindow();
        ASSERT_NE(dialog, nullptr) << "33406 opens the tone-curve window";
        inside(*dialog);
    });
}

class ToneCurveView : public ::testing::Test {
  protected:
    void SetUp() override {
        registerFilterCommandMakers();
        registerFilterWindow(CFilterDialog::kToneCurveTemplate, [](CFilterBase& command) {
            auto* toneCurve = dynamic_cast<UZudToneCurveDlg*>(&command);
            return toneCurve && runToneCurveDialog(*toneCurve, nullptr) ? kFilterWindowOk
                                                                        : kFilterWindowCancel;
        });
        filterCommandIds() = {};
    }
    void TearDown() override { registerFilterWindow(CFilterDialog::kToneCurveTemplate, {}); }

    // Waits on the view's messages until the layer's red at (3, 2) is `red` within 2 of 65535
    // (the curve's table is 8-bit indexed; a 16-bit sample rounds on the way), at most two
    // seconds: the preview's worker posts its end.
    static bool nearRed(JQ::FBitmap& layer, uint16_t red) {
        return std::abs(int(redAt(layer)) - int(red)) <= 2;
    }
    static bool waitForRed(JQ::FBitmap& layer, uint16_t red) {
        for (int i = 0; i < 200 && !nearRed(layer, red); ++i) QTest::qWait(10);
        return nearRed(layer, red);
    }

    platform::ManualControlClock clock;
    // Red 0x6400 (100 of 255) everywhere: levels 30..220 to 5..250 move it.
    JQ::testing::ViewDocument doc = viewtest::uniformDocument(24, 16, 100 * 257, 0, 0);
};

TEST_F(ToneCurveView, TypedLevelsPreviewAfter400MsAndOkKeepsThemAsOneStep) {
    viewtest::ShownView shown(doc, 80, 60);
    const uint16_t before = redAt(*doc.layer);
    const uint16_t levelled = levelsOf(30, 220, 5, 250, 100);
    bool previewed = false, earlyPreview = true;
    whileWindowOpen([&](ToneCurveDlg& dialog) {
        static_cast<QCheckBox*>(dialogItem(dialog, 1588))->setChecked(true);
        typeInto(dialog, 1575, "30");
        typeInto(dialog, 1577, "220");
        typeInto(dialog, 1578, "5");
        typeInto(dialog, 1581, "250");
        clock.advance(399);
        QTest::qWait(50);
        earlyPreview = redAt(*doc.layer) != before;
        clock.advance(1);
        previewed = waitForRed(*doc.layer, levelled);
        QTest::mouseClick(static_cast<QPushButton*>(dialogItem(dialog, 1)), Qt::LeftButton);
    });
    ASSERT_TRUE(shown.view->OnCmdMsg(kToneCurveCommand, nullptr));
    EXPECT_FALSE(earlyPreview) << "nothing before 400 ms after the last change";
    EXPECT_TRUE(previewed) << "the picture shows the levels";
    EXPECT_TRUE(waitForRed(*doc.layer, levelled)) << redAt(*doc.layer) << " for " << levelled;
    EXPECT_EQ(shown.state.undo.undoCount(), 1) << "OK keeps the levels as one undo step";
    shown.state.undo.undo();
    EXPECT_EQ(redAt(*doc.layer), before);
}

TEST_F(ToneCurveView, CancelAfterAPreviewLeavesThePicture) {
    viewtest::ShownView shown(doc, 80, 60);
    const uint16_t before = redAt(*doc.layer);
    whileWindowOpen([&](ToneCurveDlg& dialog) {
        static_cast<QCheckBox*>(dialogItem(dialog, 1588))->setChecked(true);
        typeInto(dialog, 1575, "90");
        clock.advance(400);
        waitForRed(*doc.layer, levelsOf(90, 255, 0, 255, 100));
        QTest::mouseClick(static_cast<QPushButton*>(dialogItem(dialog, 2)), Qt::LeftButton);
    });
    shown.view->OnCmdMsg(kToneCurveCommand, nullptr);
    for (int i = 0; i < 100 && redAt(*doc.layer) != before; ++i) QTest::qWait(10);
    EXPECT_EQ(redAt(*doc.layer), before);
    EXPECT_EQ(shown.state.undo.undoCount(), 0);
}

}  // namespace
