// The hue and colour-blur windows over probe commands that record what they are asked to apply:
// the preview protocol on a manual clock, each window's OK and Cancel rules, method greying, the
// pick, blocks clamped on the way in, and strips and swatches grabbed against colours computed
// here from a floating-point HLS model.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "filters/hue/uzud_color_change_hue_all_dlg.h"
#include "filters/hue/uzud_color_change_hue_dlg.h"
#include "filters/hue/uzud_color_change_hue_one_dlg.h"
#include "filters/hue/uzud_color_specified_dlg.h"
#include "platform/controls/control_clock.h"
#include "ui/colour/base/colour_pick.h"
#include "ui/colour/base/colour_swatch.h"
#include "ui/colour/base/screen_colour_picker.h"
#include "ui/colour/hue/color_change_hue_all_dlg.h"
#include "ui/colour/hue/color_change_hue_dlg.h"
#include "ui/colour/hue/color_change_hue_one_dlg.h"
#include "ui/colour/hue/color_specified_dlg.h"
#include "ui/dialogs/dialog_item.h"

namespace {

// What a window handed its command: a copy of the record, or none for "take the preview back".
template <class Command, class Params>
class ApplyLog : public Command {
  public:
    // One entry per apply(), in call order, each a copy, so later edits to the window's working
    // record can't change what a test compares. An empty entry stands for a null record.
    std::vector<std::optional<Params>> calls;
    void apply(const void* record) override {
        // The pointer arrives untyped, so Params has to be the record type that this window's
        // command really receives; the compiler can't check the cast.
        if (record)
            calls.emplace_back(*static_cast<const Params*>(record));
        else
            calls.emplace_back(std::nullopt);
    }
};

using ReplaceProbe = ApplyLog<UZudColorChangeHueDlg, HueReplaceParams>;
using AllProbe = ApplyLog<UZudColorChangeHueAllDlg, HueShiftParams>;
using OneProbe = ApplyLog<UZudColorChangeHueOneDlg, HueShiftParams>;
using BlurProbe = ApplyLog<UZudColorSpecifiedDlg, ColorSpecifiedParams>;

template <class W>
W* itemOf(QWidget& dialog, int id) {
    // A missing item and an item of another widget class both come out of the cast as null.
    // ASSERT_NE needs a function returning void, so the failure is only recorded here and the null
    // goes on to the caller.
    auto* w = dynamic_cast<W*>(dialogItem(dialog, id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

void typeIntoHueField(QWidget& dialog, int id, const QString& text) {
    QLineEdit* edit = itemOf<QLineEdit>(dialog, id);
    // With the whole text selected, the first key replaces the old value. The keys arrive one at a
    // time, so the window sees each partial number: "120" passes through "1" and "12".
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Textbook HLS in doubles (hue degrees; saturation, lightness 0..100) to 8-bit RGB.
double hueWindowRefValue(double n1, double n2, double hue) {
    // fmod keeps the sign of its argument, so -30 stays -30 and needs the added 360 to become 330.
    // The callers do pass such values: blue is read at h - 120 and red at h + 120.
    hue = std::fmod(hue, 360.0);
    if (hue < 0) hue += 360.0;
    // The value climbs from n1 to n2 over the first 60 degrees, stays at n2 up to 180, falls back
    // by 240 and rests at n1. With n1 = 0 and n2 = 1, hue 30 gives 0.5 and hue 210 gives 0.5
    // again.
    if (hue < 60) return n1 + (n2 - n1) * hue / 60.0;
    if (hue < 180) return n2;
    if (hue < 240) return n1 + (n2 - n1) * (240.0 - hue) / 60.0;
    return n1;
}

QColor hueWindowRef(double h, double s, double l) {
    // The clamp is part of the expected result: the one-hue strip asks for saturations up to 139
    // and lightnesses up to 109, which must count as 100.
    s = std::clamp(s, 0.0, 100.0) / 100.0;
    l = std::clamp(l, 0.0, 100.0) / 100.0;
    // m2 is the highest channel value and m1 the lowest, placed evenly around the lightness. Pure
    // green (120, 100, 50) gives m2 = 0.5 * 2 = 1 and m1 = 0; red is then read at hue 240 and blue
    // at 0, both 0, and green at 120, which is 1.
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s, m1 = 2 * l - m2;
    return QColor(int(std::lround(255 * hueWindowRefValue(m1, m2, h + 120))),
                  int(std::lround(255 * hueWindowRefValue(m1, m2, h))),
                  int(std::lround(255 * hueWindowRefValue(m1, m2, h - 120))));
}

// The largest difference in a single channel, so a limit on the result bounds red, green and blue
// separately instead of letting one good channel offset a bad one.
int colourDistance(QColor a, QColor b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

class HueWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The records are static and outlive the windows, and OK writes to them. Without this
        // reset, the values kept by one test would be the opening values of the next.
        UZudColorChangeHueDlg::staticRecord() = {};
        UZudColorChangeHueAllDlg::staticRecord() = {};
        UZudColorChangeHueOneDlg::staticRecord() = {};
        UZudColorSpecifiedDlg::staticRecord() = {};
    }
    // The pick source is set through a free function and not owned by a dialog, so a test's lambda
    // would otherwise stay installed for the tests after it.
    void TearDown() override { setColourPickSource({}); }

    // The windows are never handed this clock, yet advance() drives their preview delay. As a
    // fixture member it exists before a test body builds its first dialog and is destroyed after
    // the last one.
    platform::ManualControlClock clock;
};

}  // namespace

TEST_F(HueWindowTest, ReplaceTypedValuePreviewsThreeHundredMsLaterAndCancelTakesItBack) {
    ReplaceProbe command;
    ColorChangeHueDlg dialog(command);
    dialog.show();
    itemOf<QCheckBox>(dialog, ColorChangeHueDlg::idPreview)->setChecked(true);
    clock.advance(300);
    ASSERT_EQ(command.calls.size(), 1u);  // the preview switched on applies the record
    // The value is limited while it is typed, without leaving the field: 999 becomes 200 in the
    // text, and the slider follows to the same 200.
    typeIntoHueField(dialog, ColorChangeHueDlg::idToleranceEdit, QStringLiteral("999"));
    EXPECT_EQ(itemOf<QLineEdit>(dialog, ColorChangeHueDlg::idToleranceEdit)->text(), "200");
    EXPECT_EQ(itemOf<QSlider>(dialog, ColorChangeHueDlg::idTolerance)->value(), 200);
    // 299 ms and then 1 ms pin the delay from both sides: nothing may be applied early, and the
    // call must come at exactly 300.
    clock.advance(299);
    EXPECT_EQ(command.calls.size(), 1u);
    clock.advance(1);
    ASSERT_EQ(command.calls.size(), 2u);
    ASSERT_TRUE(command.calls.back());
    EXPECT_EQ(command.calls.back()->tolerance, 200);
    EXPECT_FALSE(dialog.previewPending());
    // Nothing changed: the timer finds the last record and applies nothing.
    itemOf<QSlider>(dialog, ColorChangeHueDlg::idTolerance)->setValue(200);
    clock.advance(1000);
    EXPECT_EQ(command.calls.size(), 2u);

    dialog.reject();
    ASSERT_EQ(command.calls.size(), 3u);
    // The empty entry is the null record, by which Cancel asks the command to take the preview
    // back.
    EXPECT_FALSE(command.calls.back());
    EXPECT_EQ(UZudColorChangeHueDlg::staticRecord(), HueReplaceParams{});  // Cancel keeps it
}

TEST_F(HueWindowTest, ReplaceOkRules) {
    {
        // An unchanged all-zero record without preview: OK applies nothing.
        ReplaceProbe command;
        ColorChangeHueDlg dialog(command);
        dialog.show();
        dialog.accept();
        EXPECT_TRUE(command.calls.empty());
    }
    {
        // A changed record without preview: OK applies it once and keeps it.
        ReplaceProbe command;
        ColorChangeHueDlg dialog(command);
        dialog.show();
        typeIntoHueField(dialog, ColorChangeHueDlg::idHueEdit, QStringLiteral("120"));
        clock.advance(1000);
        EXPECT_TRUE(command.calls.empty());  // preview off: no timer
        dialog.accept();
        ASSERT_EQ(command.calls.size(), 1u);
        EXPECT_EQ(command.calls[0]->targetHue, 120);
        // The kept record is checked apart from the call, because OK has two effects: applying the
        // change and storing it for the next opening.
        EXPECT_EQ(UZudColorChangeHueDlg::staticRecord().targetHue, 120);
    }
}

TEST_F(HueWindowTest, ReplaceMethodGreysOneGroupAndItsSwatch) {
    ReplaceProbe command;
    ColorChangeHueDlg dialog(command);
    dialog.show();
    auto* method = itemOf<QComboBox>(dialog, ColorChangeHueDlg::idMethod);
    struct Row {
        int method;
        bool source, target;
    };
    // Method 0 comes last, so the source group has to come back from grey after method 2 instead
    // of merely staying enabled from the opening.
    for (const Row r : {Row{1, true, false}, Row{2, false, true}, Row{0, true, true}}) {
        method->setCurrentIndex(r.method);
        EXPECT_EQ(dialog.working().method, r.method);
        for (int id : {1620, 1630, 1627})
            EXPECT_EQ(dialogItem(dialog, id)->isEnabled(), r.source) << r.method << " " << id;
        for (int id : {1621, 1631, 1628, 1637, 1634, 1636, 1623, 1635, 1624})
            EXPECT_EQ(dialogItem(dialog, id)->isEnabled(), r.target) << r.method << " " << id;
        // A swatch must also stop painting its colour when its group is greyed; the enabled state
        // alone would not show that.
        EXPECT_EQ(itemOf<ColourSwatch>(dialog, 1630)->painted(), r.source);
        EXPECT_EQ(itemOf<ColourSwatch>(dialog, 1631)->painted(), r.target);
    }
}

TEST_F(HueWindowTest, ReplaceBlockOutOfRangeOpensClamped) {
    // Each field breaks its range differently. Hue 999 and tolerance 5000 drop to their upper
    // limits 359 and 200, and saturation -4 rises to 0, but method 9 falls back to 0 instead of
    // the nearest valid method, and preview 3 becomes a plain 1.
    UZudColorChangeHueDlg::staticRecord() = {
        .sourceHue = 999, .targetSaturation = -4, .tolerance = 5000, .method = 9, .preview = 3};
    ReplaceProbe command;
    ColorChangeHueDlg dialog(command);
    dialog.show();
    EXPECT_EQ(dialog.working(), (HueReplaceParams{359, 0, 0, 0, 0, 0, 200, 0, 1}));
    EXPECT_EQ(itemOf<QLineEdit>(dialog, ColorChangeHueDlg::idToleranceEdit)->text(), "200");
}

TEST_F(HueWindowTest, ReplacePickTakesTheShownColourAsHlsAndRightPressLeaves) {
    setColourPickSource(
        [](QPoint) { return PickedColour{.shown = 0x00FF00, .document = {}}; });  // pure green
    ReplaceProbe command;
    ColorChangeHueDlg dialog(command);
    dialog.show();
    auto* pickSource = itemOf<QToolButton>(dialog, ColorChangeHueDlg::idPickSource);
    auto* pickTarget = itemOf<QToolButton>(dialog, ColorChangeHueDlg::idPickTarget);
    pickSource->setChecked(true);
    // The picker's mode tells which colour a press will fill: 1 for the source, 2 for the target,
    // and 0 once picking has ended.
    EXPECT_EQ(dialog.picker().mode(), 1);
    pickTarget->setChecked(true);
    EXPECT_FALSE(pickSource->isChecked());  // one pick button at a time
    EXPECT_EQ(dialog.picker().mode(), 2);
    // The point lies 50 pixels above and left of the window, because a press on the window's own
    // controls is not a pick, as the OK button shows further down.
    const QPoint outside = dialog.mapToGlobal(QPoint(-50, -50));
    EXPECT_TRUE(dialog.picker().press(outside, true));
    // Pure green in HLS is hue 120, saturation 100, lightness 50. The record, the edit field and
    // the target swatch must all take the one pick.
    EXPECT_EQ(dialog.working().targetHue, 120);
    EXPECT_EQ(dialog.working().targetSaturation, 100);
    EXPECT_EQ(dialog.working().targetLightness, 50);
    EXPECT_EQ(itemOf<QLineEdit>(dialog, ColorChangeHueDlg::idHueEdit)->text(), "120");
    EXPECT_EQ(itemOf<ColourSwatch>(dialog, 1631)->colorRef(), 0x00FF00u);
    // A press on OK picks nothing.
    QPushButton* ok = itemOf<QPushButton>(dialog, 1);
    // The source now returns another colour, so a press on OK that was wrongly taken as a pick
    // would move the target hue away from 120.
    setColourPickSource([](QPoint) { return PickedColour{.shown = 0x0000FF, .document = {}}; });
    EXPECT_FALSE(dialog.picker().press(ok->mapToGlobal(QPoint(3, 3)), true));
    EXPECT_EQ(dialog.working().targetHue, 120);
    // The second argument is false for the right button. The press is still consumed, hence true,
    // but it ends the picking and releases the checked button.
    EXPECT_TRUE(dialog.picker().press(outside, false));
    EXPECT_EQ(dialog.picker().mode(), 0);
    EXPECT_FALSE(pickTarget->isChecked());
    // Without a view a pick changes nothing.
    setColourPickSource([](QPoint) { return std::optional<PickedColour>{}; });
    pickSource->setChecked(true);
    EXPECT_FALSE(dialog.picker().press(outside, true));
    // The saturation is the telling field: a fully coloured pick would have set it to 100, whereas
    // hue 0 could also come from red.
    EXPECT_EQ(dialog.working().sourceSaturation, 0);
}

TEST_F(HueWindowTest, ReplaceResetNeedsTheFocusForTheFullReset) {
    UZudColorChangeHueDlg::staticRecord() = {
        .sourceHue = 10, .targetHue = 20, .tolerance = 30, .method = 2};
    ReplaceProbe command;
    ColorChangeHueDlg dialog(command);
    dialog.show();
    auto* reset = itemOf<QPushButton>(dialog, ColorChangeHueDlg::idReset);
    // click() does not move the keyboard focus to the button, so the test places the focus itself
    // for both cases.
    dialog.setFocus();
    reset->click();  // without the focus: only the method
    // Only the method goes from 2 to 0; the fourth value, target hue 20, and the seventh,
    // tolerance 30, survive.
    EXPECT_EQ(dialog.working(), (HueReplaceParams{10, 0, 0, 20, 0, 0, 30, 0, 0}));
    reset->setFocus();
    reset->click();
    // With the focus on the button, the target hue and the tolerance are cleared too, but the
    // source hue 10 stays even now.
    EXPECT_EQ(dialog.working(), (HueReplaceParams{10, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(HueWindowTest, ShiftWindowsOkAndCancelRules) {
    {
        // All hues, preview on and previewed: OK applies nothing more; the record is kept.
        AllProbe command;
        ColorChangeHueAllDlg dialog(command);
        dialog.show();
        itemOf<QCheckBox>(dialog, ColorChangeHueAllDlg::kIds.preview)->setChecked(true);
        typeIntoHueField(dialog, ColorChangeHueAllDlg::kIds.hueEdit, QStringLiteral("-45"));
        clock.advance(300);
        // Switching the preview on and typing both fall within one delay, so they end in a single
        // call carrying the final value.
        ASSERT_EQ(command.calls.size(), 1u);
        EXPECT_EQ(command.calls[0]->hue, -45);
        dialog.accept();
        EXPECT_EQ(command.calls.size(), 1u);
        EXPECT_EQ(UZudColorChangeHueAllDlg::staticRecord(), (HueShiftParams{-45, 0, 0, 1}));
    }
    {
        // All hues, preview off: OK applies the record.
        AllProbe command;
        ColorChangeHueAllDlg dialog(command);
        dialog.show();
        // This window opens on the record kept by the block above, with hue -45 and the preview
        // on. The box therefore has to be cleared here, and the -45 turns up again in the expected
        // record.
        itemOf<QCheckBox>(dialog, ColorChangeHueAllDlg::kIds.preview)->setChecked(false);
        typeIntoHueField(dialog, ColorChangeHueAllDlg::kIds.saturationEdit, QStringLiteral("-200"));
        EXPECT_EQ(dialog.working().saturation, -100);
        dialog.accept();
        ASSERT_FALSE(command.calls.empty());
        EXPECT_EQ(command.calls.back(), (HueShiftParams{-45, 0, -100, 0}));
    }
    {
        // One hue, previewed and then Cancel: the preview is taken back.
        OneProbe command;
        ColorChangeHueOneDlg dialog(command);
        dialog.show();
        itemOf<QCheckBox>(dialog, ColorChangeHueOneDlg::kIds.preview)->setChecked(true);
        typeIntoHueField(dialog, ColorChangeHueOneDlg::kIds.lightnessEdit, QStringLiteral("30"));
        clock.advance(300);
        ASSERT_EQ(command.calls.size(), 1u);
        EXPECT_EQ(command.calls[0]->lightness, 30);
        dialog.reject();
        ASSERT_EQ(command.calls.size(), 2u);
        EXPECT_FALSE(command.calls[1]);
        EXPECT_EQ(UZudColorChangeHueOneDlg::staticRecord(), HueShiftParams{});
    }
}

TEST_F(HueWindowTest, ShiftStripsShowTheirColumns) {
    AllProbe all;
    // The record has to be filled before the dialog is built, since the window takes its opening
    // values from it.
    UZudColorChangeHueAllDlg::staticRecord() = {.hue = 30, .lightness = -20, .saturation = -50};
    ColorChangeHueAllDlg allDialog(all);
    allDialog.show();
    const QImage reference = dialogItem(allDialog, 1651)->grab().toImage();
    const QImage result = dialogItem(allDialog, 1652)->grab().toImage();
    const int w = reference.width();
    int worst = 0;
    for (int k = 0; k < 360; k += 11) {
        // Column k covers the pixels from k * w / 360 up to (k + 1) * w / 360, and the middle one
        // is sampled. At w = 720, column 11 runs from 22 to 24 and is read at 23. On a narrower
        // strip some columns have no pixel and are skipped.
        const int x = (k * w / 360 + (k + 1) * w / 360) / 2;
        if ((k + 1) * w / 360 <= k * w / 360) continue;
        worst = std::max(
            worst, colourDistance(reference.pixelColor(x, 5), hueWindowRef(180 + k, 100, 50)));
    }
    // The result strip has at most 360 columns and on a narrower widget one per pixel, so its hue
    // step grows to 360 / columns.
    const int columns = std::min(w, 360);
    for (int k = 0; k < columns; k += 13) {
        const int x = (k * w / columns + (k + 1) * w / columns) / 2;
        // Saturation 100 - 50, lightness (100 - 20) / 2 at hue 30 + 180 + 360 k / columns.
        worst = std::max(worst, colourDistance(result.pixelColor(x, 5),
                                               hueWindowRef(210.0 + 360.0 * k / columns, 50, 40)));
    }
    EXPECT_LE(worst, 4);

    OneProbe one;
    UZudColorChangeHueOneDlg::staticRecord() = {.hue = -90, .lightness = 10, .saturation = 40};
    ColorChangeHueOneDlg oneDialog(one);
    oneDialog.show();
    const QImage oneResult = dialogItem(oneDialog, 1678)->grab().toImage();
    const int ow = oneResult.width();
    // Cleared so that the deviation found on the first two strips does not count against this one.
    worst = 0;
    // Here the hue is fixed at -90, that is 270, and saturation and lightness rise together over
    // 200 columns from the record's 40 and 10. Column 99 expects (99 + 80) / 2 = 89 and (99 + 20)
    // / 2 = 59 in whole numbers.
    for (int k = 0; k < 200; k += 9) {
        if ((k + 1) * ow / 200 <= k * ow / 200) continue;
        const int x = k * ow / 200;
        worst = std::max(worst, colourDistance(oneResult.pixelColor(x, 5),
                                               hueWindowRef(270, (k + 80) / 2, (k + 20) / 2)));
    }
    EXPECT_LE(worst, 4);
}

TEST_F(HueWindowTest, BlurRadiusSliderEditAndOldBlocks) {
    BlurProbe command;
    // A 12-byte block: radius 7, pure red, preview on.
    const uint8_t old[12] = {7, 0, 0, 0, 0xFF, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_TRUE(command.loadParams(old, 12));
    ColorSpecifiedDlg dialog(command);
    dialog.show();
    EXPECT_EQ(dialog.working().radius, 7.0f);
    EXPECT_EQ(dialog.working().formMarker, ColorSpecifiedParams::kFormConverted);
    EXPECT_EQ(itemOf<QLineEdit>(dialog, ColorSpecifiedDlg::idRadiusEdit)->text(), "7.0");
    EXPECT_EQ(itemOf<ColourSwatch>(dialog, ColorSpecifiedDlg::idSwatch)->colorRef(), 0x0000FFu);
    struct Row {
        int position;
        const char* text;
    };
    // The slider moves in half units below 10 and whole units from there: position 15 is 2 + 15 /
    // 2 = 9.5, position 16 is 16 - 6 = 10, and position 56 is 50. The rows sit on both sides of
    // that change and at the ends.
    for (const Row r : {Row{0, "2.0"}, Row{15, "9.5"}, Row{16, "10.0"}, Row{35, "29.0"},
                        Row{55, "49.0"}, Row{56, "50.0"}}) {
        itemOf<QSlider>(dialog, ColorSpecifiedDlg::idRadius)->setValue(r.position);
        EXPECT_EQ(itemOf<QLineEdit>(dialog, ColorSpecifiedDlg::idRadiusEdit)->text(), r.text);
    }
    typeIntoHueField(dialog, ColorSpecifiedDlg::idRadiusEdit, QStringLiteral("80"));
    EXPECT_EQ(dialog.working().radius, 50.0f);
    EXPECT_EQ(itemOf<QSlider>(dialog, ColorSpecifiedDlg::idRadius)->value(), 56);
    // 3.5 lies on the half-unit part of the scale, at position (3.5 - 2) * 2 = 3.
    typeIntoHueField(dialog, ColorSpecifiedDlg::idRadiusEdit, QStringLiteral("3.5"));
    EXPECT_EQ(dialog.working().radius, 3.5f);
    EXPECT_EQ(itemOf<QSlider>(dialog, ColorSpecifiedDlg::idRadius)->value(), 3);
    // No box is checked in this test: the preview is on because the loaded block said so.
    clock.advance(300);
    ASSERT_FALSE(command.calls.empty());
    EXPECT_EQ(command.calls.back()->radius, 3.5f);
    dialog.reject();
    EXPECT_FALSE(command.calls.back());
}

TEST_F(HueWindowTest, BlurNanRadiusOpensAsTenAndACmykPickStaysCmyk) {
    // A NaN fails every ordered comparison, so an ordinary clamp would let it through; the window
    // has to replace it, here with 10.
    UZudColorSpecifiedDlg::staticRecord().radius = std::numeric_limits<float>::quiet_NaN();
    JQ::ColorSpec ink;
    ink.setCMYK(1000, 2000, 3000, 4000);
    // The shown colour is plain 0 while the document colour holds the inks, so the checks below
    // pass only if the window takes the document's colour unconverted.
    setColourPickSource([ink](QPoint) { return PickedColour{.shown = 0, .document = ink}; });
    BlurProbe command;
    ColorSpecifiedDlg dialog(command);
    dialog.show();
    EXPECT_EQ(dialog.working().radius, 10.0f);
    itemOf<QToolButton>(dialog, ColorSpecifiedDlg::idPick)->setChecked(true);
    EXPECT_TRUE(dialog.picker().press(dialog.mapToGlobal(QPoint(-40, -40)), true));
    EXPECT_EQ(dialog.working().colour.model, JQ::ColorSpec::modelCmyk);
    EXPECT_EQ(dialog.working().colour.cyanValue, 1000);
    EXPECT_EQ(dialog.working().colour.blackValue, 4000);
    dialog.accept();
    ASSERT_EQ(command.calls.size(), 1u);  // preview off: OK applies
    EXPECT_EQ(UZudColorSpecifiedDlg::staticRecord().colour.model, JQ::ColorSpec::modelCmyk);
}

// Along the bottom row the preview box shows its whole text and no button covers it, and the
// buttons stay inside the window.
TEST_F(HueWindowTest, ThePreviewBoxAndTheButtonsDoNotOverlap) {
    ReplaceProbe replace;
    AllProbe all;
    OneProbe one;
    BlurProbe blur;
    ColorChangeHueDlg replaceDialog(replace);
    ColorChangeHueAllDlg allDialog(all);
    ColorChangeHueOneDlg oneDialog(one);
    ColorSpecifiedDlg blurDialog(blur);
    const struct {
        QWidget* dialog;
        int preview, reset;
    } cases[] = {
        {&replaceDialog, ColorChangeHueDlg::idPreview, ColorChangeHueDlg::idReset},
        {&allDialog, ColorChangeHueAllDlg::kIds.preview, ColorChangeHueAllDlg::kIds.reset},
        {&oneDialog, ColorChangeHueOneDlg::kIds.preview, ColorChangeHueOneDlg::kIds.reset},
        {&blurDialog, ColorSpecifiedDlg::idPreview, ColorSpecifiedDlg::idReset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preview);
        c.dialog->show();
        QWidget* box = dialogItem(*c.dialog, c.preview);
        ASSERT_NE(box, nullptr);
        // sizeHint() is the width that the box needs for its mark and full text; anything narrower
        // would cut the text off.
        EXPECT_GE(box->width(), box->sizeHint().width());
        for (int id : {c.reset, 1, 2}) {
            QWidget* button = dialogItem(*c.dialog, id);
            ASSERT_NE(button, nullptr) << id;
            // geometry() is relative to the parent widget, so these two comparisons hold only
            // while the box and the buttons are direct children of the dialog.
            EXPECT_FALSE(button->geometry().intersects(box->geometry())) << id;
            EXPECT_TRUE(c.dialog->rect().contains(button->geometry())) << id;
        }
        c.dialog->hide();
    }
}
