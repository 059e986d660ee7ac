// The tool box on a real command panel model: the first-start grid, clicks, list choices,
// drags onto the grid, sub-tool memories, showing tools made current elsewhere, the stored
// arrangement across a restart, help contexts, the loupe's double click and the drawn layout.
#include "ui/panel/boxes/cp_tool_box.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <array>

#include "platform/controls/system_colors.h"
#include "tool_box_rig.h"
#include "tools/params/path/data_cmd_para_path.h"

namespace {

using tool_box_test::ToolBoxRig;

// Pressed button and tools of the twelve buttons, as the box shows them.
struct ShownButtons {
    // The control id, not an index; it stays 0 when no button is pressed.
    int32_t pressed = 0;
    // Entry i belongs to button 2018 + i, so slot 2023 is entry 5 and button 2029 is entry 11.
    std::array<int32_t, 12> tools{};
};

// Reads the state from the buttons themselves, not from the model. Each call also checks that at
// most one button is pressed, so tests that use it get that rule checked along the way.
ShownButtons shown(ToolBoxRig& r) {
    ShownButtons s;
    for (int32_t id = 2018; id <= 2029; ++id) {
        if (r.button(id).isPressed()) {
            EXPECT_EQ(s.pressed, 0) << "two buttons pressed: " << s.pressed << " and " << id;
            s.pressed = id;
        }
        s.tools[size_t(id - 2018)] = r.button(id).bitmapId();
    }
    return s;
}

// The first nine are the slots 2018 to 2026, which accept dropped tools. The last three are the
// buttons 2027 to 2029, which show the choices of the lists 2030 to 2032.
constexpr std::array<int32_t, 12> kFirstStart = {2600, 2586, 2613, 2601, 2602, 2614,
                                                 2603, 2604, 2615, 2587, 2597, 2612};

TEST(CpToolBox, FirstStartShowsTheDefaultGridAndLists) {
    ToolBoxRig r;
    const ShownButtons s = shown(r);
    EXPECT_EQ(s.pressed, 2018);
    EXPECT_EQ(s.tools, kFirstStart);
    const struct {
        int32_t combo;
        int item;
        int32_t tool;
        int count;
    } lists[] = {{2030, 1, 2587, 9}, {2031, 6, 2597, 9}, {2032, 7, 2612, 16}};
    // The tools expected here are the last three of kFirstStart: at first start each list's
    // selected item and the button beside it agree.
    for (const auto& l : lists) {
        EXPECT_EQ(r.combo(l.combo).count(), l.count) << l.combo;
        EXPECT_EQ(r.combo(l.combo).currentIndex(), l.item) << l.combo;
        EXPECT_EQ(r.combo(l.combo).toolIdAt(l.item), l.tool) << l.combo;
    }
    // The sub-tool memories start at their first sub-tools, with their group texts.
    EXPECT_EQ(r.combo(2032).itemText(10), QString::fromUtf8("ﾌｨﾙﾀﾍﾟﾝ"));
    EXPECT_EQ(r.combo(2032).toolIdAt(10), 2761);
    EXPECT_EQ(r.combo(2032).itemText(12), QString::fromUtf8("ﾊﾟｽﾂｰﾙ"));
    EXPECT_EQ(r.combo(2032).toolIdAt(12), 2628);
    EXPECT_EQ(r.combo(2032).toolIdAt(15), 2743);
    // Constructing the box makes no tool current; the panel does that.
    EXPECT_TRUE(r.boxes.reflected.empty());
}

TEST(CpToolBox, ButtonsAreNamedByIdAndTellTheirTool) {
    ToolBoxRig r;
    const struct {
        int32_t id;
        const char* text;
    } names[] = {{2018, "ﾍﾟﾝﾂｰﾙ：ﾌﾞﾗｼ"},
                 {2023, "補助ﾂｰﾙ：ﾙｰﾍﾟ"},
                 {2025, "文字ﾂｰﾙ：ｲﾒｰｼﾞ文字"},
                 {2028, "図形ﾂｰﾙ：四角形ﾌｨﾙ"}};
    for (const auto& n : names) {
        CcCmdButton& b = r.button(n.id);
        EXPECT_EQ(b.objectName(), QString::number(n.id));
        EXPECT_EQ(b.toolTip(), QString::fromUtf8(n.text)) << n.id;
        EXPECT_EQ(b.accessibleName(), QString::fromUtf8(n.text)) << n.id;
    }
    EXPECT_EQ(r.combo(2031).objectName(), "2031");
    EXPECT_EQ(r.box->objectName(), "830");
    // A button that takes another tool tells the new one.
    r.choose(2031, 7);
    EXPECT_EQ(r.button(2028).toolTip(), QString::fromUtf8("図形ﾂｰﾙ：楕円ﾌｨﾙ"));
    EXPECT_EQ(r.button(2028).accessibleName(), QString::fromUtf8("図形ﾂｰﾙ：楕円ﾌｨﾙ"));
}

TEST(CpToolBox, ClickingAButtonMakesItsToolCurrent) {
    ToolBoxRig r;
    r.panel.show();
    // Button 2018 is pressed from the start, so the round begins elsewhere and returns to it last.
    // That way each click has to move the pressed state.
    const struct {
        int32_t button, tool;
    } clicks[] = {{2020, 2613}, {2024, 2603}, {2028, 2597}, {2018, 2600}};
    for (const auto& c : clicks) {
        // (11, 11) is the middle of a 22 x 22 button.
        QTest::mouseClick(&r.button(c.button), Qt::LeftButton, Qt::NoModifier, QPoint(11, 11));
        EXPECT_EQ(shown(r).pressed, c.button);
        EXPECT_EQ(r.currentTool(), c.tool) << c.button;
        EXPECT_EQ(r.boxes.reflected.back(), c.tool);
    }
    // A second click on the pressed button keeps it pressed.
    QTest::mouseClick(&r.button(2018), Qt::LeftButton, Qt::NoModifier, QPoint(11, 11));
    EXPECT_EQ(shown(r).pressed, 2018);
}

TEST(CpToolBox, ListChoicesGoToTheirButtons) {
    const struct {
        int32_t combo;
        int item;
        int32_t button, tool, currentRecord;
    } cases[] = {
        {2030, 0, 2027, 2586, 2586},  {2030, 8, 2027, 2615, 2615},  {2031, 7, 2028, 2598, 2598},
        {2031, 4, 2028, 2490, 2490},  {2032, 1, 2029, 2620, 2620},  {2032, 12, 2029, 2628, 2616},
        {2032, 10, 2029, 2761, 2760}, {2032, 15, 2029, 2743, 2740},
    };
    // A fresh rig for each case keeps the choice before it from already having set the button or a
    // sub-tool memory.
    for (const auto& c : cases) {
        ToolBoxRig r;
        r.choose(c.combo, c.item);
        const ShownButtons s = shown(r);
        EXPECT_EQ(s.pressed, c.button) << c.combo << " " << c.item;
        EXPECT_EQ(s.tools[size_t(c.button - 2018)], c.tool) << c.combo << " " << c.item;
        // For a sub-tool the current record is that of its group: item 12 puts 2628 on the button,
        // but the record is 2616. Likewise 2761 belongs to 2760 and 2743 to 2740. The notification
        // below still carries the sub-tool's own id.
        EXPECT_EQ(r.currentTool(), c.currentRecord) << c.combo << " " << c.item;
        EXPECT_EQ(r.boxes.reflected.back(), c.tool);
    }
}

TEST(CpToolBox, ASeparatorIsNeverChosen) {
    ToolBoxRig r;
    // Item 5 of the first list is a separator. The test leaves open which item ends up selected;
    // it only asks that the item carries a tool, that some tool is current and that button 2027
    // shows the selected item's tool.
    r.choose(2030, 5);
    EXPECT_NE(r.combo(2030).toolIdAt(r.combo(2030).currentIndex()), 0);
    EXPECT_NE(r.currentTool(), 0);
    EXPECT_EQ(r.button(2027).bitmapId(), r.combo(2030).toolIdAt(r.combo(2030).currentIndex()));
}

TEST(CpToolBox, DraggedToolStaysOnItsSlotAfterARestart) {
    ToolBoxRig r;
    r.panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r.panel));
    r.choose(2031, 7);
    ASSERT_EQ(r.button(2028).bitmapId(), 2598);
    // Press on 2028 and release over the middle of slot 2023.
    CcCmdButton& source = r.button(2028);
    // The release is sent to the button that was pressed, so the target point has to be in that
    // button's coordinates. Slot 2023 lies 26 pixels to the left of 2028, which turns (11, 11)
    // into (-15, 11).
    const QPoint over = source.mapFromGlobal(r.button(2023).mapToGlobal(QPoint(11, 11)));
    QTest::mousePress(&source, Qt::LeftButton, Qt::NoModifier, QPoint(11, 11));
    QTest::mouseRelease(&source, Qt::LeftButton, Qt::NoModifier, over);
    ShownButtons s = shown(r);
    // The drop moves the pressed state to the slot and keeps the tool current. The source button
    // keeps its tool as well, as the check of entry 10 after the restart shows.
    EXPECT_EQ(s.pressed, 2023);
    EXPECT_EQ(s.tools[5], 2598);
    EXPECT_EQ(r.currentTool(), 2598);

    // Destroying the box is what writes the block, so the store can only be read after this. The
    // block is filed under the box's own id, 830.
    r.close();
    const auto block = r.store.findDialogData(830);
    ASSERT_EQ(block.size(), 68u);
    // Puts a little-endian field together again. The tools start at offset 8 and take 48 bytes, so
    // the three list items are at 56, 60 and 64.
    const auto at = [&block](size_t offset) {
        return int32_t(block[offset] | block[offset + 1] << 8 | block[offset + 2] << 16 |
                       uint32_t(block[offset + 3]) << 24);
    };
    EXPECT_EQ(at(0), 68);
    EXPECT_EQ(at(4), 5);             // 2023 pressed
    EXPECT_EQ(at(8 + 4 * 5), 2598);  // slot 2023
    EXPECT_EQ(at(60), 7);            // combo 2031 on the ellipse fill

    // The new box has only the stored block to go by, since the rig keeps the same store across
    // close() and open().
    r.open();
    s = shown(r);
    EXPECT_EQ(s.pressed, 2023);
    EXPECT_EQ(s.tools[5], 2598);
    EXPECT_EQ(s.tools[10], 2598);
    EXPECT_EQ(r.combo(2031).currentIndex(), 7);
}

TEST(CpToolBox, DropsLandOnlyOnSlotsOfTheSameBox) {
    ToolBoxRig r;
    // Another box of the panel with a button that carries a slot's id.
    QWidget otherBox(&r.panel);
    // The tool box covers the panel from y 18 to 91, so this strip at 120 does not overlap it, and
    // a release over the stranger is outside the tool box.
    otherBox.setGeometry(0, 120, 240, 40);
    CcCmdButton stranger(&otherBox, 2023);
    stranger.setGeometry(10, 10, 22, 22);
    stranger.setBitmap(2600);
    r.panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r.panel));
    r.choose(2031, 7);
    // Taken after the list choice, so the comparison at the end covers the drags alone.
    const ShownButtons before = shown(r);
    const auto releaseOver = [&r](QWidget& target) {
        CcCmdButton& source = r.button(2028);
        const QPoint over = source.mapFromGlobal(target.mapToGlobal(QPoint(11, 11)));
        QTest::mousePress(&source, Qt::LeftButton, Qt::NoModifier, QPoint(11, 11));
        QTest::mouseRelease(&source, Qt::LeftButton, Qt::NoModifier, over);
    };
    releaseOver(stranger);
    EXPECT_EQ(stranger.bitmapId(), 2600);
    releaseOver(r.button(2027));  // a combo button is no slot
    releaseOver(r.combo(2030));
    const ShownButtons after = shown(r);
    EXPECT_EQ(after.tools, before.tools);
    // A drag that lands on no slot still leaves its source button pressed, with its tool current.
    EXPECT_EQ(after.pressed, 2028);
    EXPECT_EQ(r.currentTool(), 2598);
}

TEST(CpToolBox, CutterChosenOnTheOptionsIsRememberedForThePathItem) {
    ToolBoxRig r;
    r.choose(2032, 12);
    EXPECT_EQ(r.currentTool(), 2616);
    // Stands for the options reporting another cutter while the path item's button is pressed.
    r.box->pathSubToolChanged(2636);
    EXPECT_EQ(r.button(2029).bitmapId(), 2636);
    // The new sub-tool is kept in the list item as well as on the button, while the item's text
    // stays that of the group.
    EXPECT_EQ(r.combo(2032).toolIdAt(12), 2636);
    EXPECT_EQ(r.combo(2032).itemText(12), QString::fromUtf8("ﾊﾟｽﾂｰﾙ"));
    // Puts another tool on button 2029, so that the button no longer holds the cutter. The later
    // return to item 12 can then only find 2636 in the item's memory.
    r.choose(2032, 0);
    EXPECT_EQ(r.button(2029).bitmapId(), 2600);
    r.choose(2032, 12);
    EXPECT_EQ(r.button(2029).bitmapId(), 2636);
    EXPECT_EQ(r.boxes.reflected.back(), 2636);
    // The cast is unchecked. The ASSERT on the current tool must come before the pointer is read,
    // as it shows that there is a record and that it is the path group's.
    auto* path = static_cast<JQ::DataCmdParaPath*>(r.model.currentRecord());
    ASSERT_EQ(r.currentTool(), 2616);
    EXPECT_EQ(path->values.subTool, 2636);
}

TEST(CpToolBox, SubToolChangesNeedAPressedButtonOfTheirGroup) {
    ToolBoxRig r;
    // Brush pressed: no button of any group is pressed, so nothing changes.
    r.box->pathSubToolChanged(2636);
    r.box->textPathSubToolChanged(2744);
    r.box->filterSubToolChanged(2765);
    EXPECT_EQ(shown(r).tools, kFirstStart);
    EXPECT_EQ(r.combo(2032).toolIdAt(12), 2628);
    EXPECT_EQ(r.combo(2032).toolIdAt(15), 2743);
    EXPECT_EQ(r.combo(2032).toolIdAt(10), 2761);
    // A pressed filter pen takes another pen; the other groups stay.
    r.choose(2032, 10);
    // Button 2029 is pressed and holds a filter pen, so the filter change is taken. The path
    // change after it is ignored although the same button is pressed, because the tool on it is of
    // another group.
    r.box->filterSubToolChanged(2763);
    r.box->pathSubToolChanged(2636);
    EXPECT_EQ(r.button(2029).bitmapId(), 2763);
    EXPECT_EQ(r.combo(2032).toolIdAt(10), 2763);
    EXPECT_EQ(r.combo(2032).toolIdAt(12), 2628);
}

TEST(CpToolBox, ReflectedToolsShowOnTheirButtonsOrLists) {
    // Where a tool should leave the lists alone, the row names list 2032 with its first-start item
    // 7 and tool 2612, so the checks prove that nothing moved there.
    const struct {
        int32_t tool, pressed, buttonTool, combo;
        int item;
        const char* why;
    } cases[] = {
        {2764, 2029, 2764, 2032, 10, "a filter pen no button holds: the filter pen item"},
        {2616, 0, 2612, 2032, 7, "the path group id itself: every button released"},
        {2600, 2018, 2612, 2032, 7, "already pressed"},
        {2614, 2023, 2612, 2032, 7, "held by a slot"},
        {2588, 2027, 2588, 2030, 2, "from the first list"},
        {2599, 2028, 2599, 2031, 8, "from the second list"},
        {2620, 2029, 2620, 2032, 1, "from the third list"},
        {2742, 2029, 2742, 2032, 15, "a path-text sub-tool"},
        {2634, 2029, 2634, 2032, 12, "a path sub-tool"},
        {0, 0, 2612, 2032, 7, "no tool: nothing pressed, no separator chosen"},
    };
    for (const auto& c : cases) {
        ToolBoxRig r;
        // Called on the box directly, not through the model's notification, so anything in the
        // reflected list afterwards would come from the box making a tool current.
        r.box->reflectTool(c.tool);
        EXPECT_EQ(shown(r).pressed, c.pressed) << c.why;
        EXPECT_EQ(r.combo(c.combo).currentIndex(), c.item) << c.why;
        // Lists 2030, 2031 and 2032 pair with buttons 2027, 2028 and 2029.
        const int32_t comboButton = 2027 + (c.combo - 2030);
        EXPECT_EQ(r.button(comboButton).bitmapId(), c.buttonTool) << c.why;
        // Only list 2032 has items this far down, and the ones used here are the sub-tool memories
        // 10, 12 and 15. Showing a sub-tool must also store it in its item.
        if (c.item >= 10) {
            EXPECT_EQ(r.combo(c.combo).toolIdAt(c.item), c.tool) << c.why;
        }
        // Nothing is made current by showing.
        EXPECT_TRUE(r.boxes.reflected.empty()) << c.why;
    }
}

TEST(CpToolBox, ResetRestoresTheFirstStartArrangement) {
    ToolBoxRig r;
    // These three calls fill the filter pen, path-text and path memories with sub-tools other than
    // their first ones. The two list choices below then move the other lists away from their
    // defaults.
    r.box->reflectTool(2765);
    r.box->reflectTool(2744);
    r.box->reflectTool(2633);
    r.choose(2031, 2);
    r.choose(2030, 4);
    // The reset is asked of the model, and reaches the box through the rig's resetToolBox()
    // notification.
    r.model.resetAllTools();
    const ShownButtons s = shown(r);
    EXPECT_EQ(s.tools, kFirstStart);
    EXPECT_EQ(s.pressed, 2018);
    EXPECT_EQ(r.currentTool(), 2600);
    EXPECT_EQ(r.combo(2030).currentIndex(), 1);
    EXPECT_EQ(r.combo(2031).currentIndex(), 6);
    EXPECT_EQ(r.combo(2032).currentIndex(), 7);
    EXPECT_EQ(r.combo(2032).toolIdAt(10), 2761);
    EXPECT_EQ(r.combo(2032).toolIdAt(12), 2628);
    EXPECT_EQ(r.combo(2032).toolIdAt(15), 2743);
}

TEST(CpToolBox, StoredSubToolOnTheThirdButtonFillsItsItem) {
    ToolBoxRig r;
    // The stored block has no field for the sub-tool memories. 2633 survives only as the tool of
    // button 2029, and the reopened box has to put it back into item 12 from there.
    r.box->reflectTool(2633);
    r.box->reflectTool(2600);  // released again, the memory stays on the button
    r.close();
    r.open();
    EXPECT_EQ(r.button(2029).bitmapId(), 2633);
    EXPECT_EQ(r.combo(2032).toolIdAt(12), 2633);
    EXPECT_EQ(shown(r).pressed, 2018);
}

TEST(CpToolBox, NothingPressedIsStoredAsTheFirstButton) {
    ToolBoxRig r;
    // The path group's own id is on no button and in no list, so showing it releases every button.
    r.box->reflectTool(2616);
    ASSERT_EQ(shown(r).pressed, 0);
    r.close();
    const auto block = r.store.findDialogData(830);
    ASSERT_EQ(block.size(), 68u);
    // Bytes 4 to 7 hold the pressed index. 0 is also the index of button 2018, so the block cannot
    // tell "none pressed" from "first pressed".
    EXPECT_EQ(block[4] | block[5] << 8 | block[6] << 16 | block[7] << 24, 0);
}

TEST(CpToolBox, HelpContextsByControlUnderThePoint) {
    ToolBoxRig r;
    // Without this choice button 2028 would hold 2597, so the case below shows that the help
    // follows the tool the button holds now.
    r.choose(2031, 7);
    const struct {
        QPoint at;
        uint32_t help;
    } cases[] = {
        {{14, 13}, 0x10000 + 2600},  // slot 2018
        {{60, 59}, 0x10000 + 2615},  // slot 2026
        {{86, 36}, 0x10000 + 2598},  // 2028 holding the ellipse fill
        {{150, 14}, 0x10000 + 2030}, {{1, 1}, 0x20000 + 830}, {{239, 73}, 0x20000 + 830},
    };
    // A button answers with 0x10000 plus its tool, a list with 0x10000 plus its own id, and the
    // bare box with 0x20000 plus 830. (1, 1) and (239, 73) lie in the margins, as the controls
    // cover only x 3 to 236 and y 2 to 69.
    for (const auto& c : cases) EXPECT_EQ(r.box->helpHitTest(c.at), c.help) << c.at.x();
}

TEST(CpToolBox, DoubleClickOnTheLoupeZoomsToActualSize) {
    ToolBoxRig r;
    r.panel.show();
    // A double click as the user makes it: a click, then the second press and its release.
    const auto doubleClick = [&r](int32_t id) {
        QTest::mouseClick(&r.button(id), Qt::LeftButton, Qt::NoModifier, QPoint(11, 11));
        QTest::mouseDClick(&r.button(id), Qt::LeftButton, Qt::NoModifier, QPoint(11, 11));
        QTest::mouseRelease(&r.button(id), Qt::LeftButton, Qt::NoModifier, QPoint(11, 11));
    };
    // Without a view to zoom, the double click is only a click.
    doubleClick(2023);
    // 2614 is the loupe, which slot 2023 holds at first start.
    EXPECT_EQ(r.currentTool(), 2614);
    int zooms = 0;
    r.box->setActualSizeZoom([&zooms] { ++zooms; });
    // The zoom is tied to the loupe, not to double clicks in general: the brush on 2018 must not
    // set it off.
    doubleClick(2018);
    EXPECT_EQ(zooms, 0);
    doubleClick(2023);
    // One zoom for the whole gesture, though it contains two presses.
    EXPECT_EQ(zooms, 1);
    EXPECT_EQ(shown(r).pressed, 2023);
}

TEST(CpToolBox, ControlsSitAtTheirPlaces) {
    ToolBoxRig r;
    // The position comes from the rig, which moves the box to (0, 18); the size is the box's own.
    EXPECT_EQ(r.box->geometry(), QRect(0, 18, 240, 74));
    const struct {
        int32_t id;
        QRect place;
    } places[] = {
        {2018, {3, 2, 22, 22}},   {2019, {26, 2, 22, 22}},   {2020, {49, 2, 22, 22}},
        {2021, {3, 25, 22, 22}},  {2022, {26, 25, 22, 22}},  {2023, {49, 25, 22, 22}},
        {2024, {3, 48, 22, 22}},  {2025, {26, 48, 22, 22}},  {2026, {49, 48, 22, 22}},
        {2027, {75, 2, 22, 22}},  {2028, {75, 25, 22, 22}},  {2029, {75, 48, 22, 22}},
        {2030, {99, 4, 138, 20}}, {2031, {99, 27, 138, 20}}, {2032, {99, 50, 138, 20}},
    };
    for (const auto& p : places) {
        // Controls are found by object name, which is their id in decimal. The places are relative
        // to the box, and the buttons of the grid are 23 pixels apart, leaving one pixel between
        // them.
        QWidget* control = r.box->findChild<QWidget*>(QString::number(p.id));
        ASSERT_NE(control, nullptr) << p.id;
        EXPECT_EQ(control->geometry(), p.place) << p.id;
    }
    EXPECT_EQ(r.combo(2030).itemHeight(), 14);
}

TEST(CpToolBox, GrabShowsEachButtonRaisedOrSunkAtItsPlace) {
    ToolBoxRig r;
    r.box->reflectTool(2603);  // slot 2024 pressed
    // The 32-bit format without transparency makes pixel values directly comparable with the
    // system colours' rgb() values.
    const QImage grab = r.box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(grab.size(), QSize(240, 74));
    const QRgb light = platform::sysColor(platform::COLOR_BTNHIGHLIGHT).rgb();
    const QRgb shadow = platform::sysColor(platform::COLOR_BTNSHADOW).rgb();
    const QRgb ink = platform::sysColor(platform::COLOR_BTNTEXT).rgb();
    // Expected: the one-pixel outline of every 22 x 22 place, light above and left with a dark
    // edge below and right when raised, shadow above and left and light below and right when sunk.
    QImage expected = grab;
    // The order of the loops settles the corners: right and bottom are drawn last, so the top
    // right and bottom left pixels take the bottomRight colour. The edges are inclusive, so a
    // button at 3 ends at 3 + 21 = 24.
    const auto outline = [&expected](int l, int t, QRgb topLeft, QRgb bottomRight) {
        const int r = l + 21, b = t + 21;
        for (int x = l; x <= r; ++x) expected.setPixel(x, t, topLeft);
        for (int y = t; y <= b; ++y) expected.setPixel(l, y, topLeft);
        for (int y = t; y <= b; ++y) expected.setPixel(r, y, bottomRight);
        for (int x = l; x <= r; ++x) expected.setPixel(x, b, bottomRight);
    };
    const int columns[] = {3, 26, 49, 75};
    const int rows[] = {2, 25, 48};
    for (int x : columns) {
        for (int y : rows) {
            // Slot 2024 at (3, 48) is the only one pressed, so the other eleven places are
            // expected raised.
            const bool sunk = x == 3 && y == 48;
            outline(x, y, sunk ? shadow : light, sunk ? light : ink);
        }
    }
    // The expected picture began as a copy of the grab, so only the outline pixels can differ. The
    // faces and the lists are not tested here.
    int differing = 0;
    for (int y = 0; y < 74; ++y)
        for (int x = 0; x < 240; ++x) differing += grab.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // Outside the places the box's own background shows: one column left of slot 2018.
    EXPECT_NE(grab.pixel(2, 10), light);
}

}  // namespace
