// Menus 128 and 129, their variable parts, the tool bar, the status bar and the window rectangle.
#include <set>

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWindow>

#include "app/env/dialog_data.h"
#include "engine/pinsel/info.h"
#include "ui/controls/gauge.h"
#include "ui/frame/document_icon.h"
#include "ui/frame/frame_menu_fill.h"
#include "ui/frame/frame_status_bar.h"
#include "ui/frame/frame_test_world.h"
#include "ui/frame/main_tool_bar.h"

namespace {

using frame_test::fakes;
using frame_test::FrameWorld;

// The command ids of a resource, with submenus.
std::vector<uint32_t> menuIds(MenuResource resource) {
    // The resource is one flat list in which submenu entries stand among the others, so a single
    // pass finds the items at every depth. Entries of another kind are left out.
    std::vector<uint32_t> ids;
    for (const MenuEntry& entry : resource)
        if (entry.kind == MenuEntryKind::item) ids.push_back(entry.id);
    return ids;
}

// Finds a top menu by its exact title, with the mnemonic part such as (&L). Returns null when no
// title matches, so callers check before use.
QMenu* topMenu(CZudMainFrame& frame, uint32_t resource, const char* title) {
    for (QMenu* menu : frame.menusOf(resource))
        if (menu->title() == QString::fromUtf8(title)) return menu;
    return nullptr;
}

TEST(MainFrameMenus, ResourcesHoldTheFilterTableAndNoIdTwice) {
    const std::vector<uint32_t> document = menuIds(documentMenu());
    std::set<uint32_t> seen;
    // insert reports false for an id already in the set, which names the repeated id at once.
    for (uint32_t id : document) EXPECT_TRUE(seen.insert(id).second) << id << " twice in 129";
    // The 82 rows of the filter table, the repeat command and the six one-shot commands.
    int filters = 0;
    // The ranges cover 69 + 1 + 22 = 92 ids. The three ids that must be absent leave 89, which is
    // 82 + 1 + 6, so with no id twice every other id of the ranges has to be present.
    for (uint32_t id : document)
        if ((id >= 33401 && id <= 33469) || id == 35059 || (id >= 35144 && id <= 35165)) ++filters;
    EXPECT_EQ(filters, 82 + 1 + 6);
    for (uint32_t absent : {33446u, 33450u, 35163u}) EXPECT_EQ(seen.count(absent), 0u) << absent;

    // The condition below turns away 33100 and 33102 to 33200; 33101 is the one id in that stretch
    // that may appear.
    const std::vector<uint32_t> none = menuIds(noDocumentMenu());
    for (uint32_t id : none)
        EXPECT_TRUE(id < 33100 || id > 33999 || id == 33101 || id >= 33201)
            << id << ": no image command without a document";
}

// Plug-ins go after the fixed items in list order. One without a category becomes a plain item;
// the others go into a submenu named after their category, made when the name first comes up.
TEST(MainFrameMenus, FilterMenuKeepsFifteenFixedItemsAndGroupsPluginsByCategory) {
    FrameWorld world;
    ASSERT_NE(world.open(), nullptr);
    QApplication::processEvents();
    QMenu* filter = topMenu(world.frame, kMenuDocument, "ﾌｨﾙﾀ(&L)");
    ASSERT_NE(filter, nullptr);
    // An ASSERT, because the items added later are found by skipping exactly this many.
    ASSERT_EQ(filter->actions().size(), kFilterMenuFixedItems);
    EXPECT_EQ(CMDIFrameWnd::commandOf(*filter->actions().front()), kFilterRepeatCommand);

    const std::vector<PluginMenuEntry> plugins = {
        {"Plain", ""}, {"A", "Blur"}, {"B", "Blur"}, {"C", "Plain"}, {"D", "blur"},
    };
    fillPluginMenu(world.frame, *filter, plugins);
    fillPluginMenu(world.frame, *filter, plugins);  // filling again replaces
    const QList<QAction*> items = filter->actions().mid(kFilterMenuFixedItems);
    // Five plug-ins give four entries: the item Plain and the submenus Blur, Plain and blur.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), "Plain");
    // Ids run from 35201 by place in the plug-in list.
    EXPECT_EQ(CMDIFrameWnd::commandOf(*items[0]), 35201u);
    ASSERT_NE(items[1]->menu(), nullptr);
    EXPECT_EQ(items[1]->text(), "Blur");
    ASSERT_EQ(items[1]->menu()->actions().size(), 2) << "one submenu holds both";
    // B is the third plug-in, hence 35203. The submenu itself uses up no id.
    EXPECT_EQ(CMDIFrameWnd::commandOf(*items[1]->menu()->actions()[1]), 35203u);
    ASSERT_NE(items[2]->menu(), nullptr) << "a plain item never takes plug-ins";
    EXPECT_EQ(items[2]->text(), "Plain");
    EXPECT_EQ(items[3]->text(), "blur") << "categories match with case";
}

// Every variable part has a fixed stretch of ids: 50 for recorders, 50 for custom tools, 700 for
// plug-ins. Entries beyond it are left out. 800 plug-ins numbered from 35201 would reach 36000 and
// run across the recorders' 35911 to 35960.
TEST(MainFrameMenus, VariableItemsStopAtTheEndOfTheirIdRanges) {
    FrameWorld world;
    QMenu menu;
    // The recorder popup: two fixed items, then one per recorder flagged for the menu.
    menu.addAction(world.frame.makeCommandAction(&menu, kRecorderMenuFirst, "batch"));
    menu.addSeparator();
    MacroList recorders;
    for (int i = 0; i < 60; ++i) {
        recorders.push_back(std::make_unique<CMacro>());
        recorders.back()->name = "r" + std::to_string(i);
        // Recorder 1 alone is kept out of the menu, so 59 are on offer for 50 places.
        recorders.back()->inMenu = i == 1 ? 0 : 1;
    }
    fillRecorderMenu(world.frame, menu, recorders);
    // The two are the batch item and the separator, which filling leaves in place.
    ASSERT_EQ(menu.actions().size(), 2 + 50);
    EXPECT_EQ(CMDIFrameWnd::commandOf(*menu.actions()[2]), 35911u);
    EXPECT_EQ(menu.actions()[3]->text(), "r2") << "recorders not in the menu take no id";
    EXPECT_EQ(CMDIFrameWnd::commandOf(*menu.actions().back()), 35960u);

    QMenu custom;
    for (uint32_t id : {33601u, 33602u})
        custom.addAction(world.frame.makeCommandAction(&custom, id, "x"));
    custom.addSeparator();
    std::vector<std::string> names(70, "tool");
    fillCustomToolMenu(world.frame, custom, names);
    ASSERT_EQ(custom.actions().size(), 3 + 50);
    // 50 ids ending at 33680 start at 33631.
    EXPECT_EQ(CMDIFrameWnd::commandOf(*custom.actions().back()), 33680u);

    QMenu filter;
    // Separators are enough here, as the filling only has to keep this number of entries at the
    // front.
    for (int i = 0; i < kFilterMenuFixedItems; ++i) filter.addSeparator();
    std::vector<PluginMenuEntry> plugins(800, PluginMenuEntry{"p", ""});
    fillPluginMenu(world.frame, filter, plugins);
    ASSERT_EQ(filter.actions().size(), kFilterMenuFixedItems + 700);
    EXPECT_EQ(CMDIFrameWnd::commandOf(*filter.actions().back()), 35900u);
}

// Keys 112 to 123 are F1 to F12, so the number is the key less 111: 116 gives F5. Shift wins when
// both flags are set. Key 0 with Ctrl still gives the bare "Ctrl+", while without a modifier key 0
// and key 124 add nothing, not even the tab.
TEST(MainFrameMenus, RecorderTextsNameTheirKeys) {
    struct Case {
        int32_t key;
        uint8_t shift, ctrl;
        const char* want;
    } cases[] = {
        {116, 1, 0, "R\tShift+F5"}, {123, 0, 1, "R\tCtrl+F12"}, {113, 1, 1, "R\tShift+F2"},
        {120, 0, 0, "R\tF9"},       {0, 0, 1, "R\tCtrl+"},      {0, 0, 0, "R"},
        {124, 0, 0, "R"},
    };
    for (const Case& c : cases) {
        CMacro recorder;
        recorder.name = "R";
        recorder.key = c.key;
        recorder.shift = c.shift;
        recorder.ctrl = c.ctrl;
        EXPECT_EQ(recorderMenuText(recorder), c.want) << c.key;
    }
}

TEST(MainFrameMenus, MenusSwapWithTheActiveChildAndLaterCommandsAreGreyed) {
    FrameWorld world;
    EXPECT_EQ(world.frame.shownMenu(), kMenuNoDocument);
    // The enabled and checked states read below are those set by this update, so it has to run
    // first, and again after the menu has changed.
    world.frame.updateCommandUI();
    QAction* fileNew = world.frame.findMenuAction(57600);
    ASSERT_NE(fileNew, nullptr);
    EXPECT_FALSE(fileNew->isEnabled()) << "no one handles File > New in this world";
    QAction* toolBar = world.frame.findMenuAction(59392);
    ASSERT_NE(toolBar, nullptr);
    EXPECT_TRUE(toolBar->isEnabled());
    EXPECT_TRUE(toolBar->isChecked());
    EXPECT_FALSE(world.frame.findMenuAction(33217)->isEnabled()) << "the book box is not apart";

    CDocument* document = world.open();
    // Lets queued events run, so that the new child window's activation is complete before the
    // menu is checked.
    QApplication::processEvents();
    EXPECT_EQ(world.frame.shownMenu(), kMenuDocument);
    world.frame.updateCommandUI();
    QAction* rulers = world.frame.findMenuAction(kRulerCommand);
    ASSERT_NE(rulers, nullptr);
    EXPECT_TRUE(rulers->isEnabled()) << "the child frame handles the ruler command";
    EXPECT_FALSE(world.frame.findMenuAction(33413)->isEnabled()) << "filters come later";
    // Equal counts show that the bar holds the document menus only, with none left from the menu
    // before.
    EXPECT_EQ(world.frame.menuBar()->actions().size(),
              static_cast<qsizetype>(world.frame.menusOf(kMenuDocument).size()));

    document->OnCloseDocument();
    QApplication::processEvents();
    EXPECT_EQ(world.frame.shownMenu(), kMenuNoDocument);
}

TEST(MainFrameToolBar, ButtonsAndZoomBoxStandWhereTheResourcePutsThem) {
    FrameWorld world;
    CcMainToolBar& bar = world.frame.mainToolBar();
    std::vector<uint32_t> commands;
    int widgets = 0;
    for (QAction* action : bar.actions()) {
        // commandOf gives 0 for an action without a command. Those that are not separators either
        // are the embedded widgets, counted separately.
        if (const uint32_t id = CMDIFrameWnd::commandOf(*action)) {
            commands.push_back(id);
            // Qt never returns more than the size asked for, and less when the icon has no image
            // that large, so equality means a full 16 x 16 picture.
            EXPECT_EQ(action->icon().actualSize(QSize(16, 16)), QSize(16, 16)) << id;
        } else if (!action->isSeparator()) {
            ++widgets;
        }
    }
    // The order matters as well as the ids: 57635 stands before 57634, and 33302 before 33301.
    const std::vector<uint32_t> want = {57600, 57601, 33007, 57603, 57607, 57609, 57635, 57634,
                                        57637, 57643, 57644, 33206, 33302, 33301, 33303, 33304,
                                        33305, 33306, 33308, 33309, 33310, 33311};
    EXPECT_EQ(commands, want);
    EXPECT_EQ(widgets, 4) << "three static windows and the zoom box";

    QComboBox* box = bar.zoomBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 7);
    EXPECT_EQ(box->itemText(0), "1600");
    EXPECT_EQ(box->itemText(6), "33");
    // Four characters are just enough for 1600, the largest zoom.
    EXPECT_EQ(box->lineEdit()->maxLength(), 4);

    // Percentages from 5 to 1600 are taken, both ends included. The text "nan" needs a row of its
    // own: it can be read as a number, and comparisons with either limit are false for it.
    struct Case {
        const char* text;
        std::optional<double> want;
    } cases[] = {{"4", std::nullopt},    {"5", 5.0},           {"1600", 1600.0},
                 {"1700", std::nullopt}, {"33", 33.0},         {"abc", std::nullopt},
                 {"", std::nullopt},     {"nan", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(zoomBoxPercent(QString::fromUtf8(c.text)), c.want) << c.text;
}

// A panel's popup offers delete and update (35180, 35181) enabled whatever tool is current, as
// the menu's own table gives them.
TEST(MainFrameMenus, CustomToolDeleteAndUpdateStayEnabledWithoutACurrentTool) {
    FrameWorld world;
    for (uint32_t id : {35180u, 35181u}) EXPECT_TRUE(world.frame.queryCommand(id).enabled()) << id;
}

// A document window carries the program's document icon, not the toolkit's generic one.
TEST(ChildFrame, ShowsTheDocumentIcon) {
    FrameWorld world;
    world.open();
    QApplication::processEvents();
    auto* child = dynamic_cast<CZudChildFrame*>(world.frame.MDIGetActive());
    ASSERT_NE(child, nullptr);
    // Both pictures are brought to one format, so that the comparison depends on the pixels and
    // not on how each was stored.
    const QImage shown = child->windowIcon().pixmap(32, 32).toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    const QImage ours = documentIcon().pixmap(32, 32).toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    // Two null images compare equal, so the comparison below would prove nothing without this.
    ASSERT_FALSE(ours.isNull());
    EXPECT_EQ(shown, ours);
    // The sheet is white, the corners outside it clear.
    EXPECT_EQ(ours.pixel(8, 27), qRgba(255, 255, 255, 255));
    EXPECT_EQ(qAlpha(ours.pixel(0, 0)), 0);
}

TEST(ChildFrame, RulersToggleAndTheCaptionClickAppliesAChangedZoom) {
    FrameWorld world;
    CDocument* document = world.open();
    QApplication::processEvents();
    auto* child = dynamic_cast<CZudChildFrame*>(world.frame.MDIGetActive());
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->rulersShown());
    // The command goes through the main frame, which has to pass it on to the active child; the
    // same command switches the rulers on and off.
    ASSERT_TRUE(world.frame.routeCommand(kRulerCommand));
    EXPECT_TRUE(child->rulersShown());
    // isVisibleTo asks about the ruler relative to the child frame, so the answer does not depend
    // on whether the windows around it are shown.
    EXPECT_TRUE(child->horizontalRuler()->isVisibleTo(child));
    EXPECT_EQ(world.frame.queryCommand(kRulerCommand).check(), 1);
    world.frame.routeCommand(kRulerCommand);
    EXPECT_FALSE(child->rulersShown());
    EXPECT_FALSE(child->verticalRuler()->isVisibleTo(child));
    EXPECT_EQ(world.frame.queryCommand(kRulerCommand).check(), 0);

    // 0.01 as a float constant: 100 gives 0.9999999776482582, which is not a zoom of 1.
    EXPECT_TRUE(zoomBoxTextDiffers("100", 1.0));
    // The comparison is exact, without a tolerance: the tiny gap to 1.0 already counts as another
    // zoom.
    EXPECT_FALSE(zoomBoxTextDiffers("100", 0.9999999776482582));
    EXPECT_TRUE(zoomBoxTextDiffers("200", 1.0));

    CView* view = document->views().front();
    EXPECT_EQ(world.frame.mainToolBar().zoomBoxView(), view) << "activation serves the view";
    // The fake link answers viewZoom from this map and applying a zoom does not change it, so the
    // test sets the view's zoom by hand before each press.
    fakes().zoom[view] = 1.0;
    world.frame.mainToolBar().setZoomText(view, 1.0);
    EXPECT_EQ(world.frame.mainToolBar().zoomBoxText(), "100");
    // Changes the text only, as if typed and not yet confirmed. The caption press that follows has
    // to pick it up.
    world.frame.mainToolBar().zoomBox()->setCurrentText("200");
    child->onCaptionPress();
    // 200 percent differs from the view's 1.0, so the text is applied once, and to this view.
    EXPECT_EQ(fakes().zoomApplied, (std::vector<const CView*>{view}));

    fakes().zoomApplied.clear();
    // This is exactly what "100" converts to, so the press finds nothing to apply.
    fakes().zoom[view] = 0.9999999776482582;
    world.frame.mainToolBar().zoomBox()->setCurrentText("100");
    child->onCaptionPress();
    EXPECT_TRUE(fakes().zoomApplied.empty()) << "the same zoom";

    // Another document's view now takes the box: the first frame's caption does nothing.
    fakes().zoom[view] = 1.0;
    world.open();
    QApplication::processEvents();
    ASSERT_NE(world.frame.mainToolBar().zoomBoxView(), view);
    // With the zoom back at 1.0 even a box text of "100" would count as changed. The ASSERT above
    // makes sure first that the box has passed to the other view.
    child->onCaptionPress();
    EXPECT_TRUE(fakes().zoomApplied.empty());
}

// The five readouts are offered to four panes, then pane 1 is used for progress. showProgress
// takes the total first and the amount done second.
TEST(MainFrameStatus, ReadoutsFillTheFirstFourPanesAndProgressUsesPaneOne) {
    FrameWorld world;
    FrameStatusBar& bar = world.frame.statusBar();
    // The text is three kanji of two bytes each in CP932 and 14 single-byte characters, so 20
    // bytes at 6 pixels each.
    EXPECT_EQ(bar.defaultPaneWidth(), 6 * 20) << "移動量 X:0000,Y:0000 is 20 bytes";
    EXPECT_EQ(bar.pane(2).text(), "色 R:000.000,G:000.000,B:000.000");

    JQ::Pinsel::InfoPoint a(1, 2);
    JQ::Pinsel::InfoMove b(3, 4);
    JQ::Pinsel::InfoDegree c(5);
    JQ::Pinsel::InfoLength d(6);
    JQ::Pinsel::InfoR e(7);
    JQ::Pinsel::Info* readouts[] = {&a, &b, &c, &d, &e};
    world.frame.showReadouts(readouts, true);
    EXPECT_EQ(bar.pane(1).text(), "座標 X:   1,Y:   2");
    // 6 pixels per CP932 byte, wider where the font needs it to show the whole text.
    EXPECT_GE(bar.pane(1).width(), 6 * 18);
    EXPECT_GE(bar.pane(1).width(), bar.pane(1).fontMetrics().horizontalAdvance(bar.pane(1).text()));
    EXPECT_EQ(bar.pane(4).text(), "長さ L:   6");
    // The mark on the fifth readout still stands, as there was no pane to show it in.
    EXPECT_EQ(e.changed, 1) << "the fifth is not shown";

    const int inner = bar.pane(1).width() - 2;  // the pane shrunk by a pixel on every side
    world.frame.showProgress(100, 150);
    EXPECT_TRUE(bar.pane(1).showsProgress());
    // 150 of 100 is held at the total, so the black part is 100 x (inner - 1) / 100. For a pane
    // 122 wide, inner is 120 and the black part 119.
    EXPECT_EQ(bar.pane(1).progressParts().blackWidth, inner - 1) << "full: done x (w - 1) / total";
    // At the total there is no rest, although the black part is one pixel short of the inner
    // width.
    EXPECT_EQ(bar.pane(1).progressParts().restWidth, 0);
    world.frame.showProgress(-1, 3);
    EXPECT_EQ(bar.pane(1).progressParts().blackWidth, inner - 1)
        << "a negative total changes nothing";
    world.frame.showProgress(100, -5);
    // A negative amount done counts as 0, which leaves the whole inner width as rest.
    EXPECT_EQ(bar.pane(1).progressParts().blackWidth, 0);
    EXPECT_EQ(bar.pane(1).progressParts().restWidth, inner);
    world.frame.showProgress(0, 0);
    // A total of 0 ends the progress display, unlike a negative one, which is ignored.
    EXPECT_FALSE(bar.pane(1).showsProgress());
}

// A block {left, top, width, height, 0} as stored.
std::vector<uint8_t> windowBlock(int32_t x, int32_t y, int32_t w, int32_t h, size_t size = 20) {
    // Fields are stored lowest byte first, so 500 becomes F4 01 00 00. Bytes past the four values
    // stay 0, which gives the fifth field. A smaller size takes only the values that fit whole; 16
    // holds all four and lacks just the last field.
    std::vector<uint8_t> block(size, 0);
    const int32_t values[4] = {x, y, w, h};
    for (size_t i = 0; i < 4 && i * 4 + 4 <= size; ++i)
        for (size_t b = 0; b < 4; ++b)
            block[i * 4 + b] = static_cast<uint8_t>(static_cast<uint32_t>(values[i]) >> (8 * b));
    return block;
}

TEST(MainFrameWindowRect, AStoredRectangleIsUsedOnlyWhenItFits) {
    // The default size is also the largest that a stored rectangle may have: 1000 wide passes,
    // 1001 does not.
    const QRect defaults(0, 0, 1000, 700);
    const QSize maximised(1000, 700);
    const std::vector<QRect> screens = {QRect(0, 0, 1000, 700), QRect(1000, 0, 800, 600)};
    // A rectangle goes to the screen that holds most of it and is then shifted, or cut, to fit. At
    // x 700 and width 500 it would end at 1200, so x becomes 1000 - 500 = 500. At x 900 and width
    // 300, 100 pixels lie on the first screen and 200 on the second, so it moves to 1000. An x of
    // 1000 is refused although the second screen begins there.
    struct Case {
        std::vector<uint8_t> block;
        QRect want;
        const char* why;
    } cases[] = {
        {windowBlock(10, 20, 500, 400), QRect(10, 20, 500, 400), "fits"},
        {windowBlock(-5, -5, 500, 400), QRect(0, 0, 500, 400), "moved onto the screen"},
        {windowBlock(700, 500, 500, 400), QRect(500, 300, 500, 400), "past the bottom right"},
        {windowBlock(950, -20, 600, 400), QRect(1000, 0, 600, 400), "onto the second screen"},
        {windowBlock(900, 10, 300, 200), QRect(1000, 10, 300, 200),
         "onto the screen holding most of it"},
        {windowBlock(990, 10, 1000, 650), QRect(1000, 0, 800, 600), "cut to a smaller screen"},
        {windowBlock(10, 20, 1001, 400), defaults, "wider than the default"},
        {windowBlock(1000, 20, 500, 400), defaults, "x at the maximised width"},
        {windowBlock(10, 20, 500, 400, 16), defaults, "not 20 bytes"},
        {windowBlock(-900, -900, 500, 400), defaults, "wholly off every screen"},
        {{}, defaults, "none stored"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mainWindowPlacement(c.block, defaults, maximised, screens), c.want) << c.why;

    FrameWorld world;
    DialogDataList data;
    // setGeometry places the area inside the title bar and borders, so the stored rectangle is
    // larger than 400 x 300 by the margins.
    world.frame.setGeometry(30, 40, 400, 300);
    world.frame.storeWindowRect(data);
    // The frame's rectangle is stored, title bar and borders included.
    const QRect client = world.frame.geometry();
    // Without a native window there are no margins to add, and the frame and its inside are the
    // same rectangle.
    const QMargins margins =
        world.frame.windowHandle() ? world.frame.windowHandle()->frameMargins() : QMargins();
    const std::span<const uint8_t> stored = data.findDialogData(kMainWindowDataId);
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.end()),
              windowBlock(client.x() - margins.left(), client.y() - margins.top(),
                          400 + margins.left() + margins.right(),
                          300 + margins.top() + margins.bottom()));

    // Restored, the frame comes back at the stored rectangle.
    world.frame.restoreWindowRect(data);
    // The outer rectangle must come back as it was. If it were taken for the inside, the window
    // would grow and shift by its margins with each save and restore.
    EXPECT_EQ(
        world.frame.frameGeometry(),
        QRect(client.x() - margins.left(), client.y() - margins.top(),
              400 + margins.left() + margins.right(), 300 + margins.top() + margins.bottom()));
}

}  // namespace

namespace {

// The lists are compared in order, as Qt treats the first shortcut of an action as the primary
// one. The plus of 33213 is the one on the keypad, so its key carries the keypad modifier. 33105
// must have no shortcut.
TEST(MainFrameMenus, AcceleratorsIncludingAlternatives) {
    FrameWorld world;
    world.open();
    QApplication::processEvents();
    struct Case {
        uint32_t id;
        QList<QKeySequence> want;
    } cases[] = {
        {57643, {QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}},
        {57634, {QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}},
        {33401, {QKeySequence("Ctrl+G")}},
        {33213,
         {QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))}},
        {33105, {}},
    };
    for (const Case& c : cases) {
        QAction* action = world.frame.findMenuAction(c.id);
        // An unknown id ends the test here, before the null action is used.
        ASSERT_NE(action, nullptr) << c.id;
        EXPECT_EQ(action->shortcuts(), c.want) << c.id;
    }
}

}  // namespace
