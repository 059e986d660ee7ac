// The option box's groups: what a set operation shows, what a user change hands the record, the
// texture and touch lists, sub-tool buttons and path commands.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include "tests/ui/frame/frame_test_world.h"
#include "tests/ui/frame/window_activation.h"
#include "tests/ui/panel/option_box_support.h"
#include "tools/params/retouch/data_cmd_para_filter.h"
#include "ui/controls/bars/bitmap_check_box.h"
#include "ui/controls/slider_custom_simple2.h"
#include "ui/controls/spin_custom.h"
#include "ui/panel/options/option_buttons.h"

namespace {

using optionboxtest::OptionBoxFixture;
using optionboxtest::SpyRecord;
using Calls = std::vector<std::pair<std::string, int32_t>>;

// The cast is unchecked, so the id must be that of a slider; the same holds for the spin and
// button helpers below.
FCustomSimpleSlider2* slider(const OptionBoxFixture& f, int32_t id) {
    return static_cast<FCustomSimpleSlider2*>(f.box->control(id));
}

FCustomSpin* spin(const OptionBoxFixture& f, int32_t id) {
    return static_cast<FCustomSpin*>(f.box->control(id));
}

bool latched(const OptionBoxFixture& f, int32_t id) {
    return static_cast<options::OptionPictureButton*>(f.box->control(id))->isLatched();
}

// The slider as a user leaves it: moved to the value, then the end of the mouse action.
void dragSliderTo(const OptionBoxFixture& f, int32_t id, int32_t value) {
    FCustomSimpleSlider2* s = slider(f, id);
    // Writing the field notifies nobody, so both notifications are sent by hand. The value must be
    // in place first, because the handlers read it from the slider.
    s->value[0] = value;
    s->sendNotify(FCustomSimpleSlider::kValueChanged);
    s->sendNotify(FCustomSimpleSlider::kEnd);
}

// A box showing the tool with a spy record current.
struct SpyFixture : OptionBoxFixture {
    // The base class is built first, so the box already exists when the constructor body hands it
    // the record. The box alone gets the spy: the model is not told of it and no tool is selected
    // there.
    SpyRecord record;
    explicit SpyFixture(int32_t tool) : record(tool) { box->showTool(tool, &record); }
};

// One set operation with the text its label must show and the position its slider must take. value
// and sliderValue differ where the slider counts in its own steps.
struct ShownCase {
    void (CpOptionBox::*set)(int32_t, int32_t);
    int32_t value;
    int32_t label;
    const char* shown;
    int32_t sliderId;
    int32_t sliderValue;
};

TEST(OptionBoxValues, SlidersShowConvertedValues) {
    OptionBoxFixture f;
    // Percentages are cut, not rounded: 655 * 100 / 65535 is 0.9995 and shows 0, while 656 passes
    // 1. The corner slider holds the count less 2, so 3 lies at 1 and 32 at 30, with 0 kept for no
    // corners. Size is an index held within 0 to 4: 9 becomes 4 and shows 32, -2 becomes 0 and
    // shows 2. Tolerance and feather show the value divided by 256, so 511 gives 1.
    const ShownCase cases[] = {
        {&CpOptionBox::setOpacity, 65535, 2506, "100", 2508, 65535},
        {&CpOptionBox::setOpacity, 32768, 2506, "50", 2508, 32768},
        {&CpOptionBox::setOpacity, 1, 2506, "0", 2508, 1},
        {&CpOptionBox::setStartOpacity, 0, 2567, "0", 2569, 0},
        {&CpOptionBox::setEndOpacity, 655, 2571, "0", 2573, 655},
        {&CpOptionBox::setEndOpacity, 656, 2571, "1", 2573, 656},
        {&CpOptionBox::setCornerCount, 0, 2513, "0", 2515, 0},
        {&CpOptionBox::setCornerCount, 3, 2513, "3", 2515, 1},
        {&CpOptionBox::setCornerCount, 32, 2513, "32", 2515, 30},
        {&CpOptionBox::setSize, 3, 2527, "16", 2529, 3},
        {&CpOptionBox::setSize, 9, 2527, "32", 2529, 4},
        {&CpOptionBox::setSize, -2, 2527, "2", 2529, 0},
        {&CpOptionBox::setColorTolerance, 65535, 2545, "255", 2479, 65535},
        {&CpOptionBox::setFeather, 511, 2584, "1", 2672, 511},
        {&CpOptionBox::setBrightness, -256, 2552, "-256", 2554, -256},
        {&CpOptionBox::setBlur, 32, 2540, "32", 2542, 32},
    };
    // All cases pass 2600 although several of these groups belong to other tools. A set operation
    // writes its controls whether or not the page shows them.
    for (const ShownCase& c : cases) {
        (f.box.get()->*c.set)(2600, c.value);
        EXPECT_EQ(f.text(c.label), c.shown) << c.label << " for " << c.value;
        EXPECT_EQ(slider(f, c.sliderId)->value[0], c.sliderValue) << c.sliderId;
    }
    f.box->setTolerance(2586, 65535);
    EXPECT_EQ(f.text(2535), "255");
    // The opacity slider stops at 1, the start and end opacities reach 0.
    EXPECT_EQ(slider(f, 2508)->minimum, 1);
    EXPECT_EQ(slider(f, 2569)->minimum, 0);
    EXPECT_EQ(slider(f, 2573)->minimum, 0);
}

// A drag sends many value changes but must reach the record once. The label is refreshed at each
// change, and the record's setter waits for the end notification.
TEST(OptionBoxValues, SlidersApplyAtTheEndOfTheMouseAction) {
    SpyFixture f(2600);
    FCustomSimpleSlider2* s = slider(f, 2508);
    s->value[0] = 32768;
    s->sendNotify(FCustomSimpleSlider::kValueChanged);
    EXPECT_EQ(f.text(2506), "50");  // the label follows while moving
    EXPECT_TRUE(f.record.calls.empty());
    s->sendNotify(FCustomSimpleSlider::kEnd);
    EXPECT_EQ(f.record.calls, (Calls{{"setOpacity", 32768}}));

    f.record.calls.clear();
    // The way back from slider to record undoes the display conversion. Corner position 1 is sent
    // as 3 and 0 as 0. The size goes out as its index, 3, though the label says 16.
    dragSliderTo(f, 2515, 1);
    dragSliderTo(f, 2515, 0);
    dragSliderTo(f, 2529, 3);
    EXPECT_EQ(f.record.calls,
              (Calls{{"setCornerCount", 3}, {"setCornerCount", 0}, {"setSize", 3}}));
    EXPECT_EQ(f.text(2513), "0");
    EXPECT_EQ(f.text(2527), "16");
}

TEST(OptionBoxValues, ChangesReinstallTheModelsTool) {
    OptionBoxFixture f;
    f.model.selectTool(2600);
    // The pointer is tested only for null. The reinstall itself is seen in installs, which counts
    // the calls to engine().
    JQ::Pinsel::Cmd* before = f.engine.context.command;
    ASSERT_NE(before, nullptr);
    const int32_t installs = f.engine.installs;
    dragSliderTo(f, 2508, 1000);
    EXPECT_GT(f.engine.installs, installs);
    EXPECT_NE(f.engine.context.command, nullptr);
}

TEST(OptionBoxValues, ToleranceFieldCountsIn256ths) {
    SpyFixture f(2586);
    // setText emits textChanged just as typing does, so this runs the field's handler.
    f.edit(2535)->setText("255");
    // 255 * 256 = 65280, not 65535, so the top of the range cannot be typed. Exactly one call is
    // expected: the handler also moves the slider, and that write must not apply the value a
    // second time.
    EXPECT_EQ(f.record.calls, (Calls{{"setTolerance", 65280}}));
    EXPECT_EQ(slider(f, 2534)->value[0], 65280);
    EXPECT_EQ(f.text(2535), "255");
    f.record.calls.clear();
    f.edit(2535)->setText("x");  // no number reads as 0
    EXPECT_EQ(f.record.calls, (Calls{{"setTolerance", 0}}));
}

TEST(OptionBoxValues, LengthItemsAndValues) {
    SpyFixture f(2605);
    const struct {
        int32_t value;
        const char* item;
    } shown[] = {{40960, "1"}, {0, "1"},     {40961, "2"}, {61440, "2"},
                 {65279, "2"}, {65280, "3"}, {65535, "3"}};
    for (const auto& c : shown) {
        // The limits lie at 40960 and 65280: a value up to and including the first shows item 1,
        // one below the second shows item 2, and the rest show item 3.
        f.box->setLength(2605, c.value);
        EXPECT_EQ(f.text(2489), c.item) << c.value;
    }
    // Each choice sends a value that reads back as the same item: 61440 lies between 40961 and
    // 65279 and shows 2. The list of calls also proves that the setLength calls above told the
    // record nothing.
    for (int item = 0; item < 3; ++item) f.choose(2489, item);
    EXPECT_EQ(f.record.calls,
              (Calls{{"setLength", 40960}, {"setLength", 61440}, {"setLength", 65280}}));
}

// A list closed with or without a choice hands the keyboard back to the document window.
TEST(OptionBoxValues, ClosingAListGivesTheFocusBackToTheDocument) {
    frame_test::FrameWorld world;
    world.open();
    QApplication::processEvents();
    // Qt reports a focus widget only while one of the program's windows is active, so without this
    // the focus checks below would have nothing to compare.
    ASSERT_TRUE(frame_test::activateForTest(world.frame));
    CMDIChildWnd* child = world.frame.MDIGetActive();
    ASSERT_NE(child, nullptr);
    SpyFixture f(2605);
    f.box->setParent(&world.frame);
    f.box->move(300, 40);
    // setParent hides a widget, so the box has to be shown after it. A list that is not visible
    // cannot take the focus.
    f.box->show();
    QComboBox* list = f.combo(2489);
    ASSERT_FALSE(list->isHidden());
    // Both ways of closing run on the same list. The focus is put back on it at the start of each
    // pass, because the pass before has given it away.
    for (bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "an item chosen" : "closed without a choice");
        list->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), list);
        list->showPopup();
        // This changes the item without emitting activated, so what returns the focus must be the
        // closing of the list and not the handler of a choice.
        if (choose) list->setCurrentIndex(1);
        list->hidePopup();
        QWidget* focus = QApplication::focusWidget();
        // The document window may pass the focus on to a widget inside it, so a descendant is
        // accepted as well.
        EXPECT_TRUE(focus && (focus == child || child->isAncestorOf(focus)));
    }
    // The fixture's unique_ptr owns the box, so it is taken out of the frame before the two are
    // destroyed.
    f.box->setParent(nullptr);
}

TEST(OptionBoxValues, RangeItemsShowTheAreaWithoutItsSetters) {
    SpyFixture f(2613);
    f.choose(2577, 2);  // "3x3"
    // The item fills both sides with 3, which changes two fields and two spins, yet the record
    // hears of setRange alone. The box writes those fields without letting their handlers apply.
    EXPECT_EQ(f.record.calls, (Calls{{"setRange", 2}}));
    EXPECT_EQ(f.text(2580), "3");
    EXPECT_EQ(f.text(2581), "3");
    EXPECT_EQ(spin(f, 2582)->value, 3);
    EXPECT_EQ(spin(f, 2583)->value, 3);

    // Typing a side applies it and turns the list to "任意"; the record takes the free range
    // and the other side as the box shows it, so it samples 4 x 3 as shown.
    f.record.calls.clear();
    f.edit(2580)->setText("4");
    // The order is part of the contract: the typed side first, then the switch to the free item 5,
    // then the other side, still 3 from the item chosen before.
    EXPECT_EQ(f.record.calls, (Calls{{"setRangeStart", 4}, {"setRange", 5}, {"setRangeEnd", 3}}));
    EXPECT_EQ(f.combo(2577)->currentIndex(), 5);
    EXPECT_EQ(f.text(2577), QString::fromUtf8("任意"));
    // Once free, a typed side applies alone.
    f.record.calls.clear();
    f.edit(2581)->setText("2");
    // The list is already at item 5, so neither setRange nor the other side is sent again.
    EXPECT_EQ(f.record.calls, (Calls{{"setRangeEnd", 2}}));

    // The set operations limit what they show.
    f.box->setRange(2613, 9);
    // An index past the end is held at the last item, where setBlendMode and setFunction would
    // select nothing instead.
    EXPECT_EQ(f.combo(2577)->currentIndex(), 5);
    f.box->setRangeStart(2613, 0);
    // A side is held within 1 to 5: 0 shows as 1 here and 7 as 5 below. A negative step falls back
    // to item 0 in the same way.
    EXPECT_EQ(f.text(2580), "1");
    f.box->setRangeEnd(2613, 7);
    EXPECT_EQ(f.text(2581), "5");
    f.box->setStep(2614, -3);
    EXPECT_EQ(f.combo(2574)->currentIndex(), 0);
}

TEST(OptionBoxValues, StepChangesNoEngineCommand) {
    SpyFixture f(2614);
    const int32_t installs = f.engine.installs;
    // The step goes to the record, but engine() is not called, unlike a slider change, which
    // fetches the engine again to reinstall the tool.
    f.choose(2574, 4);
    EXPECT_EQ(f.record.calls, (Calls{{"setStep", 4}}));
    EXPECT_EQ(f.engine.installs, installs);
}

TEST(OptionBoxValues, FadeKeepsItsSwitchInTheSign) {
    SpyFixture f(2600);
    // One number carries both the length and the switch: -25 means a length of 25 with fading off.
    // The field shows the length without its sign, and the field and spin are disabled while the
    // switch is off.
    f.box->setFade(2600, -25);
    auto* fade = static_cast<CcBitmapCheckBox*>(f.box->control(2788));
    EXPECT_FALSE(fade->isChecked());
    EXPECT_EQ(f.text(2485), "25");
    EXPECT_FALSE(f.box->control(2485)->isEnabled());
    EXPECT_FALSE(f.box->control(2487)->isEnabled());
    EXPECT_TRUE(f.record.calls.empty());

    f.box->resize(240, 112);
    f.box->show();
    // The click turns the switch on and sends the length still standing in the field, 25. The
    // second click sends -25, so switching off and on again does not lose the length.
    QTest::mouseClick(fade, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(fade->isChecked());
    EXPECT_EQ(f.record.calls, (Calls{{"setFade", 25}}));
    EXPECT_TRUE(f.box->control(2485)->isEnabled());
    QTest::mouseClick(fade, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(f.record.calls.back(), (std::pair<std::string, int32_t>{"setFade", -25}));
    EXPECT_FALSE(f.box->control(2487)->isEnabled());

    f.box->setFade(2600, 0);  // a length of 0 reads as on
    EXPECT_TRUE(fade->isChecked());
    EXPECT_EQ(f.text(2485), "0");
}

TEST(OptionBoxValues, TypedValuesPassTheSpinsRange) {
    SpyFixture f(2612);
    // 5000 lies above the spin's maximum of 1000. That limit holds for the spin's own stepping; a
    // typed number goes to the record as it is, and the spin takes it too without being cut back.
    f.edit(2556)->setText("5000");
    EXPECT_EQ(f.record.calls, (Calls{{"setDivisions", 5000}}));
    EXPECT_EQ(spin(f, 2557)->maximum, 1000);
    EXPECT_EQ(spin(f, 2557)->value, 5000);
}

TEST(OptionBoxValues, SpinStepsApplyAndFillTheField) {
    SpyFixture f(2612);
    FCustomSpin* s = spin(f, 2557);
    // The spin's value is set by hand before each notification, since the handler takes the number
    // from there.
    s->value = 7;
    s->sendNotify(FCustomSpin::kSteppedUp);
    EXPECT_EQ(f.record.calls, (Calls{{"setDivisions", 7}}));
    EXPECT_EQ(f.text(2556), "7");
    s->value = 9;
    s->sendNotify(FCustomSpin::kDragged);  // the field follows, the record waits
    EXPECT_EQ(f.text(2556), "9");
    // Filling the field changes its text, which would normally apply it. The count staying at 1
    // shows that a fill made during a drag is kept from the record until the release.
    EXPECT_EQ(f.record.calls.size(), 1u);
    s->sendNotify(FCustomSpin::kReleased);
    EXPECT_EQ(f.record.calls.back(), (std::pair<std::string, int32_t>{"setDivisions", 9}));
}

TEST(OptionBoxValues, CombosFillPerToolAndSelectNothingBeyondTheList) {
    OptionBoxFixture f;
    // The expected item counts of the two lists, and the first operation's text. A count of 0
    // means that the tool has no such list to offer.
    const struct {
        int32_t tool;
        int operations;
        int conditions;
        const char* first;
    } cases[] = {
        {2587, 2, 5, "対角線指定"}, {2591, 2, 5, "対角線指定"},
        {2491, 3, 2, "ｸﾘｯｸ"},       {2602, 2, 3, "ｸﾘｯｸ"},
        {2593, 2, 0, "連続しない"}, {2603, 4, 2, "ﾌﾞﾗｼ"},
        {2612, 7, 0, "標準"},       {2659, 2, 0, "標準･評価する､Shift･評価しない"},
        {2605, 0, 4, ""},           {2616, 0, 0, ""},
    };
    // The set operations refill the lists for the tool they are given before selecting, and one
    // box serves all cases. Items left over from the tool before would make the counts wrong, and
    // selecting item 0 in an empty list must leave the text empty.
    for (const auto& c : cases) {
        f.box->setOperation(c.tool, 0);
        f.box->setCondition(c.tool, 0);
        EXPECT_EQ(f.combo(2502)->count(), c.operations) << c.tool;
        EXPECT_EQ(f.combo(2504)->count(), c.conditions) << c.tool;
        EXPECT_EQ(f.text(2502), QString::fromUtf8(c.first)) << c.tool;
    }
    f.box->setCondition(2591, 1);
    EXPECT_EQ(f.text(2504), QString::fromUtf8("45度"));
    f.box->setBlendMode(2616, 15);
    EXPECT_EQ(f.combo(2510)->count(), 16);
    EXPECT_EQ(f.text(2510), QString::fromUtf8("輝度"));
    // The blend list has 16 entries, 0 to 15, so 16 is the first index past its end. It clears the
    // selection and is not held at the last entry.
    f.box->setBlendMode(2600, 16);
    EXPECT_EQ(f.combo(2510)->currentIndex(), -1);
    f.box->setFunction(2586, 3);
    EXPECT_EQ(f.combo(2544)->currentIndex(), -1);
}

TEST(OptionBoxValues, ChecksApplyTheirNewState) {
    SpyFixture f(2615);
    f.box->show();
    auto* move = static_cast<QCheckBox*>(f.box->control(2870));
    QTest::mouseClick(move, Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
    // The box toggles before its handler runs, so the record is sent the state after the click.
    EXPECT_EQ(f.record.calls, (Calls{{"setMoveToClick", 1}}));
    f.box->setMoveToClick(2615, 0);
    // Setting the state from code moves the check mark and leaves the record alone; the count on
    // the next line stays at 1.
    EXPECT_FALSE(move->isChecked());
    EXPECT_EQ(f.record.calls.size(), 1u);

    f.box->showTool(2600, &f.record);
    f.box->setNoise(2600, 1);
    auto* noise = static_cast<CcBitmapCheckBox*>(f.box->control(2785));
    EXPECT_TRUE(noise->isChecked());
    // The switch was set on from code, so this click turns it off and the record hears 0.
    QTest::mouseClick(noise, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(f.record.calls.back(), (std::pair<std::string, int32_t>{"setNoise", 0}));
}

TEST(OptionBoxValues, NoRecordStillReinstalls) {
    OptionBoxFixture f;
    f.model.selectTool(2600);
    // This takes the record from the box while the model keeps 2600 selected. The slider then has
    // no record to write to, but the model's tool must still be reinstalled.
    f.box->showTool(2600, nullptr);
    const int32_t installs = f.engine.installs;
    dragSliderTo(f, 2508, 30000);
    EXPECT_GT(f.engine.installs, installs);
    // 30000 * 100 / 65535 is 45.8 and is cut to 45.
    EXPECT_EQ(f.text(2506), "45");
}

TEST(OptionBoxValues, FilterPenButtonsSwitchThePage) {
    OptionBoxFixture f;
    std::vector<int32_t> told;
    OptionBoxHooks hooks;
    // The hook notes the pen ids in click order, so a hook called twice for one click, or not at
    // all, shows in the final comparison.
    hooks.filterSubToolChanged = [&](int32_t id) { told.push_back(id); };
    f.box->setHooks(hooks);
    f.model.selectTool(2760);
    f.box->show();
    // The pen's tool id is the button's id plus 101: 2660 stands for 2761 and 2664 for 2765. The
    // cases jump about, so each click changes the page from an unrelated one.
    const struct {
        int32_t button;
        int32_t pen;
        int32_t shown;
        int32_t hidden;
    } cases[] = {{2662, 2763, 2549, 2554},
                 {2661, 2762, 2554, 2549},
                 {2664, 2765, 2529, 2549},
                 {2660, 2761, 2549, 2529},
                 {2663, 2764, 2508, 2549}};
    for (const auto& c : cases) {
        QTest::mouseClick(f.box->control(c.button), Qt::LeftButton, Qt::NoModifier, {5, 5});
        // After a click the tool id is the pen itself, unlike showTool with 2760 and a filter
        // record, where it stays 2760.
        EXPECT_EQ(f.box->currentToolId(), c.pen);
        EXPECT_EQ(f.box->currentPageKey(), c.pen);
        EXPECT_TRUE(f.shown(c.shown)) << c.pen;
        EXPECT_FALSE(f.shown(c.hidden)) << c.pen;
        // The choice must also be written to the model's record, since that is where the page
        // comes from when 2760 is shown again. The cast relies on 2760 having been selected in the
        // model.
        EXPECT_EQ(static_cast<JQ::DataCmdParaFilter*>(f.model.currentRecord())->currentId, c.pen);
        // Exactly one of the five buttons may be down, so the four others are checked along with
        // the clicked one.
        for (int32_t b = 2660; b <= 2664; ++b) {
            EXPECT_EQ(latched(f, b), b == c.button) << b;
        }
    }
    EXPECT_EQ(told, (std::vector<int32_t>{2763, 2762, 2765, 2761, 2764}));
    // The strength range follows the pen: water drop 1..30, sharpen 0..7.
    f.box->setStrength(2763, 3);
    EXPECT_EQ(slider(f, 2549)->maximum, 7);
    // The range goes by the tool id passed in and not by the page on show, which is still that of
    // the last pen clicked.
    f.box->setStrength(2761, 3);
    EXPECT_EQ(slider(f, 2549)->maximum, 30);
    EXPECT_EQ(slider(f, 2549)->minimum, 1);
    f.box->setStrength(2600, 3);
    EXPECT_EQ(slider(f, 2549)->maximum, 30);
}

TEST(OptionBoxValues, PathButtonsLatchTheSubTool) {
    OptionBoxFixture f;
    std::vector<int32_t> told;
    OptionBoxHooks hooks;
    hooks.pathSubToolChanged = [&](int32_t id) { told.push_back(id); };
    f.box->setHooks(hooks);
    f.model.selectTool(2628);
    f.box->show();
    // Selecting the tool from the model latches its button without a click. Here a button's id is
    // its tool's plus 9: 2628 has 2637, and 2632 has 2641.
    EXPECT_TRUE(latched(f, 2637));
    QTest::mouseClick(f.box->control(2641), Qt::LeftButton, Qt::NoModifier, {5, 5});
    EXPECT_EQ(told, (std::vector<int32_t>{2632}));
    EXPECT_TRUE(latched(f, 2641));
    EXPECT_FALSE(latched(f, 2637));
    // A second click keeps it down.
    QTest::mouseClick(f.box->control(2641), Qt::LeftButton, Qt::NoModifier, {5, 5});
    // A click on the latched button is reported again, so a listener has to cope with being told
    // of the tool it already has. The button does not toggle off.
    EXPECT_EQ(told, (std::vector<int32_t>{2632, 2632}));
    EXPECT_TRUE(latched(f, 2641));
}

TEST(OptionBoxValues, PathCommandsAreGreyWithoutTheirHooks) {
    OptionBoxFixture f;
    // No hooks have been set yet, and each of these commands needs something from outside the box
    // to do its work.
    for (int32_t id : {2646, 2647, 2648, 2650, 2656}) {
        EXPECT_FALSE(f.box->control(id)->isEnabled()) << id;
    }
    int connects = 0;
    std::vector<int32_t> asked;
    OptionBoxHooks hooks;
    hooks.connectPaths = [&] { ++connects; };
    hooks.pinsel = [&] { return &f.engine.context; };
    // The mode tells the three path commands apart. Answering false stops a command after the
    // question, so the clicks below change nothing in the engine.
    hooks.pathCommandReady = [&](int32_t mode) {
        asked.push_back(mode);
        return false;  // nothing to fill: the command does nothing
    };
    f.box->setHooks(hooks);
    f.model.selectTool(2628);
    f.box->show();
    for (int32_t id : {2648, 2646, 2647, 2650}) {
        EXPECT_TRUE(f.box->control(id)->isEnabled()) << id;
        QTest::mouseClick(f.box->control(id), Qt::LeftButton, Qt::NoModifier, {5, 5});
    }
    // Of the four clicks one goes to connectPaths and three ask first, with modes 0, 1 and 2 in
    // the order clicked.
    EXPECT_EQ(asked, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(connects, 1);
    // 2656 stays grey because none of the three hooks given here serves it.
    EXPECT_FALSE(f.box->control(2656)->isEnabled());
}

TEST(OptionBoxValues, TextureAndTouchLists) {
    OptionBoxFixture f;
    f.folder.touchFile("Material", "grain.zjx");
    f.folder.touchFile("Material", "Canvas.ZJX");
    f.folder.touchFile("Material", "notes.txt");
    // A name with no CP932 form, and one whose full path passes 259 bytes.
    f.folder.touchFile("Material", "\xF0\x9F\x98\x80.zjx");
    // room is the number of bytes left for a file name once the folder and its slash are counted.
    // The 'b' name takes room - 4 letters plus the 4 of ".zjx", which makes 259 in all and is
    // listed. The 'a' name has one letter more, reaches 260 and is left out.
    const size_t room = 259 - (f.folder.path / "Material/").string().size();
    f.folder.touchFile("Material", std::string(room - 4 + 1, 'a') + ".zjx");
    f.folder.touchFile("Material", std::string(room - 4, 'b') + ".zjx");
    // The lists are filled when the box is built, so files added afterwards appear only in a new
    // box.
    f.make();
    // Canvas, grain and the 'b' name remain. The extension is matched ignoring case, so .ZJX
    // counts, and notes.txt does not.
    ASSERT_EQ(f.box->textureFiles().size(), 3u);
    QComboBox* textures = f.combo(2483);
    ASSERT_EQ(textures->count(), 4);
    // By name ignoring case, as the panel's other file lists.
    EXPECT_EQ(textures->itemText(0), QString::fromUtf8("なし"));
    EXPECT_EQ(textures->itemText(1), QString(static_cast<int>(room - 4), 'b'));
    EXPECT_EQ(textures->itemText(2), "Canvas");
    EXPECT_EQ(textures->itemText(3), "grain");
    // textureFiles() has no entry for the "なし" item, so combo item n stands for file n - 1. This
    // is the 'b' file at item 1.
    EXPECT_EQ(f.box->textureFiles()[0].path.size(), 259u);
    // No touch folder: "なし" alone.
    EXPECT_EQ(f.combo(2671)->count(), 1);

    SpyRecord record(2600);
    f.box->showTool(2600, &record);
    const std::string grain = (f.folder.path / "Material/grain.zjx").string();
    f.box->setTexture(2600, grain.c_str());
    EXPECT_EQ(textures->currentIndex(), 3);
    const std::string upper = (f.folder.path / "Material/GRAIN.zjx").string();
    f.box->setTexture(2600, upper.c_str());  // compared byte for byte: not listed
    // A path that is not in the list leaves the selection where it was; it is not cleared.
    EXPECT_EQ(textures->currentIndex(), 3);
    f.box->setTexture(2600, "");
    EXPECT_EQ(textures->currentIndex(), 0);
    // Unlike the numeric set operations, setTexture passes the path on to the record even when
    // called from code, and does so for the unlisted one too.
    EXPECT_EQ(record.paths, (std::vector<std::string>{grain, upper, ""}));

    record.paths.clear();
    // Item 2 is file 1, and the record gets the full path with the file's own spelling, .ZJX
    // included.
    f.choose(2483, 2);
    f.choose(2483, 0);
    EXPECT_EQ(record.paths,
              (std::vector<std::string>{(f.folder.path / "Material/Canvas.ZJX").string(), ""}));
}

}  // namespace
