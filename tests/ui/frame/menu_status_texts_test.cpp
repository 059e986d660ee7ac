// The program's menu prompts: with a picture open, every menu item whose command has a status
// text shows the part before the line break in pane 0 while it is highlighted (pane 0 then takes
// the whole bar), and a tool-bar button of the command shows the part after it as its tip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <set>

#include "filters/filter_makers.h"
#include "tests/ui/frame/program_with_pictures.h"
#include "tools/custom/custom_tool_chip_command.h"
#include "ui/colour/colour_windows.h"
#include "ui/custom_tools/custom_tool_shelf.h"
#include "ui/filter_dialogs/filter_dialog_makers.h"
#include "ui/frame/command_prompts.h"
#include "ui/frame/frame_menus.h"
#include "ui/frame/frame_status_bar.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/view/filter/view_filter_wiring.h"

namespace {

class MenuStatusTextsTest : public frame_test::ProgramWithPictures {
  protected:
    void SetUp() override {
        ProgramWithPictures::SetUp();
        // The Filter menu's commands as the program installs them, so that its items are enabled.
        registerFilterCommandMakers();
        registerFilterDialogMakers();
        installViewFilterSeams();
        installColourWindows();
        startOn({"a.png"});
        if (HasFatalFailure()) return;
        // One custom tool, so that organising them is offered.
        frame->customTools().tools().push_back(std::make_unique<CCustomToolChipCommand>());
    }

    // Every item of the resource's menus, with the popup that holds it.
    static void collect(QMenu& menu, std::vector<std::pair<QMenu*, QAction*>>& out) {
        for (QAction* action : menu.actions()) {
            if (QMenu* sub = action->menu())
                collect(*sub, out);
            else if (!action->isSeparator())
                out.emplace_back(&menu, action);
        }
    }

    // Highlights the item in its open popup; answers what the status bar shows meanwhile.
    QString promptWhileHighlighted(QMenu& menu, QAction& item, bool* paneZeroHasTheBar) {
        menu.popup(frame->mapToGlobal(QPoint(40, 40)));
        QApplication::processEvents();
        menu.setActiveAction(&item);
        QApplication::processEvents();
        const QString shown = frame->statusBar().currentMessage();
        *paneZeroHasTheBar =
            frame->statusBar().paneZeroStretched() && !frame->statusBar().pane(1).isVisible();
        menu.hide();
        QApplication::processEvents();
        return shown;
    }
};

TEST_F(MenuStatusTextsTest, EveryItemWithAStatusTextShowsItsPromptWhileHighlighted) {
    std::set<uint32_t> met;
    for (uint32_t resource : {kMenuNoDocument, kMenuDocument}) {
        std::vector<std::pair<QMenu*, QAction*>> items;
        for (QMenu* menu : frame->menusOf(resource)) collect(*menu, items);
        for (const auto& [menu, item] : items) {
            const uint32_t id = CMDIFrameWnd::commandOf(*item);
            const QString prompt = commandPromptOf(id);
            if (prompt.isEmpty()) continue;
            met.insert(id);
            EXPECT_TRUE(item->isEnabled()) << id;
            bool paneZeroHasTheBar = false;
            EXPECT_EQ(promptWhileHighlighted(*menu, *item, &paneZeroHasTheBar), prompt)
                << resource << " " << id << " " << item->text().toStdString();
            EXPECT_TRUE(paneZeroHasTheBar) << id;
            EXPECT_EQ(item->toolTip(), commandTipOf(id)) << id;
            // Closed, the readout panes come back and pane 0 is out of sight.
            EXPECT_FALSE(frame->statusBar().paneZeroStretched()) << id;
            EXPECT_TRUE(frame->statusBar().currentMessage().isEmpty()) << id;
        }
    }
    // Each text belongs to an item of the menus.
    for (const CommandStatusText& entry : commandStatusTexts())
        EXPECT_TRUE(met.count(entry.id)) << entry.id << " is in no menu";
}

TEST_F(MenuStatusTextsTest, AGreyedItemUnderThePointerShowsItsOwnPrompt) {
    // No custom tool: organising them is greyed.
    frame->customTools().tools().clear();
    QAction* add = frame->findMenuAction(33601);
    QAction* organise = frame->findMenuAction(33602);
    ASSERT_TRUE(add && organise);
    auto* menu = qobject_cast<QMenu*>(add->parent());
    ASSERT_NE(menu, nullptr);
    menu->popup(frame->mapToGlobal(QPoint(40, 40)));
    QApplication::processEvents();
    ASSERT_FALSE(organise->isEnabled());
    const auto pointAt = [&](const QAction* item) {
        QTest::mouseMove(menu, menu->actionGeometry(const_cast<QAction*>(item)).center());
        QApplication::processEvents();
        return frame->statusBar().currentMessage();
    };
    EXPECT_EQ(pointAt(add), commandPromptOf(33601));
    EXPECT_EQ(pointAt(organise), commandPromptOf(33602));
    EXPECT_EQ(pointAt(add), commandPromptOf(33601));
    menu->hide();
    QApplication::processEvents();

    // With a tool the separator before it shows: it has no prompt, and the one before goes.
    frame->customTools().tools().push_back(std::make_unique<CCustomToolChipCommand>());
    // (A menu takes a pointer that has not left where it was at opening as not moved.)
    QTest::mouseMove(frame, QPoint(5, 5));
    menu->popup(frame->mapToGlobal(QPoint(40, 40)));
    QApplication::processEvents();
    const QAction* separator = menu->actions().at(2);
    ASSERT_TRUE(separator->isSeparator());
    EXPECT_EQ(pointAt(add), commandPromptOf(33601));
    EXPECT_EQ(pointAt(separator), QString());
    menu->hide();
}

TEST_F(MenuStatusTextsTest, PromptsAndTipsAreTheProgramsOwnTexts) {
    // A few items with the texts they show, written out here.
    const struct {
        uint32_t id;
        const char* prompt;
        const char* tip;
    } cases[] = {
        {33460, "照明をあてたような効果を加えます。", "照明効果"},
        {35147, "滲んだような効果が得られます。", "滲み"},
        {33407, "画像上の色の混合比を変更してカラーバランスを調整します。",
         "ｶﾗｰﾊﾞﾗﾝｽ/明るさ･ｺﾝﾄﾗｽﾄ"},
        {35043, "カラーマッチングシステムICCプロファイルの設定を行います。", "ICCﾌﾟﾛﾌｧｲﾙ設定"},
        {33505,
         "指定した色域を含む部分を選択範囲にしたり、既存の選択範囲に加えたり引いたりします。",
         "色域指定選択"},
        {33602, "カスタムメニューとカスタムツールの整理と変更を行います。", "お気に入りの整理"},
        {35159, "放射の中心より遠くなるほど、ブロック状のモザイクになります。", "放射"},
        {35165, "放射状のグラデーションをかけます。", "放射ｸﾞﾗﾃﾞｰｼｮﾝ"},
    };
    for (const auto& c : cases) {
        QAction* item = frame->findMenuAction(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->statusTip(), QString::fromUtf8(c.prompt)) << c.id;
        EXPECT_EQ(item->toolTip(), QString::fromUtf8(c.tip)) << c.id;
    }
    // An item the texts do not name keeps pane 0 empty.
    QAction* plain = frame->findMenuAction(33216);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->statusTip().isEmpty());
}

TEST_F(MenuStatusTextsTest, AToolBarButtonShowsTheTipOfItsCommandsText) {
    // The buttons of the frame's tool bars: a command with a text shows its tip, the others
    // keep their own names.
    for (QToolBar* bar : frame->findChildren<QToolBar*>())
        for (QAction* action : bar->actions()) {
            const uint32_t id = CMDIFrameWnd::commandOf(*action);
            QWidget* button = bar->widgetForAction(action);
            if (id == 0 || !button) continue;
            const QString tip = commandTipOf(id);
            if (tip.isEmpty())
                EXPECT_FALSE(button->toolTip().isEmpty()) << id;
            else
                EXPECT_EQ(button->toolTip(), tip) << id;
        }
    // A button made from an item's action shows that item's tip.
    QAction* item = frame->findMenuAction(33460);
    ASSERT_NE(item, nullptr);
    QToolButton button;
    button.setDefaultAction(item);
    EXPECT_EQ(button.toolTip(), QStringLiteral("照明効果"));
}

}  // namespace
