// The four-colour gradation dialog: the opening corners and model, the arrangement buttons,
// the preview and the rendered square against a bilinear reference, the palette view's
// scrolling and the automatic palette file's bytes.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "gradation_rig.h"
#include "tools/params/gradation/gradation_render.h"
#include "ui/dialogs/param_file/param_file_io_window.h"
#include "ui/tool_dialogs/gradation/tool_gradation4_dlg.h"

namespace {

using Dlg4 = ToolGradation4Dlg;

// These tests run the four-colour dialog through its buttons, combo box, swatches and file window,
// then check the corner stops, the pictures and the saved palette. The four stops stand for
// top-left, top-right, bottom-left and bottom-right, and the arrangement buttons only permute
// them. Pictures are compared with an independent float blend of the same corners. The palette
// family outlives a dialog, so a test that opens several must either reset it or expect the
// earlier state. Palette files are written before opening, since that is when they are read.
constexpr GradationColour kRed{65535, 0, 0}, kYellow{65535, 65535, 0}, kBlue{0, 0, 65535},
    kWhite{65535, 65535, 65535};

// Works on stops by index, so its helpers rely on the corner order: 0 and 1 on top, 2 and 3 below.
class FourColourDialog : public GradationRig {
  protected:
    std::unique_ptr<Dlg4> open() {
        auto dialog = std::make_unique<Dlg4>();
        scriptColours(*dialog);
        dialog->show();
        return dialog;
    }
    // Copies just the three colour channels, so positions and other stop data don't enter the
    // comparisons. It needs at least four stops, as nothing checks the index; a test with fewer
    // reads stops() directly.
    static std::array<GradationColour, 4> corners(const Dlg4& d) {
        std::array<GradationColour, 4> out{};
        for (size_t i = 0; i < 4; ++i)
            out[i] = {d.stops()[i].red, d.stops()[i].green, d.stops()[i].blue};
        return out;
    }
    // click() runs the connected handlers before it returns, so results can be read on the next
    // line. On a disabled button it does nothing.
    static void press(Dlg4& d, int id) { static_cast<QPushButton*>(dialogItem(d, id))->click(); }
};

// The bilinear blend of four corners as the colour model "RGB" defines it, in floats.
std::array<int, 3> bilinearHighBytes(const std::array<GradationColour, 4>& c, int x, int y,
                                     int side) {
    // Dividing by side - 1 makes the last pixel reach exactly 1: with side 60, x = 59 gives 1.0.
    // The side must be greater than 1.
    const float xf = static_cast<float>(x) / static_cast<float>(side - 1);
    const float yf = static_cast<float>(y) / static_cast<float>(side - 1);
    std::array<int, 3> out{};
    for (size_t k = 0; k < 3; ++k) {
        // The four weights sum to 1. At the centre of a 3 by 3 square each is 0.25, so with red,
        // yellow, blue and white corners red comes to 49151.25, which the next step turns into
        // 49151 >> 8 = 191.
        const float v = c[0][k] * (1 - xf) * (1 - yf) + c[1][k] * xf * (1 - yf) +
                        c[2][k] * (1 - xf) * yf + c[3][k] * xf * yf;
        out[k] = static_cast<int>(v) >> 8;
    }
    return out;
}

TEST_F(FourColourDialog, AnEmptyPaletteOpensRedYellowBlueWhiteInRgb) {
    auto d = open();
    EXPECT_EQ(corners(*d), (std::array{kRed, kYellow, kBlue, kWhite}));
    EXPECT_EQ(static_cast<QComboBox*>(dialogItem(*d, Dlg4::kIdModel))->currentText(), "RGB");
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("4色ｸﾞﾗﾃﾞｰｼｮﾝ"));
    // The kind is the index of the model in the combo box, so 0 goes with "RGB".
    EXPECT_EQ(d->gradation().kind, 0);
    EXPECT_EQ(d->family().palette.slots.size(), 100u);
}

TEST_F(FourColourDialog, ArrangementButtonsMoveTheCornersAsNamed) {
    const auto R = kRed, Y = kYellow, B = kBlue, W = kWhite;  // TL, TR, BL, BR at the start
    struct Case {
        int id;
        std::array<GradationColour, 4> want;
        const char* why;
    } cases[] = {
        {Dlg4::kIdFlipVertical, {B, W, R, Y}, "top and bottom exchanged"},
        {Dlg4::kIdFlipHorizontal, {Y, R, W, B}, "left and right exchanged"},
        {Dlg4::kIdTurnLeft, {Y, W, R, B}, "top-left takes top-right's, top-right bottom-right's"},
        {Dlg4::kIdTurnRight, {B, R, W, Y}, "top-right takes top-left's, top-left bottom-left's"},
        {Dlg4::kIdDiagonals, {W, B, Y, R}, "0 with 3, 1 with 2"},
        {Dlg4::kIdSwapTop, {Y, R, B, W}, "the top two"},
        {Dlg4::kIdSwapLeft, {B, Y, R, W}, "the left two"},
        {Dlg4::kIdSwapRight, {R, W, B, Y}, "the right two"},
        {Dlg4::kIdSwapBottom, {R, Y, W, B}, "the bottom two"},
    };
    for (const Case& c : cases) {
        // Family state survives the closing of a dialog, so the reset makes each row start from
        // the default corners whatever the previous button did.
        resetGradationFamilies();
        auto d = open();
        press(*d, c.id);
        EXPECT_EQ(corners(*d), c.want) << c.why;
        // The evaluator's copy of the stops has to move with the dialog's own.
        EXPECT_EQ(d->gradation().stops[0].red, c.want[0][0]) << c.why;
    }
}

TEST_F(FourColourDialog, FourLeftTurnsGiveTheCornersBack) {
    auto d = open();
    const auto start = corners(*d);
    press(*d, Dlg4::kIdTurnLeft);
    // Without this check a button that did nothing would pass, since the corners would equal the
    // start after four presses too.
    EXPECT_NE(corners(*d), start);
    for (int i = 0; i < 3; ++i) press(*d, Dlg4::kIdTurnLeft);
    EXPECT_EQ(corners(*d), start);
}

TEST_F(FourColourDialog, PreviewAndRenderedSquareMatchABilinearReference) {
    auto d = open();
    const int n = d->previewSize();
    const auto c = corners(*d);
    const QImage& preview = d->previewImage();
    // Every third pixel in both directions is sampled. A difference of one step per channel is
    // allowed, because two float calculations can fall on either side of a byte boundary, but at
    // least 99 in 100 samples must match exactly.
    int exact = 0, total = 0;
    for (int y = 0; y < n; y += 3)
        for (int x = 0; x < n; x += 3) {
            const auto want = bilinearHighBytes(c, x, y, n);
            const QColor got = preview.pixelColor(x, y);
            // ASSERT stops at the first bad pixel, so a wrong picture gives one message and not
            // thousands.
            ASSERT_LE(std::abs(got.red() - want[0]), 1) << x << "," << y;
            ASSERT_LE(std::abs(got.green() - want[1]), 1) << x << "," << y;
            ASSERT_LE(std::abs(got.blue() - want[2]), 1) << x << "," << y;
            exact += got == QColor(want[0], want[1], want[2]) ? 1 : 0;
            ++total;
        }
    EXPECT_GE(exact * 100, total * 99);
    // The corners are exactly the corner colours.
    EXPECT_EQ(preview.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(preview.pixelColor(n - 1, n - 1), QColor(255, 255, 255));

    JQ::ToolGradation evaluator = d->gradation();
    // The square takes the longer side, 60, and is centred on the area: the offsets are (60 - 60)
    // / 2 = 0 and (40 - 60) / 2 = -10. This call comes before colorAt because no other line here
    // gives the evaluator that size.
    JQ::GradationSquare square = JQ::renderGradationSquare(evaluator, 60, 40);
    ASSERT_TRUE(square.bitmap);
    EXPECT_EQ(square.offset.x, 0);
    EXPECT_EQ(square.offset.y, -10);
    for (int y = 0; y < 60; y += 7)
        for (int x = 0; x < 60; x += 7) {
            const JQ::GradationRgb got = evaluator.colorAt(x, y);
            const auto want = bilinearHighBytes(c, x, y, 60);
            // The evaluator answers in 16 bits per channel, so its values are shifted down to
            // match the reference's high bytes.
            EXPECT_LE(std::abs((got[0] >> 8) - want[0]), 1);
            EXPECT_LE(std::abs((got[2] >> 8) - want[2]), 1);
        }
}

TEST_F(FourColourDialog, ThePreviewRendersOnlyWhenTheGradationChanged) {
    auto d = open();
    const int before = d->previewRenders();
    // A second call with an unchanged gradation must not count as a render; the swap below must
    // count as exactly one.
    d->renderPreview();
    EXPECT_EQ(d->previewRenders(), before);
    press(*d, Dlg4::kIdSwapTop);
    EXPECT_EQ(d->previewRenders(), before + 1);
}

TEST_F(FourColourDialog, ModelChoiceSetsTheKindAndRegistersWithTheGradation) {
    auto d = open();
    auto* combo = static_cast<QComboBox*>(dialogItem(*d, Dlg4::kIdModel));
    combo->setCurrentIndex(5);
    // setCurrentIndex doesn't emit activated, which Qt keeps for choices by the user, so the
    // signal is raised by hand. The index is set first so that the box shows the model it
    // announces.
    QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, 5));
    EXPECT_EQ(d->gradation().kind, 5);
    press(*d, Dlg4::kIdRegister);
    // Registering stores the kind as the slot's subtype, which is how the model gets into the
    // palette.
    EXPECT_EQ(d->family().palette.slots[0].subType, 5);
    // The model survives to the next opening.
    d.reset();
    auto again = open();
    EXPECT_EQ(static_cast<QComboBox*>(dialogItem(*again, Dlg4::kIdModel))->currentText(),
              QString::fromUtf8("ﾉｲｽﾞ"));
}

TEST_F(FourColourDialog, TheRegisteredPaletteFileHoldsTheExpectedBytes) {
    auto d = open();
    press(*d, Dlg4::kIdRegister);
    std::ifstream in(env / "Grad4.YGR", std::ios::binary);
    // Binary mode and stream-buffer iterators keep line ends and blanks as they are. If the file
    // is missing the string stays empty and the comparison fails.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One set of type 0 with zero subtype and parameters, then red, yellow, blue and white in
    // corner order, each closed by position 0.
    const std::vector<int> set = {0,     0, 0, 0, 65535, 0,     0, 65535, 0,     65535, 65535, 0,
                                  65535, 0, 0, 0, 65535, 65535, 0, 65535, 65535, 65535, 65535, 0};
    EXPECT_EQ(bytes, gradationPaletteFile({set}));
}

TEST_F(FourColourDialog, ThePaletteViewScrollsToRowTwentyAtMost) {
    auto d = open();
    auto* scroll = static_cast<QScrollBar*>(dialogItem(*d, Dlg4::kIdPaletteScroll));
    EXPECT_EQ(scroll->maximum(), 20);
    scroll->setValue(scroll->maximum());
    // A single step from the maximum must be absorbed and leave the first row at 20.
    scroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(d->firstPaletteRow(), 20);
    // This call bypasses the scroll bar's own range, so the dialog has to clamp the 99 itself.
    d->scrollPalette(99);
    EXPECT_EQ(d->firstPaletteRow(), 20);
}

TEST_F(FourColourDialog, CellsAndGridAreDrawnIntoThePaletteView) {
    writeFile("Grad4.YGR", gradationPaletteFile({{0, 0,     0, 0,     0, 65535, 0, 65535, 0,  //
                                                  0, 65535, 0, 65535, 0,                      //
                                                  0, 65535, 0, 65535, 0,                      //
                                                  0, 65535, 0, 65535, 0}}));
    auto d = open();
    // Slot 0 is all green; the free slots are white.
    EXPECT_EQ(d->paletteImage().pixelColor(10, 10), QColor(0, 255, 0));
    // With cells 32 pixels wide, x = 42 is 10 pixels inside slot 1, which is free.
    EXPECT_EQ(d->paletteImage().pixelColor(42, 10), QColor(Qt::white));
    // The grid and the current cell's frame are checked on the grabbed widget, while the cell
    // colours above come from the palette image.
    const QImage view = dialogItem(*d, Dlg4::kIdPaletteView)->grab().toImage();
    EXPECT_EQ(view.pixelColor(32, 10), QColor(Qt::black));  // grid line
    EXPECT_EQ(view.pixelColor(1, 10), QColor(Qt::black));   // the current cell's own frame
    EXPECT_EQ(view.pixelColor(16, 16), QColor(0, 255, 0));
    EXPECT_EQ(view.pixelColor(48, 16), QColor(Qt::white));
}

TEST_F(FourColourDialog, ButtonsNamingMissingStopsDoNothing) {
    // A registered set with only two stops.
    writeFile("Grad4.YGR", gradationPaletteFile({{0, 0, 0, 0, 65535, 0, 0, 65535, 0,  //
                                                  0, 0, 65535, 65535, 0}}));
    auto d = open();
    ASSERT_EQ(d->stops().size(), 2u);
    // The file gives red and blue, so after the swap stop 0 is blue. That value then serves as the
    // mark that later presses changed nothing.
    press(*d, Dlg4::kIdSwapTop);  // names stops 0 and 1: works
    EXPECT_EQ(d->stops()[0].blue, 65535);
    // Each of these buttons moves stop 2 or 3, which this set lacks, and must leave the two
    // existing stops alone instead of doing half an exchange.
    for (int id :
         {Dlg4::kIdFlipVertical, Dlg4::kIdTurnLeft, Dlg4::kIdDiagonals, Dlg4::kIdSwapBottom}) {
        press(*d, id);
        EXPECT_EQ(d->stops().size(), 2u);
        EXPECT_EQ(d->stops()[0].blue, 65535);
    }
    QTest::mouseClick(d.get(), Qt::LeftButton, {}, centreOf(*d, Dlg4::kIdBottomRight));
    EXPECT_TRUE(chooserStarts.empty());
    // The top-right swatch belongs to stop 1, which exists, so the chooser opens; with no answer
    // queued the choice is cancelled.
    QTest::mouseClick(d.get(), Qt::LeftButton, {}, centreOf(*d, Dlg4::kIdTopRight));
    EXPECT_EQ(chooserStarts.size(), 1u);
    EXPECT_EQ(d->previewImage().pixelColor(2, 2), QColor(Qt::black));  // the evaluator: black
}

TEST_F(FourColourDialog, ADamagedAutomaticFileOpensAnEmptyPalette) {
    // Check is one type short of KeyNum: the file does not read.
    writeFile("Grad4.YGR", "[Header]\r\nSecNum=1\r\n[Section0000]\r\nKeyNum=5\r\nCheck=0000\r\n");
    auto d = open();
    EXPECT_EQ(corners(*d), (std::array{kRed, kYellow, kBlue, kWhite}));
    for (const auto& slot : d->family().palette.slots) EXPECT_EQ(slot.used, 0);
    // The failed read is silent: the user gets the default corners and no message.
    EXPECT_TRUE(messages.empty());
}

TEST_F(FourColourDialog, TheFileButtonLoadsOnlyThisFamilysGradations) {
    // A user file with one multi-colour set only (not offered), and one with a four-colour set.
    writeFile("multi.YGR", gradationPaletteFile({{2, 0, 0, 0, 0, 0, 0, 65535, 0}}));
    writeFile("four.YGR", gradationPaletteFile(
                              {{0, 3, 0, 0,     1, 2, 3, 65535, 0,  //
                                4, 5, 6, 65535, 0, 7, 8, 9,     65535, 0, 10, 11, 12, 65535, 0}}));
    auto d = open();
    QStringList offered;
    // name empty: cancel.
    const auto runFileButton = [&](const char* name) {
        // The timer is queued before the click because the click doesn't return until the file
        // window closes. The lambda runs in that window's own event loop, so its references to
        // locals stay valid.
        QTimer::singleShot(0, [&, name] {
            ParamFileIOWindow* window = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* found = dynamic_cast<ParamFileIOWindow*>(w); found && found->isVisible())
                    window = found;
            ASSERT_NE(window, nullptr);
            // The list is shared by both runs, and without clearing, the second would append to
            // the names of the first.
            offered.clear();
            for (int i = 0; i < window->nameList()->count(); ++i)
                offered << window->nameList()->item(i)->text();
            window->nameEdit()->setText(name);
            // Item 1 accepts the typed name and item 2 cancels.
            static_cast<QPushButton*>(dialogItem(*window, *name ? 1 : 2))->click();
        });
        static_cast<QPushButton*>(dialogItem(*d, Dlg4::kIdFile))->click();
    };
    runFileButton("four");
    // The check offers only files holding a four-colour set.
    EXPECT_EQ(offered, QStringList{"FOUR"});
    EXPECT_EQ(d->family().palette.slots[0].used, 1);
    // The last stop in the file is 10, 11, 12, so a blue of 12 shows that all four stops were read
    // in order.
    EXPECT_EQ(d->family().palette.slots[0].stops[3].blue, 12);
    // Cancelled, the window leaves the palette as it was.
    runFileButton("");
    EXPECT_EQ(d->family().palette.slots[0].stops[3].blue, 12);
    // The cancelled run must not put a second copy of the set into the next slot.
    EXPECT_EQ(d->family().palette.slots[1].used, 0);
}

}  // namespace
