// The colour-range window: the record through its controls, the pick only for the spot row (a
// CMYK pick stays CMYK and is searched as four inks), "適用(&A)" selecting at once with the
// window's record, and a record out of range selecting nothing.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <vector>

#include "engine/bitmap/values/fcolor_value.h"
#include "platform/controls/control_clock.h"
#include "ui/colour/base/colour_pick.h"
#include "ui/colour/base/colour_swatch.h"
#include "ui/colour/base/screen_colour_picker.h"
#include "ui/colour/range/color_area_to_selection_dlg.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/view/commands/select_color_range.h"

namespace {

// Drives the colour-range window through its real controls and checks three things: the working
// record, the caller's record and the selections asked for. Controls are fetched by id, and the
// fixture hands the window a callback that stores each record instead of selecting. Picks come
// from a source the test installs, so no screen pixel is read. The range check is tested apart,
// without a window.
template <class W>
W* rangeItem(QWidget& dialog, int id) {
    auto* w = dynamic_cast<W*>(dialogItem(dialog, id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

class ColourRangeTest : public ::testing::Test {
  protected:
    // The pick source is set by a free function and outlives the window, so it is emptied here to
    // keep one test's colour out of the next.
    void TearDown() override { setColourPickSource({}); }
    platform::ManualControlClock clock;
    // Records in the order the window sent them; the size tells how often a selection was asked
    // for.
    std::vector<ColorAreaToSelectionParams> selected;
    // The callback holds the fixture's address, so the window must not outlive the fixture; the
    // tests keep theirs as locals.
    ColorAreaToSelectionDlg::SelectRun recordSelection() {
        return [this](const ColorAreaToSelectionParams& p) { selected.push_back(p); };
    }
};

}  // namespace

TEST_F(ColourRangeTest, ControlsEditTheRecordAndApplySelectsWithIt) {
    ColorAreaToSelectionParams params;
    params.kind = 10;
    params.tolerance = 40;
    params.mode = 1;
    ColorAreaToSelectionDlg dialog(params, recordSelection());
    dialog.show();
    // The list's row number is the record's kind itself.
    EXPECT_EQ(rangeItem<QComboBox>(dialog, ColorAreaToSelectionDlg::idKind)->currentIndex(), 10);
    EXPECT_EQ(rangeItem<QSlider>(dialog, ColorAreaToSelectionDlg::idTolerance)->value(), 40);
    const QLabel* toleranceLabel = nullptr;  // Alt+F leads to the slider
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text() == QString::fromUtf8("許容量(&F)")) toleranceLabel = label;
    ASSERT_NE(toleranceLabel, nullptr);
    EXPECT_EQ(toleranceLabel->buddy(),
              rangeItem<QSlider>(dialog, ColorAreaToSelectionDlg::idTolerance));
    EXPECT_EQ(rangeItem<QLineEdit>(dialog, ColorAreaToSelectionDlg::idToleranceEdit)->text(), "40");
    EXPECT_TRUE(rangeItem<QRadioButton>(dialog, ColorAreaToSelectionDlg::idModeAdd)->isChecked());
    EXPECT_FALSE(dialogItem(dialog, ColorAreaToSelectionDlg::idPreview)->isVisible());
    EXPECT_EQ(dialog.picker().mode(), 0);  // no pick but for the spot colour
    EXPECT_FALSE(dialogItem(dialog, ColorAreaToSelectionDlg::idSwatch)->isEnabled());

    QLineEdit* edit = rangeItem<QLineEdit>(dialog, ColorAreaToSelectionDlg::idToleranceEdit);
    // With the old text selected, the first key replaces it; otherwise the digits would join the
    // 40. The finished 250 is above the limit, so record and slider both stop at 200.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("250"));
    EXPECT_EQ(dialog.working().tolerance, 200);
    EXPECT_EQ(rangeItem<QSlider>(dialog, ColorAreaToSelectionDlg::idTolerance)->value(), 200);
    rangeItem<QRadioButton>(dialog, ColorAreaToSelectionDlg::idModeSubtract)->click();
    rangeItem<QPushButton>(dialog, ColorAreaToSelectionDlg::idApply)->click();
    // Exactly one: neither the typing nor the radio button may start a selection, only the Apply
    // button.
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].kind, 10);
    EXPECT_EQ(selected[0].tolerance, 200);
    EXPECT_EQ(selected[0].mode, 2);
    EXPECT_TRUE(dialog.isVisible());  // Apply leaves the window open
    // The window edits its own working copy, and the caller's record changes only on accept.
    EXPECT_EQ(params.tolerance, 40);  // until OK
    dialog.accept();
    EXPECT_EQ(params.tolerance, 200);
    EXPECT_EQ(params.mode, 2);
}

TEST_F(ColourRangeTest, SpotRowPicksAndACmykPickStaysFourInks) {
    JQ::ColorSpec ink;
    ink.setCMYK(100, 200, 300, 400);
    // The source ignores the point and holds its own copy of the ink. The shown colour is 0, so a
    // spot taken from it instead of the document colour would fail the checks below.
    setColourPickSource([ink](QPoint) { return PickedColour{.shown = 0, .document = ink}; });
    ColorAreaToSelectionParams params;
    params.kind = 3;
    ColorAreaToSelectionDlg dialog(params, recordSelection());
    dialog.show();
    // The record starts at kind 3, so it is this change to row 0 that must switch the picker and
    // the swatch on.
    rangeItem<QComboBox>(dialog, ColorAreaToSelectionDlg::idKind)->setCurrentIndex(0);
    EXPECT_EQ(dialog.picker().mode(), 1);
    EXPECT_TRUE(dialogItem(dialog, ColorAreaToSelectionDlg::idSwatch)->isEnabled());
    // A press on the kind list picks nothing; one outside the window picks.
    QWidget* combo = dialogItem(dialog, ColorAreaToSelectionDlg::idKind);
    EXPECT_FALSE(dialog.picker().press(combo->mapToGlobal(QPoint(2, 2)), true));
    EXPECT_TRUE(dialog.picker().press(dialog.mapToGlobal(QPoint(-30, -30)), true));
    EXPECT_EQ(dialog.working().spot.model, JQ::ColorSpec::modelCmyk);
    EXPECT_EQ(dialog.working().spot.cyan, 100);
    EXPECT_EQ(dialog.working().spot.black, 400);
    // The search colour must keep the CMYK model too, not just the stored spot.
    const JQ::FColorValue searched = colorRangeColour(dialog.working());
    EXPECT_EQ(searched.model, JQ::FColorValue::modelCmyk);

    JQ::ColorSpec rgb;
    rgb.setRGB(0xFF00, 0x8000, 0x0100);
    setColourPickSource([rgb](QPoint) { return PickedColour{.shown = 0, .document = rgb}; });
    EXPECT_TRUE(dialog.picker().press(dialog.mapToGlobal(QPoint(-30, -30)), true));
    EXPECT_EQ(dialog.working().spot, ColorSpec::rgb(0xFF00, 0x8000, 0x0100));
    // The swatch gives blue, green, red from the high byte down, each the upper half of its 16-bit
    // channel: 0x0100 gives 01, 0x8000 gives 80 and 0xFF00 gives FF.
    EXPECT_EQ(rangeItem<ColourSwatch>(dialog, ColorAreaToSelectionDlg::idSwatch)->colorRef(),
              0x0180FFu);
}

TEST_F(ColourRangeTest, OutOfRangeRecordsSelectNothing) {
    struct Row {
        int32_t kind, tolerance, mode;
        bool selects;
    };
    // The first two rows are the lowest and highest corners allowed: kind 0 to 11, tolerance 0 to
    // 200, mode 0 to 2. Each later row puts a single field one step outside, so a failure points
    // at that field's limit.
    const Row rows[] = {{0, 0, 0, true},   {11, 200, 2, true}, {12, 0, 0, false},
                        {-1, 0, 0, false}, {0, 201, 0, false}, {0, -1, 0, false},
                        {0, 0, 3, false},  {0, 0, -1, false}};
    for (const Row& r : rows) {
        ColorAreaToSelectionParams p;
        p.kind = r.kind;
        p.tolerance = r.tolerance;
        p.mode = r.mode;
        EXPECT_EQ(ColorAreaToSelectionDlg::selectable(p), r.selects)
            << r.kind << " " << r.tolerance << " " << r.mode;
    }
}
