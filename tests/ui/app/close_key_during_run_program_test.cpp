// While a filter's run goes on after its dialog the menu bar is grey, and the keys of its items
// with it; the window's close still works by every way a user has: its ×, its own menu's 閉じる
// and the close key Ctrl+W each cancel the run and close the picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>

#include "platform/docview/mdi_child_wnd.h"
#include "tests/ui/app/held_filter_run.h"
#include "tests/ui/app/menu_command_ids.h"
#include "ui/app/zud_doc_template.h"
#include "ui/view/zud_view.h"

namespace close_key_during_run_program_test {

using appuitest::pumpUntil;
using Gate = heldrun::Gate;

constexpr uint32_t kHeldFilter = 33439;  // the Filter menu's タイル, run by the held filter here

class CloseKeyDuringRun : public heldrun::HeldRunProgramTest {
  public:
    bool documentOpen() const {
        for (const auto& d : app->docTemplate()->documents())
            if (d.get() == doc) return true;
        return false;
    }
};

// The window menu's close item (the last item that closes in the sub-window's own menu).
QAction* windowMenuClose(QMdiSubWindow& window) {
    QMenu* menu = window.systemMenu();
    if (!menu) return nullptr;
    for (QAction* action : menu->actions()) {
        const QString text = action->text().remove(u'&');
        if (text.contains(QStringLiteral("閉じる")) || text.contains(QStringLiteral("Close")))
            return action;
    }
    return nullptr;
}

TEST_F(CloseKeyDuringRun, EveryWayOfClosingTheWindowCancelsTheRunAndCloses) {
    const struct {
        const char* why;
        std::function<void(CloseKeyDuringRun&)> close;
    } routes[] = {
        {"the window's ×", [](CloseKeyDuringRun& t) { t.frame().MDIGetActive()->close(); }},
        {"the window menu's 閉じる",
         [](CloseKeyDuringRun& t) {
             QAction* close = windowMenuClose(*t.frame().MDIGetActive());
             ASSERT_NE(close, nullptr);
             close->trigger();
         }},
        {"Ctrl+W",
         [](CloseKeyDuringRun& t) {
             QWidget* view = t.frame().GetActiveView();
             ASSERT_NE(view, nullptr);
             t.frame().activateWindow();
             view->setFocus();
             ASSERT_TRUE(pumpUntil([&t] { return t.frame().isActiveWindow(); }));
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view,
                             Qt::Key_W, Qt::ControlModifier);
         }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.why);
        startHeld(kHeldFilter);
        ASSERT_TRUE(frame().routeCommand(kHeldFilter));
        ASSERT_TRUE(pumpUntil([] { return Gate::started.load() == 1; }));
        ASSERT_FALSE(frame().menuBar()->isEnabled()) << "the menus wait for the run";
        route.close(*this);
        EXPECT_TRUE(pumpUntil([this] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !documentOpen();
        })) << "the picture closed";
        EXPECT_TRUE(pumpUntil([] { return Gate::commands.load() == 0; })) << "the run ended";
        EXPECT_EQ(Gate::finished.load(), 0) << "stopped, not finished";
        EXPECT_TRUE(frame().menuBar()->isEnabled());
        stop();
        Gate::reset();
    }
}

}  // namespace close_key_during_run_program_test
