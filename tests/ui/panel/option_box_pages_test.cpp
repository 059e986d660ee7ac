// The option box's pages: which groups a tool shows, where they lie in client pixels, the page
// of sub-tools and filter pens, the updating flag around the records' fills, help contexts and
// tooltips.
#include <gtest/gtest.h>

#include <QFrame>

#include "tests/ui/panel/option_box_support.h"
#include "tools/params/retouch/data_cmd_para_filter.h"

namespace {

using optionboxtest::OptionBoxFixture;
using optionboxtest::SpyRecord;

// Ids the box must be able to resolve through control(id). The first test checks that each one
// exists and carries its number as object name, and the 2604 test walks the same list to prove a
// page empty. A control left out here escapes both checks; the order of the ids does not matter.
constexpr int32_t kAllControlIds[] = {
    2501, 2502, 2503, 2504, 2505, 2506, 2507, 2508, 2509, 2510, 2539, 2540, 2541, 2542, 2543, 2544,
    2521, 2522, 2523, 2524, 2512, 2513, 2514, 2515, 2516, 2517, 2518, 2519, 2555, 2556, 2557, 2558,
    2559, 2560, 2561, 2562, 2563, 2564, 2565, 2566, 2567, 2568, 2569, 2570, 2571, 2572, 2573, 2526,
    2527, 2528, 2529, 2531, 2534, 2535, 2536, 2537, 2538, 2546, 2547, 2549, 2551, 2552, 2554, 2637,
    2638, 2639, 2640, 2641, 2642, 2643, 2644, 2645, 2647, 2650, 2648, 2646, 2783, 2785, 2482, 2483,
    2670, 2671, 2788, 2485, 2487, 2476, 2791, 2795, 2870, 2575, 2574, 2578, 2577, 2579, 2657, 2580,
    2582, 2658, 2581, 2583, 2932, 2477, 2545, 2479, 2933, 2533, 2480, 2481, 2585, 2584, 2672, 2652,
    2653, 2654, 2655, 2656, 2660, 2662, 2661, 2663, 2664, 2488, 2489, 2673, 2674, 2492};
// The separator lines are kept apart because the tests reach them by object name and not through
// control(id).
constexpr int32_t kSeparators[] = {2033, 2034, 2035, 2036, 2037, 2050, 2051, 2038};

// Returns null when no descendant of the box carries the number as its name. The later tests
// dereference the result directly and so lean on the first test, which checks all of kSeparators
// for null.
QWidget* separator(const CpOptionBox& box, int32_t id) {
    return box.findChild<QWidget*>(QString::number(id));
}

TEST(OptionBoxPages, EveryControlIsNamedByItsId) {
    OptionBoxFixture f;
    for (int32_t id : kAllControlIds) {
        // The assertion ends the test at a missing control because the next line dereferences it.
        // The name checks below it are expectations, so one wrong name does not hide the others.
        QWidget* w = f.box->control(id);
        ASSERT_NE(w, nullptr) << id;
        EXPECT_EQ(w->objectName(), QString::number(id));
    }
    // The expected names mix full-width and half-width characters and are compared as UTF-8 text.
    // Normalising the half-width kana on either side would break the match.
    EXPECT_EQ(f.box->control(2505)->accessibleName(), QString::fromUtf8("不透明度"));
    EXPECT_EQ(f.box->control(2870)->accessibleName(),
              QString::fromUtf8("ｸﾘｯｸした位置を中心に移動"));
    EXPECT_EQ(f.box->control(2639)->accessibleName(), QString::fromUtf8("ﾊﾟｽﾂｰﾙ：四角形ﾂｰﾙ"));
    for (int32_t id : kSeparators) EXPECT_NE(separator(*f.box, id), nullptr) << id;
}

// Each case: the tool shown, controls that must show and controls that must not.
struct PageCase {
    // The three lists are samples, not a full account of a page. A control missing from both shown
    // and hidden is simply not checked, and separatorsShown says nothing about the other lines.
    int32_t tool;
    std::vector<int32_t> shown;
    std::vector<int32_t> hidden;
    std::vector<int32_t> separatorsShown;
};

TEST(OptionBoxPages, ToolsShowTheirGroups) {
    OptionBoxFixture f;
    const PageCase cases[] = {
        // The brush: operation, opacity, blend, duplicate, noise, texture, touch, fade,
        // transparency and shrink; no selection or path groups.
        {2600,
         {2502, 2508, 2510, 2783, 2785, 2483, 2671, 2788, 2485, 2791, 2795},
         {2504, 2542, 2544, 2637, 2660, 2870},
         {2033, 2034, 2035, 2036, 2037, 2050, 2051}},
        // The airbrush lacks only the duplicate switch.
        {2601, {2785, 2483}, {2783}, {2033, 2051}},
        {2586, {2502, 2544, 2534, 2535, 2537, 2674}, {2504, 2508, 2542}, {2050}},
        {2605, {2504, 2489}, {2502, 2508}, {2033, 2036}},
        {2613, {2577, 2580, 2581, 2657, 2658}, {2574, 2870}, {2033, 2034}},
        {2614, {2574}, {2577}, {2033}},
        {2615, {2870}, {2574}, {2033}},
        {2659, {2502, 2537, 2479, 2481, 2672, 2932, 2933}, {2508, 2535}, {2033, 2038}},
        {2740, {2652, 2655, 2656}, {2637, 2660, 2508}, {2033}},
        {2612, {2556, 2559, 2561, 2563, 2565, 2569, 2573}, {2508}, {2051}},
    };
    for (const PageCase& c : cases) {
        // One box runs through the whole table, so each page is entered from the one before it. A
        // group that the previous tool showed and this one forgets to hide is caught by the hidden
        // list. The null record means that no fill takes part in what is shown.
        f.box->showTool(c.tool, nullptr);
        EXPECT_EQ(f.box->currentPageKey(), c.tool);
        // The box itself is never put on screen here, so isVisible() would be false for all its
        // children. isHidden() reads the child's own hide flag, which is what a page switch sets.
        for (int32_t id : c.shown) EXPECT_TRUE(f.shown(id)) << c.tool << " shows " << id;
        for (int32_t id : c.hidden) EXPECT_FALSE(f.shown(id)) << c.tool << " hides " << id;
        for (int32_t id : c.separatorsShown) {
            EXPECT_FALSE(separator(*f.box, id)->isHidden()) << c.tool << " line " << id;
        }
    }
}

TEST(OptionBoxPages, ImageTextHidesEverything) {
    OptionBoxFixture f;
    // 2604 has a page of its own with no group on it, which differs from an id without a row,
    // where the page before it stays.
    f.box->showTool(2604, nullptr);
    for (int32_t id : kAllControlIds) EXPECT_FALSE(f.shown(id)) << id;
    for (int32_t id : kSeparators) EXPECT_TRUE(separator(*f.box, id)->isHidden()) << id;
    // With nothing to hit and no page topic, the answer is the bare 0x10000 with no control id
    // added to it.
    EXPECT_EQ(f.box->helpHitTest({5, 5}), 0x10000);
}

TEST(OptionBoxPages, PathSubToolShowsThePathPageAndKeepsItsId) {
    OptionBoxFixture f;
    // The selection goes through the model, which reaches the box by way of OptionTestBoxes.
    // Several path tools share page 2616, so the page key and the tool id differ here: 2616 for
    // the layout, 2630 for the tool in use. The box must also end up with the very record the
    // model holds.
    f.model.selectTool(2630);
    EXPECT_EQ(f.box->currentPageKey(), 2616);
    EXPECT_EQ(f.box->currentToolId(), 2630);
    EXPECT_EQ(f.box->currentRecord(), f.model.currentRecord());
    for (int32_t id : {2637, 2645, 2647, 2650, 2648, 2646, 2508, 2510}) EXPECT_TRUE(f.shown(id));
    EXPECT_FALSE(f.shown(2502));
    // The slider lies at row 3 on this page: (2, 42 + 56).
    EXPECT_EQ(f.box->helpHitTest({10, 102}), 0x10000 + 2505);
    EXPECT_EQ(f.box->helpHitTest({70, 86}), 0x10000 + 2505);   // the value label 2506
    EXPECT_EQ(f.box->helpHitTest({200, 95}), 0x10000 + 2509);  // the blend combo, row 3
    EXPECT_EQ(f.box->helpHitTest({10, 10}), 0x10000 + 2637);
    EXPECT_EQ(f.box->helpHitTest({239, 111}), 0x20000 + 901);  // no control there
}

TEST(OptionBoxPages, FilterPensFollowTheRecordsCurrentPen) {
    OptionBoxFixture f;
    JQ::DataCmdParaFilter filter;
    filter.currentId = 2763;
    // The record decides the page and the caller decides the tool. With currentId 2763 the key
    // becomes 2763 while the tool id stays 2760, so code that needs the pen must read the page key
    // or the record.
    f.box->showTool(2760, &filter);
    EXPECT_EQ(f.box->currentPageKey(), 2763);
    EXPECT_EQ(f.box->currentToolId(), 2760);
    EXPECT_TRUE(f.shown(2508));
    EXPECT_TRUE(f.shown(2549));
    EXPECT_FALSE(f.shown(2554));

    f.box->showTool(2760, nullptr);
    // Without a record there is no current pen to follow, so 2760 is its own page: the five pen
    // buttons and none of the pens' value groups.
    EXPECT_EQ(f.box->currentPageKey(), 2760);
    for (int32_t id : {2660, 2661, 2662, 2663, 2664}) EXPECT_TRUE(f.shown(id)) << id;
    for (int32_t id : {2508, 2549, 2554, 2529}) EXPECT_FALSE(f.shown(id)) << id;
    EXPECT_EQ(f.box->helpHitTest({5, 50}), 0x20000 + 904);
}

TEST(OptionBoxPages, AnIdWithoutARowKeepsThePageButTakesTheRecord) {
    OptionBoxFixture f;
    f.box->showTool(2613, nullptr);
    SpyRecord record(9999);
    record.fill = [](JQ::OptionBoxSeam& box) { box.setOpacity(9999, 32768); };
    // The unknown id changes neither the page key nor the tool id, but the record is still stored
    // and asked to fill the box. The two steps are independent, so returning early on an unknown
    // id would lose the record.
    f.box->showTool(9999, &record);
    EXPECT_EQ(f.box->currentPageKey(), 2613);
    EXPECT_EQ(f.box->currentToolId(), 2613);
    EXPECT_EQ(f.box->currentRecord(), &record);
    // 32768 * 100 / 65535 is just above 50 and is cut to 50. The label takes it although the 2613
    // page hides the opacity group.
    EXPECT_EQ(f.text(2506), "50");  // filled though hidden
    EXPECT_FALSE(f.shown(2508));
}

TEST(OptionBoxPages, FillsHoldTheUpdatingFlagAndNestedSetsRestoreIt) {
    OptionBoxFixture f;
    SpyRecord record(2600);
    std::vector<bool> seen;
    // This runs inside showTool, on the box under test. The flag is sampled before, between and
    // after two set operations, so a nested set that cleared it on its way out would leave false
    // in the second or third place.
    record.fill = [&](JQ::OptionBoxSeam& box) {
        seen.push_back(f.box->isUpdating());
        box.setOpacity(2600, 100);
        seen.push_back(f.box->isUpdating());  // the nested set found it set and left it set
        box.setFade(2600, 5);
        seen.push_back(f.box->isUpdating());
    };
    EXPECT_FALSE(f.box->isUpdating());
    f.box->showTool(2600, &record);
    EXPECT_EQ(seen, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(f.box->isUpdating());
    // The same set operation outside a fill finds the flag clear and must leave it clear. A flag
    // left standing would make the box deaf to the user's changes from then on.
    f.box->setOpacity(2600, 200);  // outside a fill: set and cleared again
    EXPECT_FALSE(f.box->isUpdating());
    // No handler ran for the fill's writes: the record heard nothing.
    EXPECT_TRUE(record.calls.empty());
}

TEST(OptionBoxPages, APageSwitchChangesNoValue) {
    OptionBoxFixture f;
    SpyRecord record(2600);
    record.fill = [](JQ::OptionBoxSeam& box) {
        box.setOpacity(2600, 65535);
        box.setTolerance(2600, 512);
    };
    // This is the one fill of the test. The two switches after it pass a null record, so nothing
    // writes the values again and what is read at the end has survived both page changes.
    f.box->showTool(2600, &record);
    f.box->showTool(2586, nullptr);
    f.box->showTool(2600, nullptr);
    // 65535 reads as 100 percent and 512 / 256 as 2. The texts are the controls' own, shared by
    // all tools, so a page that reset its controls on entry would show here.
    EXPECT_EQ(f.text(2506), "100");
    EXPECT_EQ(f.text(2535), "2");
    EXPECT_TRUE(record.calls.empty());
}

// Client pixels of controls on a tool's page: at home, or moved by the tool's offset.
struct PlaceCase {
    // The rectangle is x, y, width and height relative to the box.
    int32_t tool;
    int32_t control;
    QRect rect;
};

TEST(OptionBoxPages, ControlsLieAtTheirPlaces) {
    OptionBoxFixture f;
    // One row is 28 pixels high. The opacity slider lies at y 42 for 2600 and at 14 for 2607, one
    // row up. The condition combo lies at y 3 for 2605, 31 for 2602 and 59 for 2590. A group moves
    // as a whole, so its caption, field and spin shift by the same amount.
    const PlaceCase cases[] = {
        // The brush at home: rows 0 to 3.
        {2600, 2501, {1, 7, 26, 12}},
        {2600, 2502, {30, 3, 85, 20}},
        {2600, 2509, {125, 6, 26, 12}},
        {2600, 2510, {153, 3, 84, 20}},
        {2600, 2505, {1, 30, 66, 12}},
        {2600, 2508, {2, 42, 114, 9}},
        {2600, 2783, {123, 34, 68, 17}},
        {2600, 2785, {193, 34, 44, 16}},
        {2600, 2483, {30, 59, 85, 20}},
        {2600, 2788, {123, 61, 52, 16}},
        {2600, 2485, {182, 60, 36, 19}},
        {2600, 2487, {220, 59, 16, 21}},
        {2600, 2671, {30, 88, 85, 20}},
        {2600, 2476, {123, 90, 23, 16}},
        {2600, 2791, {150, 90, 44, 16}},
        {2600, 2795, {197, 90, 44, 16}},
        // The stamp one row up.
        {2607, 2505, {1, 2, 66, 12}},
        {2607, 2508, {2, 14, 114, 9}},
        {2607, 2785, {193, 6, 44, 16}},
        {2607, 2483, {30, 31, 85, 20}},
        {2607, 2671, {30, 60, 85, 20}},
        {2607, 2485, {182, 32, 36, 19}},
        {2607, 2791, {150, 62, 44, 16}},
        {2607, 2795, {197, 62, 44, 16}},
        // Condition one row down for the shapes and the can, two for the lasso.
        {2587, 2503, {125, 34, 26, 12}},
        {2602, 2504, {153, 31, 84, 20}},
        {2590, 2504, {153, 59, 84, 20}},
        {2605, 2504, {153, 3, 84, 20}},
        {2590, 2542, {2, 70, 114, 9}},
        {2587, 2542, {2, 42, 114, 9}},
        {2592, 2505, {1, 2, 66, 12}},
        {2602, 2535, {196, 60, 40, 18}},
        {2586, 2535, {196, 32, 40, 18}},
        {2586, 2537, {75, 61, 23, 18}},
        {2586, 2492, {219, 59, 16, 21}},
        {2602, 2492, {219, 87, 16, 21}},
        {2659, 2536, {123, 91, 60, 12}},
        {2659, 2538, {221, 87, 16, 21}},
        {2590, 2538, {99, 87, 16, 21}},
        // Groups that never move.
        {2587, 2517, {142, 60, 37, 18}},
        {2588, 2515, {2, 70, 114, 9}},
        {2612, 2557, {221, 2, 16, 21}},
        {2612, 2573, {127, 100, 114, 9}},
        {2613, 2582, {113, 31, 16, 21}},
        {2659, 2933, {124, 32, 114, 20}},
        {2659, 2672, {2, 99, 114, 9}},
        {2740, 2656, {131, 2, 107, 22}},
        {2760, 2662, {26, 2, 22, 22}},
        {2760, 2661, {49, 2, 22, 22}},
        {2616, 2644, {188, 2, 22, 22}},
        {2616, 2650, {123, 32, 115, 22}},
        {2616, 2646, {123, 57, 115, 22}},
        {2763, 2549, {123, 42, 114, 9}},
        {2765, 2529, {123, 42, 114, 9}},
        {2615, 2870, {3, 6, 170, 16}},
    };
    for (const PlaceCase& c : cases) {
        // The places have to be worked out from the home position, not from where a control lies
        // now. The table goes from 2602, with the tolerance field at y 60, straight to 2586, where
        // it must be at 32; adding offsets to the current place would drift.
        f.box->showTool(c.tool, nullptr);
        EXPECT_EQ(f.box->control(c.control)->geometry(), c.rect)
            << "tool " << c.tool << " control " << c.control;
    }
    const PlaceCase lines[] = {{0, 2033, {2, 26, 237, 2}},
                               {0, 2035, {2, 82, 237, 2}},
                               {0, 2036, {119, 3, 2, 20}},
                               {0, 2051, {119, 87, 2, 20}},
                               {0, 2038, {119, 31, 2, 74}}};
    // The lines are measured once, on whatever page the loop above ended with. Their tool field is
    // 0 and is not read.
    for (const PlaceCase& c : lines) {
        EXPECT_EQ(separator(*f.box, c.control)->geometry(), c.rect) << c.control;
    }
}

// On every tool's page no two shown controls lie partly over each other (a caption's box
// reaching under its value was one such pair).
TEST(OptionBoxPages, NoShownControlLiesPartlyOverAnother) {
    OptionBoxFixture f;
    for (int32_t tool : {2600, 2607, 2586, 2587, 2588, 2590, 2592, 2602, 2605, 2612, 2613, 2615,
                         2616, 2659, 2740, 2760, 2763, 2765}) {
        // The blend group goes where the tool's record puts it as it fills the box.
        f.box->setBlendMode(tool, 0);
        f.box->showTool(tool, nullptr);
        std::vector<QWidget*> shown;
        // Direct children alone are compared, since the inner widgets of a combo or field overlap
        // their owner by design. The class test is for QFrame exactly: a cast would also match
        // QLabel, which derives from it, and drop the captions from the check.
        for (QWidget* w : f.box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden() && !w->objectName().isEmpty() &&
                w->metaObject() != &QFrame::staticMetaObject)  // separator lines aside
                shown.push_back(w);
        // Starting j at i + 1 takes each pair once and never a control with itself.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const QRect a = shown[i]->geometry(), b = shown[j]->geometry();
                // A control wholly inside another is allowed; a partial overlap is not. Touching
                // edges do not count: the caption at y 30 with height 12 ends at 41 and the slider
                // below it starts at 42.
                EXPECT_FALSE(a.intersects(b) && !a.contains(b) && !b.contains(a))
                    << "tool " << tool << ": " << shown[i]->objectName().toStdString() << " "
                    << shown[j]->objectName().toStdString();
            }
    }
}

TEST(OptionBoxPages, SetOperationsPlaceTheOperationComboAndTheBlendGroup) {
    OptionBoxFixture f;
    // No tool is shown in this test. The set operations alone, by the tool id they are given,
    // place these controls, and so the overlap test calls setBlendMode before it shows each tool.
    f.box->setOperation(2659, 0);
    EXPECT_EQ(f.box->control(2502)->geometry(), QRect(30, 3, 206, 20));
    f.box->setOperation(2600, 0);
    EXPECT_EQ(f.box->control(2502)->geometry(), QRect(30, 3, 85, 20));
    f.box->setBlendMode(2616, 0);
    // Three rows down from home: 6 + 84 = 90 for the caption and 3 + 84 = 87 for the combo. The
    // call for 2600 below must bring the combo back to y 3.
    EXPECT_EQ(f.box->control(2509)->geometry(), QRect(125, 90, 26, 12));
    EXPECT_EQ(f.box->control(2510)->geometry(), QRect(153, 87, 84, 20));
    f.box->setBlendMode(2600, 0);
    EXPECT_EQ(f.box->control(2510)->geometry(), QRect(153, 3, 84, 20));
}

// A context is 0x10000 plus a control id where a control answers, or 0x20000 plus a topic number
// where the page answers as a whole.
struct HelpCase {
    int32_t tool;
    QPoint point;
    int32_t context;
};

TEST(OptionBoxPages, HelpContexts) {
    OptionBoxFixture f;
    // The same point can give either form. (10, 44) is on the opacity slider for both 2600 and
    // 2761, but the brush answers with its page topic and the pen with 2506, unlike the path page,
    // which names 2505. At (5, 5) page 2760 gives its topic while 2761 names the button 2660.
    const HelpCase cases[] = {
        {2600, {10, 44}, 0x20000 + 884},  // on the brush's slider: still the page's topic
        {2586, {239, 111}, 0x20000 + 870}, {2760, {5, 5}, 0x20000 + 904},
        {2742, {30, 10}, 0x10000 + 2653},  {2742, {239, 111}, 0x20000 + 903},
        {2761, {100, 32}, 0x10000 + 2506},  // the unit label
        {2761, {10, 44}, 0x10000 + 2506},   // the slider
        {2761, {190, 44}, 0x10000 + 2546},  // the strength slider
        {2762, {190, 32}, 0x10000 + 2551},  // the brightness value
        {2765, {215, 32}, 0x10000 + 2526},  // the size unit
        {2761, {5, 5}, 0x10000 + 2660},
    };
    for (const HelpCase& c : cases) {
        f.box->showTool(c.tool, nullptr);
        EXPECT_EQ(f.box->helpHitTest(c.point), c.context) << c.tool;
    }
}

TEST(OptionBoxPages, OnlySubToolButtonsHaveTooltips) {
    OptionBoxFixture f;
    const struct {
        int32_t control;
        const char* text;
    } cases[] = {
        {2637, "ﾊﾟｽﾂｰﾙ：ﾀﾞｲﾚｸﾄ選択ﾂｰﾙ"},
        {2645, "ﾊﾟｽﾂｰﾙ：ｶｯﾀｰﾂｰﾙ"},
        {2654, "ﾊﾟｽ文字：新規ﾊﾟｽ文字ﾂｰﾙ"},
        {2660, "ﾌｨﾙﾀﾍﾟﾝ：水滴"},
        {2662, "ﾌｨﾙﾀﾍﾟﾝ：ｼｬｰﾌﾟ"},
        {2661, "ﾌｨﾙﾀﾍﾟﾝ：照度"},
        {2508, ""},
        {2648, ""},
    };
    for (const auto& c : cases) {
        // The box's lookup by id and the tooltip set on the widget are two sources for one text,
        // so both are read and must agree.
        EXPECT_EQ(f.box->toolTipFor(c.control), QString::fromUtf8(c.text)) << c.control;
        EXPECT_EQ(f.box->control(c.control)->toolTip(), QString::fromUtf8(c.text)) << c.control;
    }
}

}  // namespace
