/*
 * Checks that a tab control shows the page of its current tab and hides the others, whether the
 * change comes from a click, from selectPage or from adding pages. Pages become children of the
 * control's own parent and are placed below the tabs, so a control without a parent refuses them.
 * addPage answers with the new tab's index or -1, insertPage with whether it took the page, and
 * the page list holds a page once even if two tabs lead to it.
 */
#include "ui/controls/dlg_tab_ctrl.h"

#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <array>

namespace {

// A hosting dialog with a tab control at (10, 20), 300 x 200, and three page dialogs built
// without a parent, as a dialog's members would be.
struct TabHost {
    TabHost() {
        host.resize(400, 300);
        tabs.setGeometry(10, 20, 300, 200);
        for (int i = 0; i < 3; ++i) pages[i].setWindowTitle(QStringLiteral("page %1").arg(i));
    }
    // isHidden reports the page's own state, so it works while the host has not been shown;
    // isVisible would be false for all pages then.
    bool shown(int i) const { return !pages[i].isHidden(); }
    // The order matters: members are destroyed in reverse, so the tab control and the pages go
    // before the host. A host destroyed first would delete the adopted pages, which are array
    // members and not heap objects.
    QWidget host;
    std::array<QWidget, 3> pages;
    FDlgTabCtrl tabs{&host};
};

TEST(DlgTabCtrl, AddedPagesSitBelowTheirTabAndOnlyTheFirstShows) {
    TabHost h;
    const char* titles[] = {"一般", "表示", "ﾒﾓﾘ"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h.tabs.addPage(QString::fromUtf8(titles[i]), 1975 + i, &h.pages[i]), i);
    EXPECT_EQ(h.tabs.pages(), (std::vector<QWidget*>{&h.pages[0], &h.pages[1], &h.pages[2]}));
    EXPECT_EQ(h.tabs.tabBar().tabText(1), QString::fromUtf8("表示"));
    EXPECT_TRUE(h.shown(0));
    EXPECT_FALSE(h.shown(1));
    EXPECT_FALSE(h.shown(2));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(h.pages[i].parentWidget(), &h.host) << "a sibling of the tab control";
        EXPECT_FALSE(h.pages[i].isWindow());
        EXPECT_EQ(h.tabs.pageOfTab(i), &h.pages[i]);
        const QRect item = h.tabs.itemRect(i);
        ASSERT_GT(item.height(), 0);
        // One past the last line of the tab, unlike QRect::bottom(), which is one less.
        const int itemBottom = item.y() + item.height();
        // The page is in the host's coordinates, with a margin of 2 on each side. With itemBottom
        // at 22 it would be at (12, 44), 296 wide and 200 - 22 - 4 = 174 high.
        EXPECT_EQ(h.pages[i].geometry(),
                  QRect(10 + 2, 20 + itemBottom + 2, 300 - 4, 200 - itemBottom - 4))
            << i;
    }
    // Each page went directly after the tab control: the last added comes first.
    const QObjectList& order = h.host.children();
    const qsizetype at = order.indexOf(&h.tabs);
    ASSERT_GE(at, 0);
    // Keeps the three lookups below inside the list.
    ASSERT_LT(at + 3, order.size());
    EXPECT_EQ(order[at + 1], &h.pages[2]);
    EXPECT_EQ(order[at + 2], &h.pages[1]);
    EXPECT_EQ(order[at + 3], &h.pages[0]);
}

TEST(DlgTabCtrl, ClickingATabShowsItsPageAndHidesTheOthers) {
    TabHost h;
    for (int i = 0; i < 3; ++i) h.tabs.addPage(h.pages[i].windowTitle(), 0, &h.pages[i]);
    // The host has to be shown for the isVisible check below, which also depends on the parents.
    h.host.show();
    QTabBar& bar = h.tabs.tabBar();
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.tabRect(2).center());
    EXPECT_EQ(h.tabs.currentIndex(), 2);
    EXPECT_FALSE(h.shown(0));
    EXPECT_FALSE(h.shown(1));
    EXPECT_TRUE(h.shown(2));
    EXPECT_TRUE(h.pages[2].isVisible());

    // F1 would ask for help; no help file ships, so nothing changes and the key stops here.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(&h.tabs, &f1);
    // A key that a plain widget does not handle is left ignored and passed on to its parent; the
    // accepted flag shows that it went no further.
    EXPECT_TRUE(f1.isAccepted());
    EXPECT_EQ(h.tabs.currentIndex(), 2);
    EXPECT_TRUE(h.shown(2));
}

TEST(DlgTabCtrl, SelectPageAnswersAndSwapsThePages) {
    TabHost h;
    EXPECT_FALSE(h.tabs.selectPage(0)) << "no tab yet";
    for (int i = 0; i < 3; ++i) h.tabs.addPage(h.pages[i].windowTitle(), 0, &h.pages[i]);
    struct Case {
        int index;
        bool answer;
        int current;
        std::array<bool, 3> shown;
    };
    const Case cases[] = {
        {0, true, 0, {true, false, false}},   // already current
        {1, true, 1, {false, true, false}},   // swaps the pages
        {3, false, 1, {false, true, false}},  // past the tabs: refused
        {-2, false, 1, {false, true, false}}, {2, true, 2, {false, false, true}},
    };
    // The cases run in order on one control, so a refused index must leave the page of the case
    // before: 3 and -2 both stay on page 1.
    for (const Case& c : cases) {
        EXPECT_EQ(h.tabs.selectPage(c.index), c.answer) << c.index;
        EXPECT_EQ(h.tabs.currentIndex(), c.current) << c.index;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(h.shown(i), c.shown[i]) << c.index << " page " << i;
    }
}

TEST(DlgTabCtrl, InsertPageTakesThePageTitleAndItsPlace) {
    TabHost h;
    EXPECT_TRUE(h.tabs.insertPage(0, 0, &h.pages[1]));
    EXPECT_TRUE(h.shown(1)) << "the only tab shows its page";
    // Inserting at 0 again pushes page 1 to tab 1. Only two tabs exist when page 2 asks for place
    // 7, so it becomes tab 2 and the order is 0, 1, 2.
    EXPECT_TRUE(h.tabs.insertPage(0, 0, &h.pages[0]));
    EXPECT_TRUE(h.tabs.insertPage(7, 0, &h.pages[2])) << "past the end appends";
    EXPECT_FALSE(h.shown(0));
    EXPECT_FALSE(h.shown(2));
    EXPECT_EQ(h.tabs.pages(), (std::vector<QWidget*>{&h.pages[0], &h.pages[1], &h.pages[2]}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(h.tabs.tabBar().tabText(i), QStringLiteral("page %1").arg(i));
        EXPECT_EQ(h.tabs.indexOfPage(&h.pages[i]), i);
    }
    EXPECT_EQ(h.tabs.currentIndex(), 1) << "the current tab moved along with its page";

    EXPECT_FALSE(h.tabs.insertPage(1, 0, &h.pages[2])) << "a page is held once";
    EXPECT_FALSE(h.tabs.insertPage(-1, 0, nullptr));
    QWidget extra;
    // The call before had a null page as well as a negative place; with a valid page this one
    // shows that -1 alone is refused and does not mean append.
    EXPECT_FALSE(h.tabs.insertPage(-1, 0, &extra));
    EXPECT_EQ(h.tabs.indexOfPage(&extra), -1);
    // None of the refused calls left a tab behind.
    EXPECT_EQ(h.tabs.tabBar().count(), 3);
}

TEST(DlgTabCtrl, AddingNeedsAHostAndAPage) {
    FDlgTabCtrl orphan;
    QWidget page;
    EXPECT_EQ(orphan.addPage(QStringLiteral("x"), 0, &page), -1);
    EXPECT_FALSE(orphan.insertPage(0, 0, &page));
    EXPECT_TRUE(orphan.pages().empty());
    TabHost h;
    EXPECT_EQ(h.tabs.addPage(QStringLiteral("x"), 0, nullptr), -1);
    EXPECT_EQ(h.tabs.tabBar().count(), 0);
    // Adding a held page again adds a tab but keeps one entry in the pages.
    EXPECT_EQ(h.tabs.addPage(QStringLiteral("a"), 0, &h.pages[0]), 0);
    // Unlike insertPage, which refuses a page it already holds.
    EXPECT_EQ(h.tabs.addPage(QStringLiteral("b"), 0, &h.pages[0]), 1);
    EXPECT_EQ(h.tabs.pages().size(), 1u);
}

}  // namespace
