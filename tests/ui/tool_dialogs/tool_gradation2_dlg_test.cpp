// The two-colour gradation dialog: its shapes' controls, the edits and sliders, the swatches,
// the palette menu and the document-size frame, on a fresh Env folder.
#include <QPushButton>

#include "gradation_rig.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/tool_dialogs/gradation/tool_gradation2_dlg.h"

namespace {

using Dlg2 = ToolGradation2Dlg;

// Each test here opens a real two-colour dialog, feeds it synthetic clicks, keys or slider
// notifications, and reads the outcome back from edits, sliders, stops, gradation() and grabbed
// pixels. A change is followed from the control to the stops or parameters and on to the evaluator
// the preview uses. Colour choices never show a chooser: the rig hands out queued answers and
// records the colour each choice started from. A test that needs a registered palette writes its
// file before opening the dialog, because the palette is taken up at opening.
class TwoColourDialog : public GradationRig {
  protected:
    // Showing the dialog matters to the tests: a child of a hidden window reports isVisible() as
    // false, so the check for the second edit would fail for shapes 1 to 3.
    std::unique_ptr<Dlg2> open(int shape) {
        auto dialog = std::make_unique<Dlg2>(shape);
        scriptColours(*dialog);
        dialog->show();
        return dialog;
    }
    // The cast is unchecked, so the id must be that of a slider.
    static FCustomSimpleSlider* slider(Dlg2& d, int id) {
        return static_cast<FCustomSimpleSlider*>(dialogItem(d, id));
    }
};

TEST_F(TwoColourDialog, ShapesOpenWithTheirTitlesControlsAndDefaults) {
    struct Case {
        int shape;
        const char* title;
        const char* first;
        const char* second;  // empty: hidden
    } cases[] = {{0, "渦巻き", "360", ""},
                 {1, "反転渦巻き", "2", "1"},
                 {2, "円", "90", "20"},
                 {3, "ｻｲﾝｶｰﾌﾞ", "5", "10"}};
    for (const Case& c : cases) {
        auto d = open(c.shape);
        SCOPED_TRACE(c.title);
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(edit(*d, Dlg2::kIdFirstEdit)->text(), c.first);
        const bool second = *c.second != 0;
        // The text is compared only for shapes that show the second edit; what a hidden edit holds
        // is left open.
        EXPECT_EQ(dialogItem(*d, Dlg2::kIdSecondEdit)->isVisible(), second);
        if (second) {
            EXPECT_EQ(edit(*d, Dlg2::kIdSecondEdit)->text(), c.second);
        }
        // The four shapes take kinds 6 to 9: shape 0 gives 6 and shape 3 gives 9.
        EXPECT_EQ(d->gradation().kind, 6 + c.shape);
        EXPECT_EQ(d->gradation().param1, edit(*d, Dlg2::kIdFirstEdit)->text().toInt());
    }
}

TEST_F(TwoColourDialog, CircleAlwaysOpensAtNinetyAndTwenty) {
    {
        // The inner scope destroys the first dialog before the second opens, so anything it left
        // behind in shared state would show up as -45 and 60.
        auto d = open(2);
        // setText emits textChanged but not textEdited, so this also requires the parameter to
        // follow a change made by code.
        edit(*d, Dlg2::kIdFirstEdit)->setText("-45");
        edit(*d, Dlg2::kIdSecondEdit)->setText("60");
        EXPECT_EQ(d->gradation().param1, -45);
        EXPECT_EQ(d->gradation().param2, 60);
    }
    auto again = open(2);
    EXPECT_EQ(edit(*again, Dlg2::kIdFirstEdit)->text(), "90");
    EXPECT_EQ(edit(*again, Dlg2::kIdSecondEdit)->text(), "20");
    EXPECT_EQ(again->gradation().param1, 90);
    EXPECT_EQ(again->gradation().param2, 20);
}

TEST_F(TwoColourDialog, TypedValuesAreClampedWhileTheEditKeepsTheText) {
    // The rows hit limits of both edits: the first edit of shape 0 stops at 3600 and -3600, and
    // text that is no number counts as 0. The second edit has a lower limit of 5 for shape 2 and 1
    // for shape 3, and an upper limit of 5 for shape 1.
    struct Case {
        int shape, editId;
        const char* typed;
        int want;
    } cases[] = {
        {0, Dlg2::kIdFirstEdit, "5000", 3600}, {0, Dlg2::kIdFirstEdit, "-9999", -3600},
        {0, Dlg2::kIdFirstEdit, "abc", 0},     {2, Dlg2::kIdSecondEdit, "1", 5},
        {3, Dlg2::kIdSecondEdit, "0", 1},      {1, Dlg2::kIdSecondEdit, "9", 5},
    };
    for (const Case& c : cases) {
        auto d = open(c.shape);
        SCOPED_TRACE(c.typed);
        QLineEdit* e = edit(*d, c.editId);
        // keyClicks inserts at the cursor, so without clearing, the digits would join the default
        // text.
        e->clear();
        QTest::keyClicks(e, c.typed);
        const bool first = c.editId == Dlg2::kIdFirstEdit;
        EXPECT_EQ(first ? d->gradation().param1 : d->gradation().param2, c.want);
        EXPECT_EQ(slider(*d, first ? Dlg2::kIdFirstSlider : Dlg2::kIdSecondSlider)->value[0],
                  c.want);
        // Rewriting the edit during typing would spoil longer numbers: for shape 2, a typed 1
        // replaced at once by 5 could never grow into 15.
        EXPECT_EQ(e->text(), c.typed);
    }
}

TEST_F(TwoColourDialog, SliderNotificationsWriteTheEditAndSetThePreviewStep) {
    auto d = open(0);
    FCustomSimpleSlider* s = slider(*d, Dlg2::kIdFirstSlider);
    // Storing the value alone tells the dialog nothing; the notification is what makes it read
    // value[0]. A drag step also coarsens the preview to step 4 until the end notification
    // restores 1.
    s->value[0] = 720;
    s->sendNotify(FCustomSimpleSlider::kDragStep);
    EXPECT_EQ(edit(*d, Dlg2::kIdFirstEdit)->text(), "720");
    EXPECT_EQ(d->family().palette.current.previewStep, 4);
    // The ramp request carries no value.
    s->value[0] = 100;
    s->sendNotify(FCustomSimpleSlider::kPaintRamp);
    EXPECT_EQ(edit(*d, Dlg2::kIdFirstEdit)->text(), "720");
    // The end notification delivers the 100 that the ramp request left unread, so the edit jumps
    // from 720 to 100 here.
    s->sendNotify(FCustomSimpleSlider::kEnd);
    EXPECT_EQ(edit(*d, Dlg2::kIdFirstEdit)->text(), "100");
    EXPECT_EQ(d->family().palette.current.previewStep, 1);
    EXPECT_EQ(d->gradation().param1, 100);
}

TEST_F(TwoColourDialog, SwatchClicksEditTheirStopOnlyWhenPressAndReleaseMeet) {
    auto d = open(0);
    const QPoint first = centreOf(*d, Dlg2::kIdFirstSwatch),
                 second = centreOf(*d, Dlg2::kIdSecondSwatch);
    // One answer is queued for three gestures. The press and release on different swatches must
    // not use it, the click on the second swatch does, and the last click finds none left, which
    // counts as a cancelled choice.
    answers = {GradationColour{1000, 2000, 3000}};
    QTest::mousePress(d.get(), Qt::LeftButton, {}, first);
    QTest::mouseRelease(d.get(), Qt::LeftButton, {}, second);
    EXPECT_TRUE(chooserStarts.empty());

    QTest::mouseClick(d.get(), Qt::LeftButton, {}, second);
    ASSERT_EQ(chooserStarts.size(), 1u);
    // The chooser starts from the stop's present colour, and the second stop opens white.
    EXPECT_EQ(chooserStarts[0], (GradationColour{65535, 65535, 65535}));
    EXPECT_EQ(d->stops()[1].red, 1000);
    EXPECT_EQ(d->gradation().stops[1].blue, 3000);
    // The swatch shows the stop's high bytes inside its frame.
    const QImage shot = d->grab().toImage();
    // Channels have 16 bits, so the screen shows 1000 >> 8 = 3, 2000 >> 8 = 7 and 3000 >> 8 = 11.
    EXPECT_EQ(shot.pixelColor(second), QColor(1000 >> 8, 2000 >> 8, 3000 >> 8));
    // A cancelled choice leaves the stop alone.
    QTest::mouseClick(d.get(), Qt::LeftButton, {}, first);
    EXPECT_EQ(d->stops()[0].red, 0);
}

TEST_F(TwoColourDialog, SwapExchangesTheStopsWhole) {
    auto d = open(0);
    static_cast<QPushButton*>(dialogItem(*d, Dlg2::kIdSwap))->click();
    EXPECT_EQ(d->stops()[0].red, 65535);
    EXPECT_EQ(d->stops()[1].red, 0);
    // The gradation handed to the evaluator must follow the stops, or the preview would keep the
    // old order.
    EXPECT_EQ(d->gradation().stops[0].red, 65535);
}

TEST_F(TwoColourDialog, DeleteIsGreyedOnAFreeCurrentSlotWhereverClicked) {
    auto d = open(0);
    const QRect view = dialogItem(*d, Dlg2::kIdPaletteView)->geometry();
    // Three far-apart cells show that the item's state depends on the current slot and not on the
    // cell under the pointer.
    for (QPoint at :
         {view.topLeft() + QPoint(5, 5), view.center(), view.bottomRight() - QPoint(8, 8)})
        EXPECT_EQ(menuItemEnabled(*d, at, Dlg2::kIdPaletteDelete), false);
    // Registered, the current slot can be deleted, and a click on a free cell changes nothing.
    static_cast<QPushButton*>(dialogItem(*d, Dlg2::kIdRegister))->click();
    EXPECT_EQ(menuItemEnabled(*d, view.bottomRight() - QPoint(8, 8), Dlg2::kIdPaletteDelete), true);
    // Registering writes the automatic palette file at once, without waiting for the dialog to
    // close.
    EXPECT_TRUE(std::filesystem::exists(env / "Grad2Eddy.YGR"));
    // The last argument also picks the item. The click lies on a free cell, yet slot 0 is emptied,
    // because deletion acts on the current slot.
    menuItemEnabled(*d, view.center(), Dlg2::kIdPaletteDelete, true);
    EXPECT_EQ(d->family().palette.slots[0].used, 0);
}

TEST_F(TwoColourDialog, DocumentFrameSpansTheWidthAndTwoThirdsOfTheHeight) {
    // Built by hand instead of through open(), so that the 300 by 200 target is set before the
    // dialog is shown.
    auto d = std::make_unique<Dlg2>(0);
    d->setTarget(300, 200);
    d->show();
    EXPECT_TRUE(d->documentFrameRect().isEmpty());
    static_cast<QAbstractButton*>(dialogItem(*d, Dlg2::kIdDocumentSize))->setChecked(true);
    const int side = d->previewSize() - 1;
    const QRect frame = d->documentFrameRect();
    EXPECT_EQ(frame.width(), side);
    // The product comes before the division to keep integer precision. With a side of 150 the
    // height is 200 * 150 / 300 = 100 and the top is 1 + (150 - 100) / 2 = 26.
    EXPECT_EQ(frame.height(), 200 * side / 300);
    EXPECT_EQ(frame.top(), 1 + (side - 200 * side / 300) / 2);
    // Drawn dotted: the top line alternates black with the preview beneath.
    QWidget* preview = dialogItem(*d, Dlg2::kIdPreview);
    const QImage shot = preview->grab().toImage();
    int black = 0;
    for (int x = frame.left(); x < frame.left() + 20; ++x)
        black += shot.pixelColor(x, frame.top()) == QColor(Qt::black) ? 1 : 0;
    // The bounds are wide because the phase of the dots at the left end is left open; a solid line
    // would count 20 and fail.
    EXPECT_GE(black, 5);
    EXPECT_LE(black, 15);
    EXPECT_TRUE(d->family().showDocumentSize);
}

TEST_F(TwoColourDialog, ASetWithoutStopsDrawsBlackAndItsSwatchesDoNothing) {
    // A registered swirl with no stops at all (KeyNum 4): the evaluator draws black.
    writeFile("Grad2Eddy.YGR", gradationPaletteFile({{1, 0, 360, 0}}));
    auto d = open(0);
    EXPECT_TRUE(d->stops().empty());
    EXPECT_EQ(d->previewImage().pixelColor(3, 3), QColor(Qt::black));
    // An answer is ready, so a click that wrongly reached the chooser would be recorded in
    // chooserStarts.
    answers = {GradationColour{1, 2, 3}};
    QTest::mouseClick(d.get(), Qt::LeftButton, {}, centreOf(*d, Dlg2::kIdFirstSwatch));
    EXPECT_TRUE(chooserStarts.empty());
    // With no stops there is nothing to exchange, and the button must neither index into the empty
    // list nor add to it.
    static_cast<QPushButton*>(dialogItem(*d, Dlg2::kIdSwap))->click();
    EXPECT_TRUE(d->stops().empty());
    // The empty swatch shows the button face, not a colour.
    const QImage shot = d->grab().toImage();
    EXPECT_EQ(shot.pixelColor(centreOf(*d, Dlg2::kIdFirstSwatch)),
              QApplication::palette().color(QPalette::Button));
}

TEST_F(TwoColourDialog, APaletteCellClickMakesItsGradationCurrent) {
    // A row holds type, subtype and two parameters, then five numbers per stop that begin with
    // red, green and blue and end with the position. The first set is thus a red to green
    // gradation with parameters 7 and 30.
    writeFile("Grad2Sin.YGR",
              gradationPaletteFile({{1, 3, 7, 30, 65535, 0, 0, 65535, 0, 0, 0, 65535, 65535, 0},
                                    {1, 3, 2, 50, 0, 65535, 0, 65535, 0, 0, 0, 0, 65535, 0}}));
    auto d = open(3);
    EXPECT_EQ(d->stops()[0].red, 65535);  // the first registered gradation's colours
    EXPECT_EQ(d->gradation().param1, 5);  // and the shape's default parameters
    const QRect view = dialogItem(*d, Dlg2::kIdPaletteView)->geometry();
    // Cells are 32 pixels wide, so x = 42 lies 10 pixels inside slot 1.
    QTest::mouseClick(d.get(), Qt::LeftButton, {}, view.topLeft() + QPoint(32 + 10, 10));
    EXPECT_EQ(d->family().palette.currentIndex, 1);
    EXPECT_EQ(d->stops()[0].green, 65535);
    // Unlike opening, a click on a cell takes over the registered parameters along with the
    // colours.
    EXPECT_EQ(edit(*d, Dlg2::kIdFirstEdit)->text(), "2");
    EXPECT_EQ(edit(*d, Dlg2::kIdSecondEdit)->text(), "50");
    // A free cell does nothing.
    QTest::mouseClick(d.get(), Qt::LeftButton, {}, view.topLeft() + QPoint(64 + 10, 10));
    EXPECT_EQ(d->family().palette.currentIndex, 1);
}

}  // namespace
