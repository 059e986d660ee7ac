// The Window menu of the program with two pictures open lists both windows after its own items,
// numbered, with their captions and the active one checked; choosing one (by click or by its
// number) brings it to the front, and a closed window leaves the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QTest>

#include "platform/docview/document.h"
#include "platform/docview/mdi_child_wnd.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/frame/program_with_pictures.h"
#include "ui/frame/zud_main_frame.h"

namespace {

constexpr uint32_t kCloseWindow = 57602;

class WindowListMenuTest : public frame_test::ProgramWithPictures {
  protected:
    void SetUp() override {
        ProgramWithPictures::SetUp();
        startOn({"one.png", "two.png"});
    }

    QMenu* windowMenu() const {
        for (QMenu* menu : frame->menusOf(frame->shownMenu()))
            if (!menu->actions().isEmpty() &&
                CMDIFrameWnd::commandOf(*menu->actions().front()) == kNewWindow)
                return menu;
        return nullptr;
    }

    // The menu as a user opens it: the items after its own, as "text [x]" when checked.
    std::vector<std::string> openList(QMenu& menu) {
        menu.popup(frame->mapToGlobal(QPoint(40, 40)));
        QApplication::processEvents();
        std::vector<std::string> shown;
        const QList<QAction*> actions = menu.actions();
        const qsizetype separator = actions.indexOf(frame->findMenuAction(33802)) + 1;
        for (qsizetype i = separator; i < actions.size(); ++i) {
            if (actions[i]->isSeparator()) {
                shown.push_back("-");
                continue;
            }
            shown.push_back(actions[i]->text().toStdString() +
                            (actions[i]->isChecked() ? " [x]" : ""));
        }
        return shown;
    }

    std::string captionOf(const std::string& file) const {
        for (CMDIChildWnd* child : frame->children())
            if (child->GetActiveDocument()->GetPathName() == (files() / file).string())
                return child->windowTitle().toStdString();
        return {};
    }

    CDocument* activeDocumentFile() const { return frame->GetActiveDocument(); }
};

TEST_F(WindowListMenuTest, ListsTheOpenWindowsAndActivatesTheChosenOne) {
    QMenu* menu = windowMenu();
    ASSERT_NE(menu, nullptr);
    const std::string one = captionOf("one.png"), two = captionOf("two.png");
    ASSERT_NE(one.find("one.png"), std::string::npos) << one;
    ASSERT_NE(two.find("two.png"), std::string::npos) << two;
    // The last file opened is in front.
    EXPECT_EQ(openList(*menu), (std::vector<std::string>{"-", "&1 " + one, "&2 " + two + " [x]"}));

    // The window in front needs no choosing; clicking the first item brings its window there.
    QAction* first = menu->actions()[menu->actions().size() - 2];
    EXPECT_FALSE(menu->actions().back()->isEnabled());
    EXPECT_TRUE(first->isEnabled());
    first->trigger();
    menu->hide();
    QApplication::processEvents();
    ASSERT_NE(activeDocumentFile(), nullptr);
    EXPECT_EQ(activeDocumentFile()->GetPathName(), (files() / "one.png").string());
    EXPECT_EQ(openList(*menu), (std::vector<std::string>{"-", "&1 " + one + " [x]", "&2 " + two}));

    // The number typed in the open menu chooses the second.
    QTest::keyClick(menu, Qt::Key_2);
    QApplication::processEvents();
    EXPECT_EQ(activeDocumentFile()->GetPathName(), (files() / "two.png").string());
    EXPECT_FALSE(menu->isVisible());

    // A closed window leaves the list.
    ASSERT_TRUE(frame->routeCommand(kCloseWindow));
    QApplication::processEvents();
    EXPECT_EQ(openList(*menu), (std::vector<std::string>{"-", "&1 " + one + " [x]"}));
    menu->hide();
}

TEST_F(WindowListMenuTest, AMinimisedWindowComesBackWhenChosen) {
    QMenu* menu = windowMenu();
    ASSERT_NE(menu, nullptr);
    CMDIChildWnd* front = frame->MDIGetActive();
    ASSERT_NE(front, nullptr);
    front->showMinimized();
    QApplication::processEvents();
    frame->mdiArea()->setActiveSubWindow(front);
    openList(*menu);
    // The window in front, minimised, can be chosen to come back.
    QAction* second = menu->actions().back();
    ASSERT_TRUE(second->isEnabled());
    EXPECT_TRUE(second->isChecked());
    second->trigger();
    menu->hide();
    QApplication::processEvents();
    EXPECT_FALSE(front->isMinimized());
    EXPECT_EQ(frame->MDIGetActive(), front);
}

}  // namespace
