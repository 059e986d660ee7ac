// Colour balance, brightness-contrast and cross light on the real dialogs: the colour balance's
// per-range values, the percent edits of brightness-contrast, the cross light's size slider,
// two-thumb threshold and the brightness raised from its start value.
#include <gtest/gtest.h>

#include <QComboBox>
#include <array>
#include <cstring>

#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/dialogs/cross_light_dialog.h"
#include "ui/filter_dialogs/dialogs/tone_dialogs.h"

using namespace filterdialogtest;

namespace {

// Puts a dialog type's default record over its last previewed values. Those belong to the class,
// not to one dialog, so what an earlier test previewed would otherwise still be there. The tests
// that compare logged previews call this before they build their dialog.
template <class Dialog>
void tcFreshLast() {
    std::ranges::copy(Dialog::dialogTable().record.defaults, Dialog::lastPreviewed().begin());
}

// Picks an entry of a combo box as a user would. The id must belong to a combo box, since the
// result of the cast is used unchecked.
void tcChoose(QWidget& dialog, int id, int index) {
    auto* list = qobject_cast<QComboBox*>(dialogItem(dialog, id));
    list->setCurrentIndex(index);
    // Qt sends activated only for a choice made by the user, so setCurrentIndex alone would not
    // reach a handler of that signal.
    emit list->activated(index);
}

// A slider's end-of-move notification with the thumbs at the values, as a drag's release sends.
void tcSliderNote(platform::NotifyReceiver& dialog, int id, uint32_t code, int32_t v0,
                  int32_t v1 = 0) {
    // The helper leaves the slider control itself alone and sends only the note. Where a test
    // reads a thumb's value afterwards, it sees what the dialog wrote back.
    platform::SliderNotify note;
    note.hdr.code = code;
    note.value[0] = v0;
    // A slider with one thumb leaves the second value at 0.
    note.value[1] = v1;
    dialog.onNotify(static_cast<uint32_t>(id), note.hdr);
}

// Writes each field as four bytes, lowest first, the stored form that loadFilterRecord takes. 3253
// is 0x0CB5 and becomes B5 0C 00 00; -256 becomes 00 FF FF FF. The cast to unsigned comes before
// the shift, so negative fields keep their bit pattern.
std::vector<uint8_t> tcBlock(std::initializer_list<int32_t> fields) {
    std::vector<uint8_t> out;
    for (int32_t f : fields)
        for (int b = 0; b < 4; ++b) out.push_back(uint8_t(uint32_t(f) >> (8 * b)));
    return out;
}

// Every control of the three template dialogs lies inside its window: none is cut off by an
// edge.
TEST(FilterToneDialogs, EveryControlLiesInsideTheWindow) {
    // Field 0 of each record is its tag, the values follow. The vectors must outlive the dialogs,
    // which write into them.
    std::vector<int32_t> balanceRecord{3264, 1, 0, 0, 0};
    std::vector<int32_t> contrastRecord{3273, 0, 0};
    std::vector<int32_t> crossRecord(FilterCrossLightDlg::dialogTable().record.defaults.begin(),
                                     FilterCrossLightDlg::dialogTable().record.defaults.end());
    RecordingCommand balanceCommand(268, 5), contrastCommand(269, 3),
        crossCommand(266, crossRecord.size());
    FilterColorBalanceDlg balance(balanceCommand, balanceRecord);
    FilterContrastDlg contrast(contrastCommand, contrastRecord);
    FilterCrossLightDlg cross(crossCommand, crossRecord);
    for (QWidget* dialog : std::initializer_list<QWidget*>{&balance, &contrast, &cross}) {
        // A child counts as visible only once its window is shown, so without this the loop would
        // skip every control.
        dialog->show();
        // A widget's geometry is given relative to its parent, so only direct children can be
        // compared with the dialog's own rectangle.
        for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisible()) continue;
            SCOPED_TRACE(dialog->windowTitle().toStdString() + " " +
                         child->objectName().toStdString());
            EXPECT_TRUE(dialog->rect().contains(child->geometry()));
        }
    }
}

// The record has room for one range only: tag, range, three values. Switching ranges therefore has
// to put the old triple aside in the dialog and bring back the new one. The test types 20 under
// midtones and -7 under highlights and looks for each after a switch.
TEST(FilterToneDialogs, ColourBalanceKeepsEachRangesValues) {
    std::vector<int32_t> record{3264, 1, 0, 0, 0};
    // The second number is the count of record fields, tag included: with 5, a preview line lists
    // the four values after the tag.
    RecordingCommand command(268, 5);
    tcFreshLast<FilterColorBalanceDlg>();
    FilterColorBalanceDlg dialog(command, record);
    dialog.show();
    click(buttonOf(dialog, 3009));
    // Drops what was logged so far, so that the log read below starts at this point.
    command.take();
    typeOver(editOf(dialog, 3268), "20");
    tcChoose(dialog, 3265, 2);  // highlights
    // Edit, slider and record all go to the highlights' own 0; the 20 belongs to the midtones.
    EXPECT_EQ(editOf(dialog, 3268).text(), "0");
    EXPECT_EQ(sliderOf(dialog, 3267).value[0], 0);
    EXPECT_EQ(record, (std::vector<int32_t>{3264, 2, 0, 0, 0}));
    typeOver(editOf(dialog, 3272), "-7");
    tcChoose(dialog, 3265, 1);  // midtones again
    EXPECT_EQ(editOf(dialog, 3268).text(), "20");
    EXPECT_EQ(record, (std::vector<int32_t>{3264, 1, 20, 0, 0}));
    // One preview per range switch, the whole triple at once.
    const auto log = command.take();
    // Typing may log previews of its own, so only the last line and the number of lines for range
    // 2 are checked, not the whole log.
    EXPECT_EQ(log.back(), "preview 1 20 0 0");
    EXPECT_EQ(std::count(log.begin(), log.end(), "preview 2 0 0 0"), 1);

    // Reset clears the range shown, keeps the range and the other ranges' values.
    click(buttonOf(dialog, 3010));
    EXPECT_EQ(record, (std::vector<int32_t>{3264, 1, 0, 0, 0}));
    EXPECT_EQ(command.take(), (std::vector<std::string>{"preview 1 0 0 0"}));
    tcChoose(dialog, 3265, 2);
    EXPECT_EQ(record, (std::vector<int32_t>{3264, 2, 0, 0, -7}));
}

// The nine values are three triples in range order. Range r starts at index 3r, so range 0 gets 1,
// 2, 3 and range 2 starts at index 6 with 7, 8, 9.
TEST(FilterToneDialogs, ColourBalanceSetRangesLoadsTheRecordsRange) {
    std::vector<int32_t> record{3264, 0, 0, 0, 0};
    RecordingCommand command(268, 5);
    FilterColorBalanceDlg dialog(command, record);
    const std::array<int32_t, 9> ranges{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The triple of the range named in the record goes into record and edits at once, before the
    // dialog is shown.
    dialog.setRanges(ranges);
    EXPECT_EQ(record, (std::vector<int32_t>{3264, 0, 1, 2, 3}));
    EXPECT_EQ(editOf(dialog, 3272).text(), "3");
    dialog.show();
    tcChoose(dialog, 3265, 2);
    EXPECT_EQ(record, (std::vector<int32_t>{3264, 2, 7, 8, 9}));
}

TEST(FilterToneDialogs, ContrastPercentEdits) {
    // percent typed -> stored units, and units -> percent shown (x 2.56 and x 0.390625, rounded
    // half away from zero).
    struct Typed {
        const char* text;
        int32_t units;
    };
    // 1 x 2.56 = 2.56 gives 3 and 39 x 2.56 = 99.84 gives 100. 150 percent would be 384 units and
    // ends at the limit of 256.
    for (const Typed& c : {Typed{"50", 128}, Typed{"-100", -256}, Typed{"1", 3}, Typed{"-1", -3},
                           Typed{"150", 256}, Typed{"39", 100}}) {
        // Each row gets a new record and dialog, so no value is left over from the row before.
        std::vector<int32_t> record{3273, 0, 0};
        RecordingCommand command(269, 3);
        FilterContrastDlg dialog(command, record);
        dialog.show();
        typeOver(editOf(dialog, 3275), c.text);
        EXPECT_EQ(record[1], c.units) << c.text;
        EXPECT_EQ(sliderOf(dialog, 3274).value[0], c.units) << c.text;
    }
    std::vector<int32_t> record{3273, 0, 0};
    RecordingCommand command(269, 3);
    tcFreshLast<FilterContrastDlg>();
    FilterContrastDlg dialog(command, record);
    dialog.show();
    click(buttonOf(dialog, 3009));
    command.take();
    // The end of a drag to 100 shows 39 and keeps 100; to 101 the same, the thumb back at 100.
    tcSliderNote(dialog, 3274, FCustomSimpleSlider::kEnd, 100);
    // 100 x 0.390625 = 39.06, shown as 39, and 39 percent is 100 units again.
    EXPECT_EQ(editOf(dialog, 3275).text(), "39");
    EXPECT_EQ(record[1], 100);
    // 101 x 0.390625 = 39.45 is also shown as 39, so the stored value is that of the percent
    // shown, 100, and not the thumb's 101.
    tcSliderNote(dialog, 3274, FCustomSimpleSlider::kEnd, 101);
    EXPECT_EQ(record[1], 100);
    EXPECT_EQ(sliderOf(dialog, 3274).value[0], 100);
    // Two ends of a drag but one preview: the second leaves the values as they were already
    // previewed.
    EXPECT_EQ(command.take(), (std::vector<std::string>{"preview 100 0"}));
    // A key step right from 100 also stays at 100 (101 passes through 39 percent).
    sliderKey(sliderOf(dialog, 3276), Qt::Key_Right);
    EXPECT_EQ(record[2], 0);  // 1 unit is 0 percent
    // 1 x 0.390625 = 0.39 rounds to 0, and the thumb is set back along with the record so that the
    // two agree.
    EXPECT_EQ(sliderOf(dialog, 3276).value[0], 0);

    // Values set from outside are units, and the edits show their percent: 128 gives 50, -256
    // gives -100.
    dialog.setValues(128, -256);
    EXPECT_EQ(editOf(dialog, 3275).text(), "50");
    EXPECT_EQ(editOf(dialog, 3277).text(), "-100");
    EXPECT_EQ(record, (std::vector<int32_t>{3273, 128, -256}));
    // Whatever setValues logged is dropped, so the list below holds the reset's preview alone.
    command.take();
    click(buttonOf(dialog, 3010));
    EXPECT_EQ(record, (std::vector<int32_t>{3273, 0, 0}));
    EXPECT_EQ(editOf(dialog, 3277).text(), "0");
    EXPECT_EQ(command.take(), (std::vector<std::string>{"preview 0 0"}));
}

// Returns a copy, because a dialog writes into its record while the table's defaults serve every
// test.
std::vector<int32_t> tcCrossDefaults() {
    const auto d = FilterCrossLightDlg::dialogTable().record.defaults;
    return {d.begin(), d.end()};
}

// The rows fit three stretches: 2p + 1 below position 50, then 100 + 4(p - 50) up to 75, then 200
// + 12(p - 75). Position 49 gives 99, 75 gives 200, 76 gives 212 and 100 gives 500.
TEST(FilterCrossLightDialog, SizeSliderSpacing) {
    struct Row {
        int32_t position, size;
    };
    std::vector<int32_t> record = tcCrossDefaults();
    RecordingCommand command(266, 8);
    FilterCrossLightDlg dialog(command, record);
    dialog.show();
    for (const Row& r :
         {Row{0, 1}, Row{49, 99}, Row{50, 100}, Row{75, 200}, Row{76, 212}, Row{100, 500}}) {
        tcSliderNote(dialog, 3253, FCustomSimpleSlider::kEnd, r.position);
        EXPECT_EQ(record[1], r.size) << r.position;
        EXPECT_EQ(editOf(dialog, 3254).text().toInt(), r.size) << r.position;
    }
    struct Typed {
        const char* text;
        int32_t size, position;
    };
    // A typed size moves the thumb but is not read back from it. 150 lies at 50 + 50 / 4 = 62.5,
    // the thumb goes to 62, whose own size is 148, and the record keeps 150. 600 and 0 are brought
    // to the limits 500 and 1.
    for (const Typed& t : {Typed{"224", 224, 77}, Typed{"99", 99, 49}, Typed{"150", 150, 62},
                           Typed{"600", 500, 100}, Typed{"0", 1, 0}}) {
        typeOver(editOf(dialog, 3254), t.text);
        EXPECT_EQ(record[1], t.size) << t.text;
        EXPECT_EQ(sliderOf(dialog, 3253).value[0], t.position) << t.text;
    }
}

TEST(FilterCrossLightDialog, ThresholdThumbsAndEdits) {
    std::vector<int32_t> record = tcCrossDefaults();
    RecordingCommand command(266, 8);
    tcFreshLast<FilterCrossLightDlg>();
    FilterCrossLightDlg dialog(command, record);
    dialog.show();
    auto& slider = sliderOf(dialog, FilterCrossLightDlg::kThresholdSliderId);
    EXPECT_EQ(slider.thumbCount, 2);
    // The thumbs start from record fields 6 and 7, the lower and the upper bound.
    EXPECT_EQ(slider.value[0], 90);
    EXPECT_EQ(slider.value[1], 100);
    click(buttonOf(dialog, 3009));
    command.take();
    // 14 moves the lower thumb only, 15 the upper only, without a preview; the end previews.
    tcSliderNote(dialog, 3261, FCustomSimpleSlider::kThumbMoved0, 40, 77);
    EXPECT_EQ(editOf(dialog, 3262).text(), "40");
    // The note also carried 77 for the upper thumb, which must have no effect here; in the next
    // note the same holds for the 5.
    EXPECT_EQ(editOf(dialog, 3263).text(), "100");
    tcSliderNote(dialog, 3261, FCustomSimpleSlider::kThumbMoved0 + 1, 5, 60);
    EXPECT_EQ(editOf(dialog, 3262).text(), "40");
    EXPECT_EQ(editOf(dialog, 3263).text(), "60");
    EXPECT_TRUE(command.take().empty());
    tcSliderNote(dialog, 3261, FCustomSimpleSlider::kEnd, 40, 60);
    // The line lists fields 1 to 7. The third value is the brightness, 1 although the default
    // record holds 0.
    EXPECT_EQ(command.take(), (std::vector<std::string>{"preview 30 1 1 0 0 40 60"}));
    // A lower bound typed above the upper one stores the upper; an upper below the lower the
    // lower.
    typeOver(editOf(dialog, 3262), "80");
    // 80 is above the upper bound of 60, so 60 is stored and both bounds are equal, which is
    // allowed.
    EXPECT_EQ(record[6], 60);
    EXPECT_EQ(slider.value[0], 60);
    typeOver(editOf(dialog, 3263), "10");
    // 10 is below the lower bound, by now 60, so the upper one stays at 60.
    EXPECT_EQ(record[7], 60);
}

TEST(FilterCrossLightDialog, BrightnessStartsAtOneAndResetShowsOne) {
    std::vector<int32_t> record = tcCrossDefaults();
    record[8] = 12345;  // a drawing colour: not compared, back to black at reset
    // The default has to be 0, or the 1 found below would not show that the dialog raised it.
    ASSERT_EQ(record[3], 0);
    RecordingCommand command(266, 8);
    FilterCrossLightDlg dialog(command, record);
    dialog.show();
    EXPECT_EQ(record[3], 1);
    EXPECT_EQ(editOf(dialog, 3258).text(), "1");
    EXPECT_EQ(sliderOf(dialog, 3257).value[0], 1);
    typeOver(editOf(dialog, 3258), "70");
    // Moves the list off its first entry, so that the reset has something to undo.
    tcChoose(dialog, 3259, 4);
    click(buttonOf(dialog, 3010));
    EXPECT_EQ(editOf(dialog, 3258).text(), "1");
    // The reset ends at the raised 1 as well, not at the 0 of the default record.
    EXPECT_EQ(record[3], 1);
    EXPECT_EQ(record[4], 0);
    EXPECT_EQ(record[8], 0);
    EXPECT_EQ(qobject_cast<QComboBox*>(dialogItem(dialog, 3259))->currentIndex(), 0);
}

// A stored block is taken whole or not at all: its length, its tag and the range of its fields
// must be right. A full block here is twelve fields, 48 bytes.
TEST(FilterCrossLightDialog, LoadedBlocks) {
    const FilterRecordTable& sheet = FilterCrossLightDlg::dialogTable().record;
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
        bool taken;
    };
    // The value is above the largest int32_t, so it is written as unsigned and cast; tcBlock
    // stores the same bits.
    const int32_t black = static_cast<int32_t>(0xFFFF0000u);
    // Each refused row breaks a single rule and is otherwise valid, so a failure points to that
    // rule. The start record passes with brightness 0, which the dialog would raise to 1.
    const Case cases[] = {
        {"start record", tcBlock({3253, 30, 1, 0, 0, 0, 90, 100, 0, black, 0, black}), true},
        {"largest size", tcBlock({3253, 500, 100, 100, 4, 4, 0, 100, 1, 2, 3, 4}), true},
        {"size 501", tcBlock({3253, 501, 1, 1, 0, 0, 90, 100, 0, 0, 0, 0}), false},
        {"size 0", tcBlock({3253, 0, 1, 1, 0, 0, 90, 100, 0, 0, 0, 0}), false},
        {"rays 5", tcBlock({3253, 30, 1, 1, 5, 0, 90, 100, 0, 0, 0, 0}), false},
        {"thresholds crossed", tcBlock({3253, 30, 1, 1, 0, 0, 91, 90, 0, 0, 0, 0}), false},
        {"threshold 101", tcBlock({3253, 30, 1, 1, 0, 0, 90, 101, 0, 0, 0, 0}), false},
        {"short", tcBlock({3253, 30, 1, 1, 0, 0, 90, 100, 0, 0, 0}), false},
        {"other tag", tcBlock({3254, 30, 1, 1, 0, 0, 90, 100, 0, 0, 0, 0}), false},
    };
    for (const Case& c : cases) {
        // The blocks contain no field of 7, so any field written before a refusal would show.
        std::vector<int32_t> record(12, 7);
        EXPECT_EQ(loadFilterRecord(sheet, record, c.block), c.taken) << c.what;
        if (!c.taken) {
            EXPECT_EQ(record, std::vector<int32_t>(12, 7)) << c.what;
        }
    }
    // Contrast and colour balance keep to their ranges too.
    std::vector<int32_t> contrast(3, 0);
    // Both limits, -256 and 256, are still allowed; 257 below is one past.
    EXPECT_TRUE(loadFilterRecord(FilterContrastDlg::dialogTable().record, contrast,
                                 tcBlock({3273, -256, 256})));
    EXPECT_FALSE(loadFilterRecord(FilterContrastDlg::dialogTable().record, contrast,
                                  tcBlock({3273, 257, 0})));
    std::vector<int32_t> balance(5, 0);
    // The ranges end at 2, and the values at -100 for the block after this one.
    EXPECT_FALSE(loadFilterRecord(FilterColorBalanceDlg::dialogTable().record, balance,
                                  tcBlock({3264, 3, 0, 0, 0})));
    EXPECT_FALSE(loadFilterRecord(FilterColorBalanceDlg::dialogTable().record, balance,
                                  tcBlock({3264, 1, 0, -101, 0})));
}

}  // namespace
