// Command routing through view, document, child frame, main frame and application, the greying of
// unhandled commands, and the menu bar following the active child.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "platform/docview/win_app.h"

namespace {

// The kOnly ids have a handler at one level each, kEverywhere at all five and kNobody at none.
// kTickOnly has just an update handler, and kDisabledByUpdate has a command handler that its
// update handler forbids. The menus below repeat some of these numbers as literals, so both must
// change together.
constexpr uint32_t kOnlyView = 40001, kOnlyDoc = 40002, kOnlyChild = 40003, kOnlyMain = 40004,
                   kOnlyApp = 40005, kEverywhere = 40006, kNobody = 40007, kTickOnly = 40008,
                   kDisabledByUpdate = 40009;

struct RoutingLog {
    std::vector<std::string> ran;
};

// who is copied into each handler, as the parameter is gone when the handler runs. log is held by
// reference and must outlive the targets.
void handleIn(CCmdTarget& target, RoutingLog& log, std::string who,
              std::initializer_list<uint32_t> ids) {
    for (uint32_t id : ids) target.onCommand(id, [&log, who](uint32_t) { log.ran.push_back(who); });
}

// The menu for a frame without children. It includes a command without a handler so that greying
// can be seen on a real action.
const MenuEntry routingMenu128[] = {
    menuPopup("&File"),
    menuItem(40004, "Main"),
    menuItem(40007, "Nobody"),
    menuEnd(),
};
// Its number, 129, is also the template's, which ties this menu to that template's children.
// Ctrl+W is chosen to collide with the key that closes a sub-window.
const MenuEntry routingMenu129[] = {
    menuPopup("&File"),      menuItem(40004, "Main", "Ctrl+W"), menuEnd(), menuPopup("&View"),
    menuItem(40001, "View"), menuItem(40008, "Tick"),           menuEnd(),
};

// log is declared first and so destroyed last, after the targets whose handlers refer to it. Those
// handlers and the factories also keep the world's address, so a world must stay where it was
// built.
struct RoutingWorld {
    RoutingLog log;
    CWinApp app;
    CMDIFrameWnd frame;
    CDocTemplate* docTemplate = nullptr;

    RoutingWorld() {
        app.m_pMainWnd = &frame;
        frame.addMenuResource(128, routingMenu128);
        frame.addMenuResource(129, routingMenu129);
        frame.setOwnMenu(128);
        handleIn(frame, log, "main", {kOnlyMain, kEverywhere});
        handleIn(app, log, "app", {kOnlyApp, kEverywhere});
        auto owned = std::make_unique<CMultiDocTemplate>(
            129, "\nImage\nImage\n",
            CDocTemplate::Factories{
                .document =
                    [this] {
                        // Handlers belong to an object, not to its class, so each new document,
                        // child and view is fitted out as its factory makes it.
                        auto document = std::make_unique<CDocument>();
                        handleIn(*document, log, "doc", {kOnlyDoc, kEverywhere});
                        return document;
                    },
                .frame =
                    [this] {
                        auto* child = new CMDIChildWnd;
                        handleIn(*child, log, "child", {kOnlyChild, kEverywhere});
                        return child;
                    },
                .view =
                    [this] {
                        auto* view = new CView;
                        handleIn(*view, log, "view", {kOnlyView, kEverywhere});
                        view->onUpdate(kTickOnly, [](CCmdUI& ui) { ui.SetCheck(1); });
                        view->onUpdate(kDisabledByUpdate, [](CCmdUI& ui) { ui.Enable(false); });
                        // Must not run: an entry "bad" in the log would mean that a command was
                        // carried out although its update handler disables it.
                        view->onCommand(kDisabledByUpdate,
                                        [this](uint32_t) { log.ran.push_back("bad"); });
                        return view;
                    },
            });
        docTemplate = owned.get();
        app.AddDocTemplate(std::move(owned));
    }
};

// The order is view, document, child frame, main frame, application. kEverywhere has a handler at
// each of them, so it shows that the search stops at the view.
TEST(DocviewRouting, EachCommandReachesTheFirstTargetThatHandlesIt) {
    RoutingWorld world;
    ASSERT_NE(world.docTemplate->OpenDocumentFile(nullptr), nullptr);
    struct Case {
        uint32_t id;
        const char* want;  // who ran it, "" for nobody
    } cases[] = {
        {kOnlyView, "view"}, {kOnlyDoc, "doc"},     {kOnlyChild, "child"}, {kOnlyMain, "main"},
        {kOnlyApp, "app"},   {kEverywhere, "view"}, {kNobody, ""},         {kDisabledByUpdate, ""},
    };
    for (const Case& c : cases) {
        world.log.ran.clear();
        const bool ran = world.frame.routeCommand(c.id);
        // The return value must agree with the log: true when somebody ran the command, false for
        // an unhandled or disabled one.
        EXPECT_EQ(ran, *c.want != '\0') << c.id;
        EXPECT_EQ(world.log.ran.empty() ? "" : world.log.ran.front(), std::string(c.want)) << c.id;
        EXPECT_LE(world.log.ran.size(), 1u) << c.id;
    }
}

// With no child open the search starts at the main frame, so it takes kEverywhere before the
// application can, while kOnlyView has no target left and is greyed.
TEST(DocviewRouting, WithoutAChildCommandsGoToTheMainFrameAndApplication) {
    RoutingWorld world;
    world.frame.routeCommand(kEverywhere);
    world.frame.routeCommand(kOnlyApp);
    EXPECT_EQ(world.log.ran, (std::vector<std::string>{"main", "app"}));
    EXPECT_FALSE(world.frame.queryCommand(kOnlyView).enabled());
}

TEST(DocviewRouting, UpdateStatesGreyWhatNobodyHandles) {
    RoutingWorld world;
    ASSERT_NE(world.docTemplate->OpenDocumentFile(nullptr), nullptr);
    EXPECT_TRUE(world.frame.queryCommand(kOnlyDoc).enabled());
    EXPECT_FALSE(world.frame.queryCommand(kNobody).enabled());
    const CCmdUI tick = world.frame.queryCommand(kTickOnly);
    EXPECT_TRUE(tick.enabled()) << "an update handler that only ticks leaves the item enabled";
    EXPECT_EQ(tick.check(), 1);
    EXPECT_FALSE(world.frame.queryCommand(kDisabledByUpdate).enabled());

    // queryCommand just answers a question; this call carries the states over to the menu's
    // actions. Both actions looked up here are in menu 129, which is there because a child is
    // open.
    world.frame.updateCommandUI();
    QAction* view = world.frame.findMenuAction(kOnlyView);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isEnabled());
    QAction* tickAction = world.frame.findMenuAction(kTickOnly);
    ASSERT_NE(tickAction, nullptr);
    EXPECT_TRUE(tickAction->isChecked());
}

TEST(DocviewRouting, TheMenuBarFollowsTheActiveChild) {
    RoutingWorld world;
    world.frame.show();
    EXPECT_EQ(world.frame.shownMenu(), 128u);
    world.frame.updateCommandUI();
    QAction* nobody = world.frame.findMenuAction(kNobody);
    ASSERT_NE(nobody, nullptr);
    EXPECT_FALSE(nobody->isEnabled());

    CDocument* document = world.docTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(document, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(world.frame.shownMenu(), 129u);
    EXPECT_NE(world.frame.findMenuAction(kOnlyView), nullptr);

    // Closing the document takes its only child away, and the frame falls back to its own menu.
    document->OnCloseDocument();
    QApplication::processEvents();
    EXPECT_EQ(world.frame.shownMenu(), 128u);
    EXPECT_TRUE(world.docTemplate->documents().empty());
}

}  // namespace

namespace {

// Ids 100, 150, 200 and 201 give 1, 2, 1 and nothing: the range includes both ends, 150 goes to
// the later single entry alone, and 201 lies outside.
TEST(DocviewRouting, AnEntryAddedLaterTakesPrecedence) {
    CCmdTarget target;
    std::vector<int> ran;
    target.onCommandRange(100, 200, [&ran](uint32_t) { ran.push_back(1); });
    target.onCommand(150, [&ran](uint32_t) { ran.push_back(2); });
    target.onUpdate(150, [](CCmdUI& ui) { ui.Enable(false); });
    target.onUpdate(150, [](CCmdUI& ui) { ui.Enable(true); });
    for (uint32_t id : {100u, 150u, 200u, 201u}) target.OnCmdMsg(id, nullptr);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 1}));
    // The same precedence for update handlers: had the earlier one decided, the item would be
    // disabled.
    CCmdUI ui(150);
    EXPECT_TRUE(target.OnCmdMsg(150, &ui));
    EXPECT_TRUE(ui.enabled());
}

TEST(DocviewRouting, TheFrameworksWindowCommandsAndExit) {
    RoutingWorld world;
    world.frame.show();
    EXPECT_FALSE(world.frame.queryCommand(57648).enabled()) << "no child: no new window";
    CDocument* document = world.docTemplate->OpenDocumentFile(nullptr);
    QApplication::processEvents();
    for (uint32_t id : {57648u, 57650u, 57651u})
        EXPECT_TRUE(world.frame.queryCommand(id).enabled()) << id;
    EXPECT_FALSE(world.frame.queryCommand(57649).enabled()) << "no minimised window to arrange";
    ASSERT_TRUE(world.frame.routeCommand(57648));
    ASSERT_EQ(document->views().size(), 2u);
    EXPECT_EQ(world.frame.children().size(), 2u);
    // The title is the document's name, then a colon and the window's number among that document's
    // windows.
    EXPECT_EQ(document->views()[1]->GetParentFrame()->windowTitle(), "Image1:2");
    EXPECT_TRUE(world.frame.routeCommand(57650));
    EXPECT_TRUE(world.frame.routeCommand(57651));
    // Arrange Icons: a minimised window goes to the bottom left of the client area.
    QMdiSubWindow* minimised = world.frame.children().front();
    minimised->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(world.frame.queryCommand(57649).enabled());
    // Moved away from the corner first, so the position checked below must come from the command.
    minimised->move(40, 10);
    EXPECT_TRUE(world.frame.routeCommand(57649));
    const int bottom = world.frame.mdiArea()->viewport()->height();
    EXPECT_EQ(minimised->geometry().left(), 0);
    // QRect's bottom() is top + height - 1, so a window from 170 with height 30 reports 199;
    // adding 1 gives the edge, 200.
    EXPECT_EQ(minimised->geometry().bottom() + 1, bottom);

    EXPECT_TRUE(world.frame.routeCommand(57665));
    EXPECT_FALSE(world.frame.isVisible()) << "exit closes the main window";
}

}  // namespace

// The child windows' own system-menu keys (Ctrl+W closes a sub-window on this platform) must not
// make the menus' accelerators ambiguous, or neither would run.
TEST(DocviewRouting, AMenuAcceleratorReachesItsCommandOverAChildWindow) {
    RoutingWorld world;
    world.frame.resize(400, 300);
    world.frame.show();
    ASSERT_NE(world.docTemplate->OpenDocumentFile(nullptr), nullptr);
    QMdiSubWindow* child = world.frame.MDIGetActive();
    ASSERT_NE(child, nullptr);
    // The key is sent to the application's focus widget, which exists only within an active
    // window, so the frame is activated before the child's content takes the focus.
    QApplication::setActiveWindow(&world.frame);
    child->widget()->setFocus();
    QApplication::processEvents();
    world.log.ran.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(world.log.ran, std::vector<std::string>{"main"});
}

// New children cascade from the client area's top left, each a constant step down and right,
// and start again at the corner before the cascade runs out of the area; the area's own
// placement would lay them side by side along the top instead.
TEST(DocviewRouting, NewChildrenCascadeWithinTheClientArea) {
    RoutingWorld world;
    // Kept low so that eight children cannot all fit in one cascade and a restart has to occur.
    world.frame.resize(900, 360);
    world.frame.show();
    for (int i = 0; i < 8; ++i) ASSERT_NE(world.docTemplate->OpenDocumentFile(nullptr), nullptr);
    QApplication::processEvents();
    const std::vector<CMDIChildWnd*> children = world.frame.children();
    ASSERT_EQ(children.size(), 8u);
    const QSize area = world.frame.mdiArea()->viewport()->size();
    EXPECT_EQ(children[0]->pos(), QPoint(0, 0));
    // The step is measured from the second child, not fixed here, so the test holds for whatever
    // constant the frame uses.
    const int step = children[1]->y();
    ASSERT_GT(step, 0);
    size_t restart = 0;
    // Stops at the first child back at the corner; restart stays 0 if there is none, which the
    // assertion after the loop catches.
    for (size_t i = 1; i < children.size() && restart == 0; ++i) {
        const QPoint at = children[i]->pos();
        if (at == QPoint(0, 0)) {
            restart = i;
        } else {
            EXPECT_EQ(at, children[i - 1]->pos() + QPoint(step, step)) << i;
            // Equivalent to y being at most a third of the area's height: with a height of 300, no
            // child starts lower than 100.
            EXPECT_LE(at.y() + step, area.height() / 3 + step) << i;
        }
    }
    ASSERT_GT(restart, 1u) << "the cascade starts again at the corner";
    // From the restart on, positions repeat with that period: with restart 4, child 5 lies where
    // child 1 does.
    for (size_t i = restart; i < children.size(); ++i)
        EXPECT_EQ(children[i]->pos(), children[i - restart]->pos()) << i;
}
