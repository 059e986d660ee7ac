// The multi-colour gradation dialog: the angle, the stop bar's markers (hover, press, drag,
// add, delete), the colour buttons, and the bar's picture against a linear reference.
#include <QPushButton>

#include "gradation_rig.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/tool_dialogs/gradation/tool_gradation_n_dlg.h"

namespace {

using DlgN = ToolGradationNDlg;

// These tests move, click and drag over the stop bar of a multi-colour dialog and check how the
// list of stops follows. Stops are kept sorted by position from 0 to 1000, so a marker's index can
// change during a drag. Pixels and positions are converted by the dialog's own markerCentre and
// barPosition, which keeps the tests free of the bar's width. Clicks on the bar add a stop and
// clicks in the strip above it act on a marker; both take their colour from the rig's queued
// answers.
class MultiColourDialog : public GradationRig {
  protected:
    std::unique_ptr<DlgN> open() {
        auto dialog = std::make_unique<DlgN>();
        scriptColours(*dialog);
        dialog->show();
        return dialog;
    }
    // A marker's point in the dialog: its centre, in the strip above the bar.
    static QPoint markerPoint(DlgN& d, int32_t position) {
        const QRect bar = dialogItem(d, DlgN::kIdStopBar)->geometry();
        // 20 pixels above the bar is inside the marker strip, clear of the bar itself, where a
        // click would add a stop.
        return {d.markerCentre(position), bar.top() - 20};
    }
    static std::vector<int32_t> positions(const DlgN& d) {
        std::vector<int32_t> out;
        for (const auto& s : d.stops()) out.push_back(s.position);
        return out;
    }
    // Adds a grey stop by a click on the bar; the position the click gave.
    int32_t addGrey(DlgN& d, int32_t position) {
        answers.push_back(GradationColour{30000, 30000, 30000});
        const QRect bar = dialogItem(d, DlgN::kIdStopBar)->geometry();
        const QPoint at(d.markerCentre(position), bar.center().y());
        QTest::mouseClick(&d, Qt::LeftButton, {}, at);
        return d.barPosition(at.x());
    }
};

TEST_F(MultiColourDialog, OpensBlackToWhiteAndTheAngleIsClamped) {
    auto d = open();
    EXPECT_EQ(positions(*d), (std::vector<int32_t>{0, 1000}));
    EXPECT_EQ(d->stops()[1].green, 65535);
    EXPECT_EQ(d->gradation().kind, 10);
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("複数色ｸﾞﾗﾃﾞｰｼｮﾝ"));
    QLineEdit* angle = edit(*d, DlgN::kIdAngleEdit);
    EXPECT_EQ(angle->text(), "0");
    // The angle is limited to -179 to 179: 200 becomes 179, -500 becomes -179 and 45 passes
    // unchanged.
    for (auto [typed, want] :
         {std::pair{"200", 179}, std::pair{"-500", -179}, std::pair{"45", 45}}) {
        angle->clear();
        QTest::keyClicks(angle, typed);
        EXPECT_EQ(d->gradation().param1, want) << typed;
        EXPECT_EQ(static_cast<FCustomSimpleSlider*>(dialogItem(*d, DlgN::kIdAngleSlider))->value[0],
                  want);
    }
    // The angle stays with the family; "初期設定" sets it back to 0 and keeps the colours.
    d.reset();
    auto again = open();
    EXPECT_EQ(edit(*again, DlgN::kIdAngleEdit)->text(), "45");
    static_cast<QPushButton*>(dialogItem(*again, DlgN::kIdDefaults))->click();
    // The default button acts on the angle that the reopened dialog took over from the family,
    // here 45.
    EXPECT_EQ(again->gradation().param1, 0);
}

TEST_F(MultiColourDialog, PressReleaseOnAMarkerOpensTheColourDialogPressMoveDoesNot) {
    auto d = open();
    const QPoint white = markerPoint(*d, 1000);
    // The pointer is moved first because hovering is what selects the marker that a press then
    // acts on.
    QTest::mouseMove(d.get(), white);
    EXPECT_EQ(d->markerUnderPointer(), 1);
    answers = {GradationColour{65535, 0, 0}};
    QTest::mousePress(d.get(), Qt::LeftButton, {}, white);
    QTest::mouseRelease(d.get(), Qt::LeftButton, {}, white);
    ASSERT_EQ(chooserStarts.size(), 1u);
    EXPECT_EQ(chooserStarts[0], (GradationColour{65535, 65535, 65535}));
    EXPECT_EQ(d->stops()[1].green, 0);

    const QPoint black = markerPoint(*d, 0);
    QTest::mouseMove(d.get(), black);
    QTest::mousePress(d.get(), Qt::LeftButton, {}, black);
    // A move of 40 pixels between press and release turns the gesture into a drag, so the release
    // must not open the chooser.
    QTest::mouseMove(d.get(), black + QPoint(40, 0));
    QTest::mouseRelease(d.get(), Qt::LeftButton, {}, black + QPoint(40, 0));
    EXPECT_EQ(chooserStarts.size(), 1u);
    // Only the direction is checked, as the distance depends on how many positions one pixel
    // covers.
    EXPECT_GT(d->stops()[0].position, 0);
}

TEST_F(MultiColourDialog, DraggingPastANeighbourResortsAndKeepsTheMarker) {
    auto d = open();
    const int32_t middle = addGrey(*d, 500);
    ASSERT_EQ(positions(*d), (std::vector<int32_t>{0, middle, 1000}));
    EXPECT_NEAR(middle, 500, 5);
    const QPoint start = markerPoint(*d, 0);
    QTest::mouseMove(d.get(), start);
    QTest::mousePress(d.get(), Qt::LeftButton, {}, start);
    // The black stop goes from 0 past the grey one to about 750, so the order becomes grey, black,
    // white and the dragged marker's index changes from 0 to 1.
    QTest::mouseMove(d.get(), markerPoint(*d, 750));
    EXPECT_EQ(d->stops()[1].red, 0);  // the black stop is now the middle one
    EXPECT_EQ(d->stops()[1].position, d->barPosition(markerPoint(*d, 750).x()));
    // If the index stayed at 0 after the sort, the rest of the drag would move the grey stop.
    EXPECT_EQ(d->markerUnderPointer(), 1);
    QTest::mouseRelease(d.get(), Qt::LeftButton, {}, markerPoint(*d, 750));
    EXPECT_TRUE(chooserStarts.size() == 1u);  // only the add asked for a colour
}

TEST_F(MultiColourDialog, DeleteIsGreyedWithTwoStopsAndRemovesTheMarkerWithThree) {
    auto d = open();
    const QPoint white = markerPoint(*d, 1000);
    QTest::mouseMove(d.get(), white);
    // With two stops the item is greyed, so the gradation can't fall below two through this menu.
    EXPECT_EQ(menuItemEnabled(*d, white, DlgN::kIdDeleteStop), false);
    const int32_t middle = addGrey(*d, 500);
    QTest::mouseMove(d.get(), white);
    EXPECT_EQ(menuItemEnabled(*d, white, DlgN::kIdDeleteStop, true), true);
    EXPECT_EQ(positions(*d), (std::vector<int32_t>{0, middle}));
    // The hovered marker no longer exists, so the index is cleared and can't point past the end of
    // the list.
    EXPECT_EQ(d->markerUnderPointer(), -1);
}

TEST_F(MultiColourDialog, ACancelledAddAddsNothing) {
    auto d = open();
    const QRect bar = dialogItem(*d, DlgN::kIdStopBar)->geometry();
    const QPoint at(d->markerCentre(250), bar.center().y());
    QTest::mouseClick(d.get(), Qt::LeftButton, {}, at);
    ASSERT_EQ(chooserStarts.size(), 1u);
    // The chooser started from the preview's top row there: a quarter of the way to white.
    EXPECT_NEAR(chooserStarts[0][0], 65535 / 4, 65535 / 50);
    EXPECT_EQ(d->stops().size(), 2u);
}

TEST_F(MultiColourDialog, ColourButtonsReverseShiftAndSpace) {
    auto d = open();
    addGrey(*d, 100);
    answers.push_back(GradationColour{65535, 0, 0});
    const QRect bar = dialogItem(*d, DlgN::kIdStopBar)->geometry();
    QTest::mouseClick(d.get(), Qt::LeftButton, {}, QPoint(d->markerCentre(200), bar.center().y()));
    addGrey(*d, 300);
    ASSERT_EQ(d->stops().size(), 5u);
    const auto reds = [&] {
        std::vector<int> out;
        for (const auto& s : d->stops()) out.push_back(s.red);
        return out;
    };
    // The grey stops on both sides of the red one, with black and white at the ends, give a row
    // whose reversal and shifts can be told apart by the red channel alone.
    ASSERT_EQ(reds(), (std::vector<int>{0, 30000, 65535, 30000, 65535}));
    const auto click = [&](int id) { static_cast<QPushButton*>(dialogItem(*d, id))->click(); };
    click(DlgN::kIdSpaceEvenly);
    // Five stops leave four gaps of 1000 / 4 = 250.
    EXPECT_EQ(positions(*d), (std::vector<int32_t>{0, 250, 500, 750, 1000}));
    click(DlgN::kIdReverse);
    // Reversing mirrors the colours over the stops while the positions stay in rising order.
    EXPECT_EQ(reds(), (std::vector<int>{65535, 30000, 65535, 30000, 0}));
    EXPECT_EQ(positions(*d), (std::vector<int32_t>{0, 250, 500, 750, 1000}));
    // The colours rotate by one place and the first goes to the end; the shift to the end below
    // undoes exactly this.
    click(DlgN::kIdShiftToStart);
    EXPECT_EQ(reds(), (std::vector<int>{30000, 65535, 30000, 0, 65535}));
    click(DlgN::kIdShiftToEnd);
    EXPECT_EQ(reds(), (std::vector<int>{65535, 30000, 65535, 30000, 0}));
}

TEST_F(MultiColourDialog, TheStopBarMatchesALinearReferenceAndMarkersFollowTheRules) {
    auto d = open();
    QWidget* bar = dialogItem(*d, DlgN::kIdStopBar);
    const QImage shot = bar->grab().toImage();
    // The gradient is narrower than the widget by 5 pixels each way and starts one pixel in, hence
    // the x + 1 when reading it.
    const int w = bar->width() - 5, h = bar->height() - 5;
    for (int x = 0; x < w; ++x) {
        // Black at 0 to white at the end over w - 1 pixels, truncated, high byte.
        const float f = static_cast<float>(x) / static_cast<float>(w - 1);
        // The ends give 0 and 65535 >> 8 = 255, and halfway gives 32767 >> 8 = 127.
        const int want = static_cast<int>(65535.0f * f) >> 8;
        // Testing the first and last gradient rows shows that the colours fill the full height.
        for (int y : {1, h}) ASSERT_LE(std::abs(shot.pixelColor(x + 1, y).red() - want), 1) << x;
    }
    const QImage whole = d->grab().toImage();
    const int b = bar->geometry().top();
    const int m = d->markerCentre(1000);
    EXPECT_EQ(whole.pixelColor(m - 8, b - 20), QColor(128, 128, 128));  // small marker's edge
    EXPECT_EQ(whole.pixelColor(m + 7, b - 20), QColor(Qt::white));
    EXPECT_EQ(whole.pixelColor(m, b - 20), QColor(Qt::white));  // the stop's colour
    // Called directly, this selects the marker without a mouse event, so the next grab draws it in
    // its large form.
    d->hitMarker(markerPoint(*d, 1000).x(), markerPoint(*d, 1000).y());
    ASSERT_EQ(d->markerUnderPointer(), 1);
    const QImage hovered = d->grab().toImage();
    // Hovered, the marker's edge lies 11 pixels left of its centre instead of 8, and one pixel
    // further out is background again.
    EXPECT_EQ(hovered.pixelColor(m - 11, b - 20), QColor(Qt::black));  // the large marker
    EXPECT_EQ(hovered.pixelColor(m - 12, b - 20), QColor(Qt::white));
}

TEST_F(MultiColourDialog, ASetWithOneStopStillOpensAndItsButtonsAreSafe) {
    // The set has an angle of 30 and a single red stop at position 500.
    writeFile("GradN.YGR", gradationPaletteFile({{2, 0, 30, 0, 65535, 0, 0, 65535, 500}}));
    auto d = open();
    ASSERT_EQ(d->stops().size(), 1u);
    EXPECT_EQ(d->previewImage().pixelColor(4, 4), QColor(Qt::black));
    // With one stop there is no neighbour to exchange with and no gap to divide, so these buttons
    // must cope without a second stop.
    for (int id :
         {DlgN::kIdReverse, DlgN::kIdShiftToStart, DlgN::kIdShiftToEnd, DlgN::kIdSpaceEvenly})
        static_cast<QPushButton*>(dialogItem(*d, id))->click();
    EXPECT_EQ(d->stops()[0].red, 65535);
    // The registered angle of 30 isn't taken over at opening; the edit shows the default.
    EXPECT_EQ(edit(*d, DlgN::kIdAngleEdit)->text(), "0");
}

}  // namespace
