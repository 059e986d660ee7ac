// The book box with pages standing in for the books: the tab strip and its tips, which pages hear
// of a document, a tool and the idle refresh, switching tabs, the layout below the strip, and the
// books bar that keeps the box inset by its margin.
#include "ui/panel/boxes/cp_book_box.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <string>
#include <vector>

#include "engine/pinsel/engine.h"
#include "platform/controls/control_id.h"
#include "tools/params/panel/command_panel.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/book/ele_dlg_bar.h"
#include "ui/panel/book/ele_tab_ctrl.h"

namespace book_box_test {

struct FakeEngine : JQ::CommandPanelEngine {
    JQ::Pinsel::Engine context;
    JQ::Pinsel::Engine* engine() override { return &context; }
    void setFillSources(JQ::FBitmap*, JQ::FBitmap*) override {}
    void setEraseCompositor(JQ::Pinsel::ComposeErase*) override {}
};

// Every tab gets a page that writes what the box asks of it into one log: "3 made", "5 doc",
// "0 tool 2741", "6 idle 5", "1 shown".
class BookBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int tab = 0; tab < kBookBoxPageCount; ++tab) {
            // The maker and the page's hooks capture the fixture, so they must not be called after
            // it is gone.
            setBookBoxPageMaker(tab, [this, tab](QWidget* parent) {
                log.push_back(std::to_string(tab) + " made");
                BookBoxPage page;
                page.widget = new QWidget(parent);
                auto note = [this, tab](const std::string& what) {
                    log.push_back(std::to_string(tab) + " " + what);
                };
                page.hooks.setDocument = [note](ZudDocImageState*) { note("doc"); };
                page.hooks.toolChanged = [note](int32_t id) { note("tool " + std::to_string(id)); };
                page.hooks.beforeShow = [note] { note("shown"); };
                // The recorder book has no refresh of its own.
                if (tab != kRecorderBookTab)
                    page.hooks.refreshIdle = [note, tab](int32_t budget) {
                        note("idle " + std::to_string(budget));
                        // The result names the page: 10 for tab 0, 15 for tab 5. It shows that the
                        // box passes the page's own answer back.
                        return int32_t(10 + tab);
                    };
                return page;
            });
        }
    }
    void TearDown() override {
        // The makers are registered outside the fixture and would outlive it, so they are removed
        // before the object they captured goes.
        for (int tab = 0; tab < kBookBoxPageCount; ++tab) setBookBoxPageMaker(tab, nullptr);
    }
    // Returns the entries so far and leaves the log empty.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    FakeEngine engine;
    JQ::CommandPanelBoxes boxes;
    JQ::CommandPanelPreferences preferences;
    // Declared last because it is constructed from the three members before it.
    JQ::CCommandPanel model{engine, boxes, preferences};
};

TEST(BookBoxTabTips, EachTabNamesItsBookAndAnyOtherIndexTheLayerBook) {
    const struct {
        int tab;
        const char* tip;
    } rows[] = {
        {0, "ﾚｲﾔﾌﾞｯｸ"},    {1, "ﾁｬﾈﾙ･表示ﾏｽｸﾌﾞｯｸ"}, {2, "ﾊﾟｽﾌﾞｯｸ"},   {3, "選択範囲ﾌﾞｯｸ"},
        {4, "ｽｸﾗｯﾌﾟﾌﾞｯｸ"}, {5, "ｱﾝﾄﾞｩﾌﾞｯｸ"},        {6, "ﾚｺｰﾀﾞﾌﾞｯｸ"}, {7, "ｵｰﾌﾟﾝﾌｧｲﾙﾌﾞｯｸ"},
        {8, "ﾚｲﾔﾌﾞｯｸ"},    {1000, "ﾚｲﾔﾌﾞｯｸ"},       {-1, "ﾚｲﾔﾌﾞｯｸ"},
    };
    for (const auto& row : rows)
        EXPECT_STREQ(CEleTabCtrl::onNeedText(row.tab), row.tip) << "tab " << row.tab;
}

TEST_F(BookBoxTest, PagesAreMadeInBookOrderAndTheStripCarriesEightPictureTabs) {
    CpBookBox box(model);
    // The makers run in a different order from the tab indexes: 3, 5 and 6 come before 2, 4 and 7.
    EXPECT_EQ(take(), (std::vector<std::string>{"0 made", "1 made", "3 made", "5 made", "6 made",
                                                "2 made", "4 made", "7 made"}));
    CEleTabCtrl& tabs = box.tabs();
    EXPECT_EQ(platform::controlIdOf(tabs), 2017);
    EXPECT_EQ(platform::controlIdOf(box), 834);
    ASSERT_EQ(tabs.count(), 8);
    for (int tab = 0; tab < 8; ++tab) {
        EXPECT_TRUE(tabs.tabText(tab).isEmpty()) << "pictures only";
        EXPECT_FALSE(tabs.tabIcon(tab).isNull()) << tab;
        EXPECT_EQ(tabs.tabToolTip(tab), QString::fromUtf8(CEleTabCtrl::onNeedText(tab)));
        EXPECT_EQ(tabs.tabRect(tab).size(), QSize(30, 16));
    }
    EXPECT_EQ(box.currentTab(), 0);
    EXPECT_FALSE(box.page(0)->isHidden());
    for (int tab = 1; tab < 8; ++tab) EXPECT_TRUE(box.page(tab)->isHidden()) << tab;
}

TEST_F(BookBoxTest, TabWithoutAMakerGetsAnEmptyPageNamedByItsDialog) {
    // Removed before the box is built, since that is when pages are made.
    setBookBoxPageMaker(kScrapBookTab, nullptr);
    setBookBoxPageMaker(kFileBookTab, nullptr);
    CpBookBox box(model);
    EXPECT_EQ(platform::controlIdOf(*box.page(kScrapBookTab)), 851);
    EXPECT_EQ(platform::controlIdOf(*box.page(kFileBookTab)), 854);
    // An index outside 0 to 7 gives null, not the first page as the tips do.
    EXPECT_EQ(box.page(8), nullptr);
    EXPECT_EQ(box.page(-1), nullptr);
}

TEST_F(BookBoxTest, DocumentsToolsAndIdleReachOnlyThePagesThatTakeThem) {
    CpBookBox box(model);
    take();
    // A null document is still announced to the pages that take one.
    box.setDocument(nullptr);
    std::vector<std::string> told = take();
    // Sorted because the test fixes who is told, not in which order.
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told,
              (std::vector<std::string>{"0 doc", "2 doc", "3 doc", "4 doc", "5 doc", "7 doc"}))
        << "the channel and recorder books are not told";

    box.bookToolChanged(2741);
    EXPECT_EQ(take(), (std::vector<std::string>{"0 tool 2741", "2 tool 2741"}));

    EXPECT_EQ(box.forwardToCurrentPage(5), 10);
    EXPECT_EQ(take(), (std::vector<std::string>{"0 idle 5"})) << "only the current page";
    box.selectTab(kUndoBookTab);
    // Drops the "shown" entry that selecting the tab has logged.
    take();
    EXPECT_EQ(box.forwardToCurrentPage(5), 15);
    EXPECT_EQ(take(), (std::vector<std::string>{"5 idle 5"}));
    box.selectTab(kRecorderBookTab);
    take();
    EXPECT_EQ(box.forwardToCurrentPage(5), 0) << "the recorder book refreshes nothing";
    EXPECT_TRUE(take().empty());
}

TEST_F(BookBoxTest, SwitchingTabsPreparesThePageThenShowsOnlyIt) {
    CpBookBox box(model);
    take();
    for (int tab : {kUndoBookTab, kLayerBookTab, kFileBookTab}) {
        box.selectTab(tab);
        EXPECT_EQ(take(), (std::vector<std::string>{std::to_string(tab) + " shown"}));
        for (int other = 0; other < 8; ++other)
            EXPECT_EQ(box.page(other)->isHidden(), other != tab) << tab << " " << other;
    }
}

TEST_F(BookBoxTest, StripSpansTheBoxAndPagesFillWhatLiesBelowIt) {
    CpBookBox box(model);
    box.resize(240, 300);
    box.show();  // a hidden window hears of its size only when shown
    // The strip starts 2 pixels left of the box and is 240 + 4 wide, so it overhangs both sides by
    // 2.
    EXPECT_EQ(box.tabs().geometry(), QRect(-2, 0, 244, 21));
    // The pages get 300 - 21 = 279 pixels of height, and hidden pages are laid out as well as the
    // current one.
    for (int tab = 0; tab < 8; ++tab) EXPECT_EQ(box.page(tab)->geometry(), QRect(0, 21, 240, 279));
    box.resize(240, 10);
    // 10 - 21 would be negative; the height stops at 0.
    EXPECT_EQ(box.page(0)->geometry(), QRect(0, 21, 240, 0)) << "shorter than the strip";
}

TEST(BooksBar, ChildFillsTheClientAreaLessFourPixelsOnceItIsSet) {
    QMainWindow frame;
    auto* bar = new CEleDlgBar(&frame);
    frame.addDockWidget(Qt::LeftDockWidgetArea, bar);
    frame.resize(600, 400);
    frame.show();
    EXPECT_EQ(platform::controlIdOf(*bar), 33217);
    EXPECT_EQ(bar->windowTitle(), QString::fromUtf8("ﾌﾞｯｸﾂｰﾙ"));

    // Before the child is set a resize leaves the bar's other children alone.
    auto* stray = new QWidget(bar);
    stray->setGeometry(1, 2, 3, 4);
    bar->resize(260, 300);
    EXPECT_EQ(stray->geometry(), QRect(1, 2, 3, 4));

    auto* box = new QWidget(bar);
    box->resize(240, 10);
    bar->setChild(box);
    // 240 for the box plus 4 on either side.
    EXPECT_EQ(bar->widget()->sizeHint().width(), 248) << "room for the box and its margin";
    // Computed anew at each call, so it follows the bar's current size.
    const auto inset = [bar] { return bar->clientRect().adjusted(4, 4, -4, -4); };
    EXPECT_EQ(box->geometry(), inset());
    for (QSize size : {QSize(300, 500), QSize(250, 200)}) {
        // Floating frees the bar from the main window's dock layout, which would otherwise decide
        // its size.
        bar->setFloating(true);
        bar->resize(size);
        EXPECT_EQ(box->geometry(), inset()) << size.width() << "x" << size.height();
        EXPECT_GT(box->width(), 0);
    }

    // Whoever moves the box in sizes it; the margin holds once the box shows.
    box->hide();
    // This geometry ignores the margin on purpose; showing the box is what must restore the inset,
    // without any resize of the bar.
    box->setGeometry(0, 0, 240, bar->height());
    box->show();
    EXPECT_EQ(box->geometry(), inset());

    // Back in the panel the box is not the bar's to move.
    QWidget panel;
    // The bar still holds the box as its child from setChild, so the resize below shows that it
    // checks the parent before moving it.
    box->setParent(&panel);
    box->setGeometry(0, 7, 240, 50);
    bar->resize(280, 320);
    EXPECT_EQ(box->geometry(), QRect(0, 7, 240, 50));
    // Detached and deleted by hand, so the panel on the stack has no child left to destroy.
    box->setParent(nullptr);
    delete box;
}

}  // namespace book_box_test
