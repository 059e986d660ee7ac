// Command prompts on the status bar: a highlighted menu item's prompt shows in pane 0, which
// takes the whole bar while the menu is open; leaving the menu clears it and the readout panes
// come back.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "tests/ui/frame/frame_test_world.h"
#include "ui/frame/frame_status_bar.h"

namespace {

using frame_test::FrameWorld;

QAction* frameAction(CZudMainFrame& frame, uint32_t id, QMenu** owner) {
    for (QMenu* menu : frame.menusOf(kMenuNoDocument))
        for (QAction* action : menu->actions())
            if (CMDIFrameWnd::commandOf(*action) == id) {
                *owner = menu;
                return action;
            }
    return nullptr;
}

TEST(MainFramePrompts, HighlightedItemShowsItsPromptInPaneZero) {
    FrameWorld world;
    const struct {
        uint32_t id;
        const char* prompt;
        const char* tip;
    } cases[] = {
        {33601, "ツールボックスの設定内容をカスタムメニューとカスタムツールに追加します。",
         "お気に入りに追加"},
        {33216, "", ""},  // an item without a prompt leaves pane 0 empty
    };
    world.frame.statusBar().showMessage(QStringLiteral("stale"));
    for (const auto& c : cases) {
        QMenu* menu = nullptr;
        QAction* action = frameAction(world.frame, c.id, &menu);
        ASSERT_TRUE(action && menu) << c.id;
        menu->popup(world.frame.mapToGlobal(QPoint(20, 20)));
        QApplication::processEvents();
        EXPECT_TRUE(world.frame.statusBar().paneZeroStretched());
        menu->setActiveAction(action);
        QApplication::processEvents();
        EXPECT_EQ(world.frame.statusBar().currentMessage(), QString::fromUtf8(c.prompt));
        if (*c.tip) {
            EXPECT_EQ(action->toolTip(), QString::fromUtf8(c.tip));
        }
        EXPECT_FALSE(world.frame.statusBar().pane(1).isVisible()) << "the prompt has the bar";
        menu->hide();
        QApplication::processEvents();
        EXPECT_TRUE(world.frame.statusBar().currentMessage().isEmpty());
        EXPECT_FALSE(world.frame.statusBar().paneZeroStretched());
        EXPECT_TRUE(world.frame.statusBar().pane(1).isVisible());
    }
}

}  // namespace
