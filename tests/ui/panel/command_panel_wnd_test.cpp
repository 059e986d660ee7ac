/*
 * Checks the command panel from its plain functions up to the live window: reading and writing the
 * state block, stacking and sliding the boxes, then creating, reordering, docking and closing the
 * panel. The window tests share one rig with a fake engine, a settings store, a fixed desktop and
 * a pointer position the test sets. A stored block must be in the store before the window is
 * constructed, and the boxes are created after that. Destroying the window writes state and
 * presets back, so the saving tests end its life first and then look at the store or the disk.
 */
#include "ui/panel/window/command_panel_wnd.h"

#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>
#include <QDockWidget>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/env/dialog_data.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"
#include "platform/controls/control_clock.h"
#include "support/file_size_limit.h"
#include "tool_box_rig.h"
#include "tools/params/presets/pen_presets.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"

namespace {

using tool_box_test::FakeEngine;

// The stored form written field by field, as the file holds it.
std::vector<uint8_t> stateBlock(int32_t tool, int32_t x, int32_t y, int32_t height, uint8_t docked,
                                uint8_t left) {
    std::vector<uint8_t> b;
    // Each number goes in low byte first, whatever the machine's own byte order: 2613 is 0x0A35
    // and becomes 35 0A 00 00. The shift works on the unsigned value, so a negative position gives
    // its two's complement bytes.
    for (int32_t v : {tool, x, y, height})
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    b.push_back(docked);
    b.push_back(left);
    // Two zero bytes after the flags at offsets 16 and 17 bring the block to 20 bytes, the one
    // size the reader accepts.
    b.push_back(0);
    b.push_back(0);
    return b;
}

// The real screen's work area, which differs from the fixed 1000 x 800 desktop the rig hands to
// the window. Default and restored positions are measured against this one, docking against the
// other.
QRect availableArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

struct PanelWindowRig {
    // With create false no window exists yet, so a test can first put a block into the store and
    // then call make().
    explicit PanelWindowRig(bool create = true) {
        // As the program at start-up: the brush records are saved through storage's writers.
        JQ::installTreeServices();
        JQ::installStorageServices();
        JQ::installArchiveServices();
        if (create) make();
    }
    // The constructor already reads the stored state: state() is valid after this call, before any
    // box exists. The desktop and pointer sources are replaced straight afterwards, so docking
    // does not depend on the real screen or mouse.
    void make() {
        wnd = std::make_unique<CCommandPanelWnd>(engine, preferences, &store);
        wnd->setDesktopSource([] { return QRect(0, 0, 1000, 800); });
        wnd->setCursorSource([this] { return cursor; });
    }
    // Makes the boxes with the owner as the panel's parent. The callback keeps the last answer on
    // whether the bar holds the book box, and it captures the rig, which therefore has to stay
    // where it is.
    bool create() {
        wnd->setBooksBar(&bar, [this](bool used) { barUsed = used; });
        return wnd->createBoxes(&owner);
    }
    FakeEngine engine;
    JQ::CommandPanelPreferences preferences;
    DialogDataList store;
    QWidget owner;
    QDockWidget bar;
    bool barUsed = false;
    // Far outside the 1000 x 800 desktop, so the pointer counts as away from the panel until a
    // test moves it.
    QPoint cursor{5000, 5000};
    // Declared last and so destroyed first: the panel writes to the store as it closes, and it
    // must leave its parent widget before that parent deletes its children.
    std::unique_ptr<CCommandPanelWnd> wnd;
};

}  // namespace

TEST(CommandPanelState, DefaultsPutThePanelAtTheRightEdgeBelowTheMenu) {
    // The second argument, 40, is the top edge left free for the menu. On this screen x is 1038
    // and the height 958, or 936 once a status bar of 22 is taken off.
    const CommandPanelState s = defaultPanelState(QRect(0, 0, 1280, 1000), 40);
    EXPECT_EQ(s.toolId, 2600);
    EXPECT_EQ(s.x, 1280 - 4 - 238);
    EXPECT_EQ(s.y, 40);
    EXPECT_EQ(s.height, 1000 - 40 - 2);
    EXPECT_FALSE(s.docked);
    EXPECT_FALSE(s.left);
    // With the main window's status bar along the bottom, the panel ends above it.
    EXPECT_EQ(defaultPanelState(QRect(0, 0, 1280, 1000), 40, 22).height, 1000 - 40 - 2 - 22);
}

TEST(CommandPanelState, StoredBlocksAreTakenOnlyWhenWholeAndSane) {
    const CommandPanelState defaults = defaultPanelState(QRect(0, 0, 1280, 1000), 40);
    // Stands in for the tool lookup: an id it refuses is replaced by 2600 while the other fields
    // of the block are kept.
    const auto known = [](int32_t id) { return id == 2600 || id == 2613 || id == 2630; };
    struct Case {
        const char* why;
        std::vector<uint8_t> block;
        CommandPanelState want;
    };
    std::vector<uint8_t> shorter = stateBlock(2613, 10, 20, 700, 1, 1);
    shorter.pop_back();
    std::vector<uint8_t> longer = stateBlock(2613, 10, 20, 700, 1, 1);
    longer.push_back(0);
    // A wrong size throws the whole block away, but a bad value in a block of the right size costs
    // just that field. Heights from 568, where the book box starts, up to the screen's 1000 are
    // kept; 567 and 1001 both fall back to the default 958.
    const Case cases[] = {
        {"whole", stateBlock(2613, 10, 20, 700, 1, 1), {2613, 10, 20, 700, true, true}},
        {"19 bytes", shorter, defaults},
        {"21 bytes", longer, defaults},
        {"empty", {}, defaults},
        {"a sub-tool", stateBlock(2630, -5, 0, 568, 1, 0), {2630, -5, 0, 568, true, false}},
        {"an unknown tool", stateBlock(9999, 10, 20, 700, 0, 0), {2600, 10, 20, 700, false, false}},
        {"no tool", stateBlock(0, 10, 20, 700, 0, 0), {2600, 10, 20, 700, false, false}},
        {"shorter than the book slot",
         stateBlock(2613, 10, 20, 567, 0, 0),
         {2613, 10, 20, defaults.height, false, false}},
        {"taller than the screen",
         stateBlock(2613, 10, 20, 1001, 0, 0),
         {2613, 10, 20, defaults.height, false, false}},
        {"as tall as the screen",
         stateBlock(2613, 10, 20, 1000, 0, 0),
         {2613, 10, 20, 1000, false, false}},
    };
    for (const Case& c : cases) {
        const CommandPanelState s = readPanelState(c.block, defaults, 1000, known);
        EXPECT_EQ(s.toolId, c.want.toolId) << c.why;
        EXPECT_EQ(s.x, c.want.x) << c.why;
        EXPECT_EQ(s.y, c.want.y) << c.why;
        EXPECT_EQ(s.height, c.want.height) << c.why;
        EXPECT_EQ(s.docked, c.want.docked) << c.why;
        EXPECT_EQ(s.left, c.want.left) << c.why;
    }
    // The writer is given no tool lookup, so 2741 goes out as it is although the predicate above
    // would refuse it. Comparing whole vectors also pins the two zero bytes at the end.
    const auto written = writePanelState({2741, -3, 70, 800, true, false});
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()),
              stateBlock(2741, -3, 70, 800, 1, 0));
}

TEST(CommandPanelState, StoredPositionsComeBackOntoTheScreen) {
    // The limits are tested on both sides. At x -224 the 240-pixel panel still shows 16 pixels and
    // stays; at -225 it returns to 0. Past 982 it goes to the right limit 758, but a y past 782
    // goes to the top, not to the bottom edge.
    struct Case {
        QPoint stored;
        QPoint want;
    };
    // Maximised 1000 x 800 with a 1-pixel frame: right limit 1000 - 2 - 240 = 758.
    const Case cases[] = {
        {{100, 100}, {100, 100}}, {{-224, 5}, {-224, 5}}, {{-225, 5}, {0, 5}},
        {{982, 5}, {982, 5}},     {{983, 5}, {758, 5}},   {{10, -1}, {10, 0}},
        {{10, 782}, {10, 782}},   {{10, 783}, {10, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clampPanelPosition(c.stored, QSize(1000, 800)), c.want)
            << c.stored.x() << "," << c.stored.y();
}

TEST(CommandPanelLayout, BoxOrdersStackTheBoxesOrAreRefused) {
    // An order lists box indices from top to bottom: ids 830, 833, 832, 831 and 834 are indices 0
    // to 4. The ids in penFirst thus become 2, 0, 1, 3, and -1 in the fifth place means the book
    // box lies in the bar.
    const PanelBoxOrder current = kDefaultPanelBoxOrder;
    const std::vector<int32_t> penFirst = {832, 830, 833, 831, -1};
    const std::optional<PanelBoxOrder> order = mapPanelBoxOrder(penFirst, current);
    ASSERT_TRUE(order);
    EXPECT_EQ((*order)[4], -1);
    // tool 159 = 18 + 138 + 3; option 236 = 159 + 74 + 3; colour 351 = 236 + 112 + 3.
    EXPECT_EQ(stackedBoxTops(*order), (std::array<int32_t, 4>{159, 236, 18, 351}));
    // The tops are indexed by box, not by place in the stack. With heights 74, 112 and 138 and
    // gaps of 3, the default order gives 18, 95, 210 and 351.
    EXPECT_EQ(stackedBoxTops(kDefaultPanelBoxOrder), (std::array<int32_t, 4>{18, 95, 210, 351}));

    // In turn: too few entries, too many, a box named twice, -1 among the four stacked places, an
    // unknown id there, and the book box in a stacked place. The fifth entry is treated more
    // mildly, as the next check shows.
    const std::vector<std::vector<int32_t>> refused = {
        {830, 833, 832, 831},     {830, 833, 832, 831, 834, 834}, {830, 830, 832, 831, 834},
        {830, 833, 832, -1, 834}, {830, 777, 832, 831, 834},      {830, 833, 832, 834, 831},
    };
    for (const auto& ids : refused) EXPECT_FALSE(mapPanelBoxOrder(ids, current)) << ids.size();
    // An unknown fifth entry keeps the book box where it is.
    const std::vector<int32_t> unknownFifth = {833, 830, 832, 831, 0};
    // The current order has the book box in the bar, so the unknown fifth id 0 must give back -1
    // and not index 4, while the first four entries are still applied.
    const PanelBoxOrder inBar = {0, 1, 2, 3, -1};
    EXPECT_EQ(mapPanelBoxOrder(unknownFifth, inBar),
              std::optional<PanelBoxOrder>({1, 0, 2, 3, -1}));
}

TEST(CommandPanelLayout, SlideStepsMoveHalfAPixelPerMillisecondUntilThreeRemain) {
    struct Case {
        int32_t x;
        bool left;
        int64_t ms;
        PanelSlideStep want;
    };
    // Half the elapsed time is cut to whole pixels, so 3 ms move 1 pixel. A step that would
    // overshoot stops at the end: -230 less 10 would be -240 but is held at 3 - 240 = -237, and
    // 990 plus 10 is held at 1000 - 3 = 997. Landing exactly on the end, as from -236 with 2 ms,
    // also counts as done.
    const Case cases[] = {
        {0, true, 20, {-10, false}},    {0, true, 3, {-1, false}},
        {-230, true, 20, {-237, true}}, {-236, true, 2, {-237, true}},
        {760, false, 20, {770, false}}, {990, false, 20, {997, true}},
        {100, true, 0, {100, false}},
    };
    for (const Case& c : cases) {
        const PanelSlideStep s = panelSlideStep(c.x, 240, c.left, 1000, c.ms);
        EXPECT_EQ(s.x, c.want.x) << c.x << " " << c.ms;
        EXPECT_EQ(s.done, c.want.done) << c.x << " " << c.ms;
    }
}

TEST(CommandPanelLayout, CaptionStripsRampFromOneColourToTheOther) {
    // The ramp is spread over 237 steps, one less than the width, so the last column has exactly
    // the second colour.
    const QImage strip = captionStrip(238, QColor(0, 0, 128), QColor(16, 132, 208));
    ASSERT_EQ(strip.size(), QSize(238, 16));
    EXPECT_EQ(strip.pixelColor(0, 0), QColor(0, 0, 128));
    EXPECT_EQ(strip.pixelColor(237, 15), QColor(16, 132, 208));
    // Halfway 118.5 / 237 of the way: 8, 66, 168.
    EXPECT_EQ(strip.pixelColor(118, 8), QColor(8, 66, 168));
    // Blue rises from 128 to 208 here, so a column darker than the one before it would mean a
    // break in the ramp.
    int lastBlue = 0;
    for (int x = 0; x < strip.width(); ++x) {
        EXPECT_GE(strip.pixelColor(x, 0).blue(), lastBlue) << x;
        lastBlue = strip.pixelColor(x, 0).blue();
    }
}

TEST(CommandPanelWnd, CreatesItsBoxesAndCaptionButtonsAtTheirPlaces) {
    PanelWindowRig r;
    ASSERT_TRUE(r.create());
    CCommandPanelWnd& w = *r.wnd;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("CmdPanel"));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    // Qt::Tool is made of several type bits that popups and dialogs share, so the type is masked
    // out and compared whole; a plain flag test would accept other window types.
    EXPECT_EQ(w.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(w.parentWidget(), &r.owner);
    EXPECT_EQ(w.width(), 240);
    const struct {
        int id;
        QRect rect;
    } boxes[] = {{830, {0, 18, 240, 74}},
                 {833, {0, 95, 240, 112}},
                 {832, {0, 210, 240, 138}},
                 {831, {0, 351, 240, 214}}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w.box(i)->objectName(), QString::number(boxes[i].id));
        EXPECT_EQ(w.box(i)->geometry(), boxes[i].rect) << boxes[i].id;
    }
    EXPECT_EQ(w.box(4)->objectName(), QStringLiteral("834"));
    // The book box takes what is left below the four fixed boxes, from 351 + 214 + 3 = 568 to the
    // window's bottom, so its height is worked out from the window.
    EXPECT_EQ(w.box(4)->geometry(), QRect(0, 568, 240, w.height() - 568));
    const struct {
        int id;
        QRect rect;
    } buttons[] = {{1807, {176, 2, 13, 13}},
                   {1808, {190, 2, 13, 13}},
                   {1809, {204, 2, 13, 13}},
                   {1810, {222, 2, 13, 13}}};
    for (const auto& b : buttons) {
        QPushButton* button = w.captionButton(b.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->objectName(), QString::number(b.id));
        EXPECT_EQ(button->geometry(), b.rect) << b.id;
        EXPECT_EQ(button->iconSize(), QSize(10, 10));
        EXPECT_FALSE(button->icon().isNull()) << b.id;
    }
}

TEST(CommandPanelWnd, BoxOrderWithBooksInTheBarStacksFourAndMovesTheBookBox) {
    PanelWindowRig r;
    ASSERT_TRUE(r.create());
    CCommandPanelWnd& w = *r.wnd;
    // The book box moves whole: its current tab and its pages go with it.
    auto* books = dynamic_cast<CpBookBox*>(w.box(4));
    ASSERT_NE(books, nullptr);
    // Another tab than the usual one is chosen, and its page remembered, so that a box rebuilt
    // during the moves would be noticed.
    books->selectTab(kUndoBookTab);
    QWidget* undoPage = books->page(kUndoBookTab);
    const std::vector<int32_t> penFirst = {832, 830, 833, 831, -1};
    ASSERT_TRUE(w.applyBoxOrder(penFirst));
    EXPECT_EQ(w.box(2)->y(), 18);
    EXPECT_EQ(w.box(0)->y(), 159);
    EXPECT_EQ(w.box(1)->y(), 236);
    EXPECT_EQ(w.box(3)->y(), 351);
    EXPECT_EQ(w.box(4)->parentWidget(), &r.bar);
    EXPECT_TRUE(r.barUsed);
    // With the books gone the panel shrinks to the four stacked boxes and ends at 568, where the
    // book box used to start.
    EXPECT_EQ(w.height(), 568);

    const std::vector<int32_t> duplicate = {830, 830, 833, 831, 834};
    EXPECT_FALSE(w.applyBoxOrder(duplicate));
    EXPECT_EQ(w.box(0)->y(), 159) << "a refused order changes nothing";
    EXPECT_EQ(w.box(4)->parentWidget(), &r.bar);

    const std::vector<int32_t> back = {830, 833, 832, 831, 834};
    ASSERT_TRUE(w.applyBoxOrder(back));
    EXPECT_EQ(w.box(4)->parentWidget(), &w);
    EXPECT_EQ(w.box(4), books);
    EXPECT_EQ(books->currentTab(), kUndoBookTab);
    EXPECT_EQ(books->page(kUndoBookTab), undoPage);
    // isHidden looks at the page's own flag; isVisible would also be false whenever the panel
    // itself is not on the screen.
    EXPECT_FALSE(undoPage->isHidden());
    EXPECT_FALSE(r.barUsed);
    EXPECT_EQ(w.box(0)->y(), 18);
}

TEST(CommandPanelWnd, StoredStateOfTheWrongSizeIsIgnored) {
    for (size_t size : {19u, 21u}) {
        PanelWindowRig r(false);
        std::vector<uint8_t> block = stateBlock(2613, 10, 20, 700, 1, 1);
        // Cuts the 20-byte block by one or adds a zero byte. Its tool 2613 and its docked flag
        // differ from the defaults, so a block read in spite of its size would show.
        block.resize(size);
        r.store.setDialogData(kPanelStateId, block);
        r.make();
        EXPECT_EQ(r.wnd->state().toolId, 2600) << size;
        EXPECT_FALSE(r.wnd->state().docked) << size;
        // QRect::right() is the last pixel inside, hence the + 1; 242 is the default's 4 + 238.
        EXPECT_EQ(r.wnd->state().x, availableArea().right() + 1 - 242) << size;
    }
}

TEST(CommandPanelWnd, RestoredPanelLiesWhollyOnTheWorkArea) {
    const QRect area = availableArea();
    const struct {
        QPoint stored;
        const char* why;
    } cases[] = {
        {{area.right() - 100, 20}, "past the right edge"},
        {{10, area.height() - 100}, "past the bottom"},
        {{-200, 20}, "past the left edge"},
    };
    for (const auto& c : cases) {
        PanelWindowRig r(false);
        r.store.setDialogData(kPanelStateId,
                              stateBlock(2600, c.stored.x(), c.stored.y(), 300, 0, 0));
        r.make();
        ASSERT_TRUE(r.create()) << c.why;
        EXPECT_TRUE(area.contains(r.wnd->frameGeometry()))
            << c.why << ": " << r.wnd->x() << "," << r.wnd->y() << " " << r.wnd->width() << "x"
            << r.wnd->height();
        // The state has to follow the correction, or closing the panel would store the old
        // position again.
        EXPECT_EQ(r.wnd->state().x, r.wnd->x()) << c.why;
        EXPECT_EQ(r.wnd->state().y, r.wnd->y()) << c.why;
    }
}

TEST(CommandPanelWnd, DockedPanelSlidesAwayOnlyAfterThePointerLeaves) {
    platform::ManualControlClock clock(1000);
    PanelWindowRig r;
    ASSERT_TRUE(r.create());
    CCommandPanelWnd& w = *r.wnd;
    // The pointer is put inside before docking, so the panel has no reason to slide off yet.
    r.cursor = QPoint(w.x() + 10, w.y() + 10);
    w.setDocked(true, true);
    EXPECT_EQ(w.x(), 0);
    EXPECT_TRUE(w.isDocked());
    EXPECT_TRUE(w.dockTimerRunning());
    r.cursor = QPoint(5, w.y() + 10);
    clock.advance(5000);
    EXPECT_EQ(w.x(), 0) << "never while the pointer is inside";
    EXPECT_FALSE(w.isSliding());
    r.cursor = QPoint(600, 5);
    clock.advance(1000);
    EXPECT_TRUE(w.isSliding()) << "the slide starts at the next tick of timer 5";
    EXPECT_FALSE(w.dockTimerRunning());
    clock.advance(CCommandPanelWnd::kSlideStepMs);
    EXPECT_EQ(w.x(), -CCommandPanelWnd::kSlideStepMs / 2) << "half a pixel per millisecond";
    // This asks for the right edge, which would put x at 760; the check that x is still at most 0
    // shows that the request had no effect.
    w.setDocked(true, false);
    EXPECT_TRUE(w.isSliding()) << "dock requests are ignored while it slides";
    EXPECT_LE(w.x(), 0);
    clock.advance(1000);
    EXPECT_EQ(w.x() + w.width(), 3) << "three pixels remain visible";
    EXPECT_FALSE(w.isSliding());
    clock.advance(5000);
    EXPECT_EQ(w.x() + w.width(), 3);

    // Re-appearing needs the application active.
    w.setApplicationActive(false);
    // The event is sent by hand, so the application's active state alone decides whether the panel
    // comes back. When it does, it is fully in view at once, without a slide, and the dock timer
    // runs again.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&w, &enter);
    EXPECT_EQ(w.x() + w.width(), 3);
    w.setApplicationActive(true);
    QCoreApplication::sendEvent(&w, &enter);
    EXPECT_EQ(w.x(), 0);
    EXPECT_TRUE(w.dockTimerRunning());

    w.setDocked(false, true);
    EXPECT_FALSE(w.isDocked());
    EXPECT_FALSE(w.dockTimerRunning());
    EXPECT_EQ(w.x(), 0);
}

TEST(CommandPanelWnd, RightDockSlidesToTheDesktopsRightEdge) {
    platform::ManualControlClock clock(0);
    PanelWindowRig r;
    ASSERT_TRUE(r.create());
    CCommandPanelWnd& w = *r.wnd;
    QTest::mouseClick(w.captionButton(1809), Qt::LeftButton);
    EXPECT_EQ(w.x(), 1000 - 240);
    EXPECT_FALSE(w.state().left);
    // One second lets the dock timer tick; the 237 pixels of the slide then need about 474 ms, so
    // two more seconds are ample. The rig's pointer is outside from the start.
    clock.advance(1000 + 2000);
    EXPECT_EQ(w.x(), 997);
    QTest::mouseClick(w.captionButton(1808), Qt::LeftButton);
    EXPECT_FALSE(w.isDocked());
    EXPECT_EQ(w.x(), 760) << "undocked fully in view at the edge it was";
    QTest::mouseClick(w.captionButton(1810), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.isEnabled());
}

TEST(CommandPanelWnd, CaptionStripsAreBuiltOnceAtClientWidthLessTwo) {
    PanelWindowRig r;
    ASSERT_TRUE(r.create());
    EXPECT_FALSE(CCommandPanelWnd::gradientCaptionsEnabled());
    ASSERT_TRUE(r.wnd->buildCaptionStrips());
    const QImage active = r.wnd->captionStrip(true);
    EXPECT_EQ(active.size(), QSize(238, 16));
    EXPECT_EQ(r.wnd->captionStrip(false).size(), QSize(238, 16));
    // Equal cache keys mean the same image data, so the second call kept the strip instead of
    // painting an equal one.
    ASSERT_TRUE(r.wnd->buildCaptionStrips());
    EXPECT_EQ(r.wnd->captionStrip(true).cacheKey(), active.cacheKey());
}

TEST(CommandPanelWnd, ClosingStoresTheStateAndTheCurrentSubTool) {
    struct Case {
        int32_t select;
        int32_t stored;
    };
    const Case cases[] = {{2613, 2613}, {2630, 2630}, {2742, 2742}, {2763, 2763}};
    for (const Case& c : cases) {
        PanelWindowRig r;
        ASSERT_TRUE(r.create());
        r.wnd->model().selectTool(c.select);
        r.wnd->move(33, 44);
        // Destroying the window is the close that stores the block; the store belongs to the rig
        // and outlives it.
        r.wnd.reset();
        const std::span<const uint8_t> block = r.store.findDialogData(kPanelStateId);
        ASSERT_EQ(block.size(), 20u);
        const std::vector<uint8_t> got(block.begin(), block.end());
        // The height depends on the screen, so its two low bytes, at offsets 12 and 13, are taken
        // from the result itself. All other bytes, the height's upper two included, are still
        // compared.
        const std::vector<uint8_t> want =
            stateBlock(c.stored, 33, 44, got[12] | got[13] << 8, 0, 0);
        EXPECT_EQ(got, want) << c.select;
        EXPECT_FALSE(r.store.findDialogData(830).empty()) << "the tool box stores its block";
    }
}

TEST(CommandPanelWnd, SavedToolBecomesCurrentAndAnUnknownOneGivesTheBrush) {
    // 2613 is a known tool and must be selected; 4242 is not, and gives 2600.
    for (int32_t stored : {2613, 4242}) {
        PanelWindowRig r(false);
        r.store.setDialogData(kPanelStateId, stateBlock(stored, 10, 20, 700, 0, 0));
        r.make();
        ASSERT_TRUE(r.create());
        r.wnd->selectSavedTool();
        ASSERT_NE(r.wnd->model().currentRecord(), nullptr);
        EXPECT_EQ(r.wnd->model().currentRecord()->toolId, stored == 2613 ? 2613 : 2600);
    }
}

TEST(CommandPanelWnd, PresetsAreSavedWholeOrNotAtAll) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("panel_presets_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "PenBrush.dat";
    { std::ofstream(file) << "earlier presets"; }
    // A write that cannot complete (a full disk) leaves the earlier file as it was.
    {
        std::optional<FileSizeLimit> full;  // outlives the panel, which saves as it goes
        PanelWindowRig r;
        r.wnd->setPresetFolder(folder);
        ASSERT_TRUE(r.create());
        // Set only once the boxes exist, so the limit meets the save made on closing. The rig is
        // destroyed before the limit, which therefore still holds during that save.
        full.emplace(8);
    }
    std::ifstream kept(file);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "earlier presets");
    {
        PanelWindowRig r;
        r.wnd->setPresetFolder(folder);
        ASSERT_TRUE(r.create());
        // Changes the lists in memory; the file is written when the rig goes out of scope at the
        // end of this block.
        JQ::fillFactoryPenPresets(r.wnd->model().penPresets());
    }
    JQ::PenPresetLists read;
    ASSERT_TRUE(JQ::loadPenPresetsReplace(read, file));
    EXPECT_EQ(read.penSoft.count(), 6);
    // Nothing but the preset file may remain, so neither the failed save nor the good one left a
    // temporary file behind.
    EXPECT_EQ(folderNames(folder), std::vector<std::string>{"PenBrush.dat"});
    std::filesystem::remove_all(folder);
}
