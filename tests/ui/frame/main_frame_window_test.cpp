// The main frame's window commands and closing, and the book shell it serves.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDockWidget>
#include <QMdiSubWindow>

#include "app/env/dialog_data.h"
#include "books/shell/book_shell.h"
#include "engine/display/display_settings.h"
#include "platform/docview/message_event.h"
#include "ui/frame/frame_status_bar.h"
#include "ui/frame/frame_test_world.h"

namespace {

using frame_test::FrameWorld;
namespace fs = std::filesystem;

// Commands go through routeCommand, and queryCommand then tells whether a command is enabled or
// ticked, so each test compares the frame's answer with what its widgets show. Closing is checked
// by its effects: the suspend file is gone, the documents are closed and the window rectangle is
// in the dialog data store. The later tests reach the frame through bookShell(), which is tied to
// a living frame, and set the engine's display flags from a screen depth. Registry settings,
// display flags and the environment variable outlive a frame, so the tests that change them set
// them back.
TEST(MainFrameWindow, ViewerModeKeepsTheChildsStateAndOnlyOneModeIsOffered) {
    for (bool maximised : {true, false}) {
        FrameWorld world;
        world.open();
        QApplication::processEvents();
        QMdiSubWindow* child = world.frame.MDIGetActive();
        ASSERT_NE(child, nullptr);
        // Viewer mode maximises the child in either case, so both starting states are needed to
        // tell restoring the old state from simply leaving it maximised or making it normal.
        if (maximised) child->showMaximized();
        // Taken before the mode changes; returning must bring back exactly this rectangle.
        const QRect normal = world.frame.geometry();
        EXPECT_TRUE(world.frame.queryCommand(33202).enabled());
        EXPECT_FALSE(world.frame.queryCommand(33201).enabled());

        world.frame.routeCommand(33202);
        EXPECT_EQ(world.frame.viewerMode(), 1);
        EXPECT_TRUE(child->isMaximized());
        EXPECT_FALSE(world.frame.queryCommand(33202).enabled());
        EXPECT_TRUE(world.frame.queryCommand(33201).enabled());

        world.frame.routeCommand(33201);
        EXPECT_EQ(world.frame.viewerMode(), 0);
        EXPECT_EQ(child->isMaximized(), maximised) << maximised;
        EXPECT_EQ(world.frame.geometry(), normal);
    }
}

TEST(MainFrameWindow, BarTogglesTickWhatIsShown) {
    FrameWorld world;
    QWidget panel;
    world.frame.setCommandPanelWindow(&panel);
    panel.show();
    EXPECT_EQ(world.frame.queryCommand(33216).check(), 1);
    // Each toggle changes visible and enabled together, and the tick follows the panel's real
    // state.
    world.frame.routeCommand(33216);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_EQ(world.frame.queryCommand(33216).check(), 0);
    world.frame.routeCommand(33216);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.isEnabled());

    // A greyed command is not carried out, and routeCommand returns false for it. Detaching the
    // book box is what makes the same id work.
    EXPECT_FALSE(world.frame.routeCommand(kBooksBarId))
        << "greyed while the book box is part of the panel";
    world.frame.setBookBoxDetached(true);
    EXPECT_TRUE(world.frame.routeCommand(kBooksBarId));
    EXPECT_TRUE(world.frame.booksBar().isVisible());
    EXPECT_EQ(world.frame.queryCommand(kBooksBarId).check(), 1);

    world.frame.routeCommand(59393);
    EXPECT_FALSE(world.frame.statusBar().isVisible());
    EXPECT_EQ(world.frame.queryCommand(59393).check(), 0);
}

TEST(MainFrameWindow, PaneZeroTakesTheBarWhileAMenuIsOpen) {
    FrameWorld world;
    // The menu handlers are called directly, so this covers the bar's layout without a real popup.
    world.frame.onMenuOpened();
    EXPECT_TRUE(world.frame.statusBar().paneZeroStretched());
    EXPECT_FALSE(world.frame.statusBar().pane(1).isVisible());
    world.frame.onMenuClosed();
    EXPECT_FALSE(world.frame.statusBar().paneZeroStretched());
    EXPECT_TRUE(world.frame.statusBar().pane(4).isVisible());
}

TEST(MainFrameWindow, ClosingDeletesTheSuspendFileWhetherOrNotItExists) {
    const fs::path env = fs::temp_directory_path() / "frame_close_env";
    fs::create_directories(env);
    // Set before the frame exists, so the suspend file is looked for in the temporary directory.
    setenv("LUMICRAFT_ENV", env.c_str(), 1);
    // The second round starts without the file, since the first has deleted it; closing must
    // succeed all the same.
    for (bool present : {true, false}) {
        FrameWorld world;
        DialogDataList store;
        world.frame.setDialogDataStore(&store);
        world.open();
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before the frame closes.
        if (present) std::ofstream(env / "SuspendFile.dat") << "x";
        EXPECT_TRUE(world.frame.close());
        QApplication::processEvents();
        EXPECT_FALSE(fs::exists(env / "SuspendFile.dat"));
        EXPECT_TRUE(world.docTemplate->documents().empty()) << "closing closes the documents";
        EXPECT_EQ(store.findDialogData(kMainWindowDataId).size(), 20u) << "and keeps the rectangle";
    }
    // Later tests in the process must not inherit the variable or the directory.
    unsetenv("LUMICRAFT_ENV");
    fs::remove_all(env);
}

// A view that records the window messages posted to it.
class FrameMessageView : public CView {
  public:
    std::vector<uint32_t> messages;

  protected:
    bool event(QEvent* event) override {
        // Posted window messages are noted and stop here; all other events take the normal path
        // through CView, so the view keeps behaving like one.
        if (auto* message = dynamic_cast<MessageEvent*>(event)) {
            messages.push_back(message->message());
            return true;
        }
        return CView::event(event);
    }
};

TEST(MainFrameBookShell, TheFrameServesTheBooks) {
    FrameWorld world;
    EXPECT_TRUE(bookShell().hasMdiClient());
    // A range of 10 brings the progress display into pane 1, and the 0, 0 below takes it away
    // again.
    bookShell().showProgress(10, 5);
    EXPECT_TRUE(world.frame.statusBar().pane(1).showsProgress());
    bookShell().showProgress(0, 0);
    EXPECT_FALSE(world.frame.statusBar().pane(1).showsProgress());

    // With 1 the pack timer is really armed, so finding it stopped is the effect of
    // stopIdleTimers.
    getRegist().pressTime = 1;
    world.frame.setPackTimer(true);
    bookShell().stopIdleTimers();
    EXPECT_FALSE(world.frame.timerArmed(kPackTimer));
    getRegist().pressTime = 300;

    CDocument* document = world.open();
    auto* child = world.frame.MDIGetActive();
    auto* view = new FrameMessageView;
    // The recording view replaces the one that came with the document, and is then attached to
    // that same document.
    child->setView(view);
    view->attachDocument(document);
    QApplication::processEvents();
    bookShell().postToActiveView(kNewPendingDocumentMessage);
    // The message is posted, not sent, so it arrives when the events are processed. The list must
    // hold it exactly once.
    QApplication::processEvents();
    EXPECT_EQ(view->messages, (std::vector<uint32_t>{kNewPendingDocumentMessage}));
    EXPECT_EQ(bookShell().activeView(), nullptr) << "a plain view is no book view";
}

TEST(MainFrameBookShell, TheShellLeavesWithTheFrame) {
    {
        // The inner scope destroys the frame before the last check, which shows that the shell
        // does not hold on to it.
        FrameWorld world;
        EXPECT_TRUE(bookShell().hasMdiClient());
    }
    EXPECT_FALSE(bookShell().hasMdiClient());
}

}  // namespace

namespace {

TEST(MainFrameWindow, DisplayConversionFollowsTheScreenDepth) {
    FrameWorld world;
    // From 24 bits on, displayTrueDither decides the alternative conversion; below that,
    // displayHighDither decides the dither. The 16-bit row has both settings on and still gets the
    // dither alone, and the 23-bit row ignores displayTrueDither.
    struct Case {
        int32_t bits, high, trueDither;
        bool wantDither, wantAlt;
    } cases[] = {
        {32, 1, 1, false, true},
        {24, 1, 0, false, false},
        {16, 1, 1, true, false},
        {23, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        getRegist().displayHighDither = c.high;
        getRegist().displayTrueDither = c.trueDither;
        // Both flags start as the opposite of what is wanted, so a flag that applyDisplayDither
        // leaves unset fails the check.
        JQ::setDisplayDither(!c.wantDither);
        JQ::setDisplayAltConversion(!c.wantAlt);
        world.frame.applyDisplayDither(c.bits);
        EXPECT_EQ(JQ::displayDither(), c.wantDither) << c.bits;
        EXPECT_EQ(JQ::displayAltConversion(), c.wantAlt) << c.bits;
    }
    // Settings and engine flags are global, so they are switched off for the tests that follow.
    getRegist().displayHighDither = getRegist().displayTrueDither = 0;
    JQ::setDisplayDither(false);
    JQ::setDisplayAltConversion(false);
}

}  // namespace
