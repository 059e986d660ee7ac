// A filter's run that goes on after its dialog's OK keeps its document whole: every way of closing
// it (its window's ×, 閉じる from the menu and from the open-file book, すべて閉じる) cancels the
// run first and closes it cleanly, quitting ends the program, a second start's file goes past it,
// and no book changes it meanwhile; whatever ends the run gives the menus back. Only an Esc
// pressed during the run cancels it.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "books/shell/book_shell.h"
#include "document/zud_doc.h"
#include "engine/filter/point/point_filters.h"
#include "engine/storage/resample/create_resized.h"
#include "engine/tree/root/fbitmap_root.h"
#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/run/cfilter_base.h"
#include "platform/controls/control_id.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "tests/ui/app/held_filter_run.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/question_answerer.h"
#include "ui/app/dde_client.h"
#include "ui/app/instance_names.h"
#include "ui/app/zud_doc_template.h"
#include "ui/books/openfile/cp_book_file_box.h"
#include "ui/books/openfile/file_book_rules.h"
#include "ui/controls/menu_button.h"
#include "ui/filter_dialogs/filter_dialog_makers.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/view/zud_view.h"

namespace busy_document_program_test {

using appuitest::pumpUntil;

constexpr uint32_t kHeldFilter = 33439;  // the Filter menu's タイル, run by the held filter here

using HeldRun = heldrun::Gate;

class BusyDocumentProgramTest : public heldrun::HeldRunProgramTest {
  public:
    void start() { startHeld(kHeldFilter); }

    bool menuBarEnabled() const { return frame().menuBar()->isEnabled(); }

    // The held filter from the Filter menu: its dialog confirmed, its run going on.
    void startRun() {
        ASSERT_TRUE(frame().queryCommand(kHeldFilter).enabled());
        ASSERT_TRUE(frame().routeCommand(kHeldFilter));
        ASSERT_TRUE(pumpUntil([] { return HeldRun::started.load() == 1; }));
        ASSERT_TRUE(doc->isBusy());
        ASSERT_FALSE(menuBarEnabled()) << "the menus wait for the run";
    }

    // Nothing of the run is left: its worker ended without finishing, its command is gone and
    // the menus are back.
    void expectRunCancelled(const std::string& why) {
        EXPECT_TRUE(pumpUntil([] { return HeldRun::commands.load() == 0; })) << why;
        EXPECT_EQ(HeldRun::finished.load(), 0) << why << ": stopped, not finished";
        EXPECT_TRUE(menuBarEnabled()) << why;
    }

    bool documentOpen() const {
        for (const auto& d : app->docTemplate()->documents())
            if (d.get() == doc) return true;
        return false;
    }
};

TEST_F(BusyDocumentProgramTest, EveryCloseOfTheDocumentCancelsItsRunFirst) {
    struct Route {
        const char* why;
        std::function<void(BusyDocumentProgramTest&)> close;
    };
    const Route routes[] = {
        {"the window's ×", [](BusyDocumentProgramTest& t) { t.frame().MDIGetActive()->close(); }},
        {"閉じる from the menu's command",
         [](BusyDocumentProgramTest& t) { t.frame().routeCommand(kFileClose); }},
        {"the open-file book's 閉じる",
         [](BusyDocumentProgramTest&) {
             auto* files = dynamic_cast<CpBookFileBox*>(CpBookBox::instance()->page(kFileBookTab));
             ASSERT_NE(files, nullptr);
             EXPECT_EQ(files->runCommand(filebook::FileCommand::close), 1);
         }},
        {"すべて閉じる", [](BusyDocumentProgramTest& t) { t.frame().routeCommand(kCloseAll); }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.why);
        start();
        startRun();
        route.close(*this);
        // Windows closed go when the loop deletes them, as the program's loop does.
        EXPECT_TRUE(pumpUntil([this] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !documentOpen();
        })) << "the document closed";
        EXPECT_TRUE(pumpUntil([this] { return frame().children().empty(); }));
        expectRunCancelled(route.why);
        // The program goes on: another picture opens and takes a command.
        ASSERT_NE(app->OpenDocumentFile(picturePath().c_str()), nullptr);
        EXPECT_TRUE(frame().queryCommand(kHeldFilter).enabled()) << "the menus work again";
        stop();
        HeldRun::reset();
    }
}

TEST_F(BusyDocumentProgramTest, QuittingDuringARunEndsTheProgram) {
    start();
    startRun();
    bool endedByGuard = false;
    QTimer::singleShot(0, qApp, [this] { frame().close(); });
    QTimer guard;  // ends a loop the close did not end, so the test fails instead of hanging
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [&] {
        endedByGuard = true;
        QCoreApplication::quit();
    });
    guard.start(15000);
    QApplication::exec();
    EXPECT_FALSE(endedByGuard) << "the close ended the program's loop";
    EXPECT_EQ(HeldRun::commands.load(), 0) << "no run outlives the windows";
    EXPECT_EQ(HeldRun::finished.load(), 0);
    EXPECT_TRUE(app->docTemplate()->documents().empty());
}

TEST_F(BusyDocumentProgramTest, ASecondStartsFileGoesPastTheBusyDocument) {
    start();
    startRun();
    std::ostringstream errors;
    const std::filesystem::path other = files() / "other.png";
    std::filesystem::copy_file(picturePath(), other);
    for (const std::filesystem::path& handed : {picturePath(), other}) {
        SCOPED_TRACE(handed.string());
        std::atomic<bool> done = false;
        int code = -1;
        std::thread client([&] {
            code = forwardToRunningInstance(mainInstanceSocketPath(runtime()), {handed.string()},
                                            errors);
            done = true;
        });
        EXPECT_TRUE(pumpUntil([&] { return done.load(); }, 40000));
        client.join();
        EXPECT_EQ(code, 0) << errors.str();
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        EXPECT_TRUE(doc->isBusy()) << "the run goes on";
    }
    EXPECT_TRUE(pumpUntil([this] { return app->docTemplate()->documents().size() == 2; }));
    HeldRun::open = true;
    ASSERT_TRUE(pumpUntil([this] { return !doc->isBusy() && HeldRun::commands.load() == 0; }));
    EXPECT_EQ(HeldRun::finished.load(), 1);
    EXPECT_TRUE(menuBarEnabled());
    EXPECT_NE(picture("after.png"), before) << "the run's result is kept";
    frame().mdiArea()->setActiveSubWindow(doc->views().front()->GetParentFrame());
    ASSERT_TRUE(frame().routeCommand(kUndo));
    EXPECT_EQ(picture("undone.png"), before);
}

// Every book's menu, as a user drops it from its button, while the run goes on: nothing is
// offered on the busy document (the open-file book's window commands aside), the run ends with
// the document as the filter made it, and afterwards the books and menus work again.
TEST_F(BusyDocumentProgramTest, NoBookChangesTheDocumentWhileItsRunGoesOn) {
    start();
    CpBookBox& box = *CpBookBox::instance();
    // The commands each book offers on the picture before the run.
    auto offered = [&box](int tab) {
        std::set<int> ids;
        box.selectTab(tab);
        QApplication::processEvents();
        QWidget* page = box.page(tab);
        for (CMenuButton* button : page->findChildren<CMenuButton*>()) {
            button->click();
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) continue;
            for (QAction* item : menu->findChildren<QAction*>())
                if (item->isEnabled() && !item->menu() && platform::controlIdOf(*item) > 0)
                    ids.insert(platform::controlIdOf(*item));
            menu->close();
            QApplication::processEvents();
        }
        return ids;
    };
    // Chooses the item from the book's menu as a user would; false when it is not offered.
    auto choose = [&box](int tab, int id) {
        box.selectTab(tab);
        QApplication::processEvents();
        bool chosen = false;
        for (CMenuButton* button : box.page(tab)->findChildren<CMenuButton*>()) {
            button->click();
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) continue;
            for (QAction* item : menu->findChildren<QAction*>())
                if (platform::controlIdOf(*item) == id && item->isEnabled() && !chosen) {
                    chosen = true;
                    item->trigger();
                }
            if (menu->isVisible()) menu->close();
            QApplication::processEvents();
        }
        return chosen;
    };
    // The tool bar's commands that reach the document or its window (the program's own new,
    // open and scan aside), as offered before the run.
    std::vector<uint32_t> toolBar;
    for (QToolBar* bar : frame().findChildren<QToolBar*>())
        for (QAction* action : bar->actions()) {
            const uint32_t id = CMDIFrameWnd::commandOf(*action);
            if (id != 0 && id != 57600 && id != 57601 && id != 33007 &&
                frame().queryCommand(id).enabled())
                toolBar.push_back(id);
        }
    ASSERT_FALSE(toolBar.empty());
    std::map<int, std::set<int>> books;
    for (int tab = 0; tab < kBookBoxPageCount; ++tab)
        if (tab != kFileBookTab) books[tab] = offered(tab);
    ASSERT_FALSE(books[kLayerBookTab].empty()) << "the layer book offers its commands";
    const size_t layers = size_t(doc->state.folder->childCount());

    startRun();
    {
        // A command that got through would not wait on its dialog: it is cancelled.
        QTimer rejecter;
        QObject::connect(&rejecter, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                if (!qobject_cast<QMessageBox*>(dialog)) dialog->reject();
        });
        rejecter.start(10);
        appuitest::QuestionAnswerer answer(QMessageBox::Ok);
        for (const auto& [tab, ids] : books) {
            EXPECT_FALSE(box.page(tab)->isEnabled()) << "book " << tab << " waits for the run";
            for (const int id : ids) EXPECT_FALSE(choose(tab, id)) << "book " << tab << " " << id;
        }
        // The open-file book: no second window of the busy document.
        EXPECT_TRUE(box.page(kFileBookTab)->isEnabled());
        EXPECT_FALSE(
            choose(kFileBookTab, int(filebook::commandId(filebook::FileCommand::newWindow))));
        EXPECT_FALSE(frame().queryCommand(kNewWindow).enabled());
        for (const uint32_t id : toolBar)
            EXPECT_FALSE(frame().queryCommand(id).enabled()) << "tool bar " << id;
        // A float dragged out of another window and dropped on this one goes.
        JQ::FBitmapRoot& root = *doc->state.root;
        std::unique_ptr<JQ::FBitmap> copy(JQ::copyWithPixels(*root.child(0)));
        ASSERT_NE(copy, nullptr);
        auto* view = dynamic_cast<CZudView*>(doc->views().front());
        ASSERT_NE(view, nullptr);
        static_cast<BookView&>(*view).dropFloat(std::move(copy));
        EXPECT_EQ(root.editList.count, 0);
        EXPECT_TRUE(answer.texts.empty());
    }
    EXPECT_TRUE(doc->isBusy());
    EXPECT_EQ(size_t(doc->state.folder->childCount()), layers);

    HeldRun::open = true;
    ASSERT_TRUE(pumpUntil([this] { return !doc->isBusy() && HeldRun::commands.load() == 0; }));
    EXPECT_EQ(HeldRun::finished.load(), 1);
    EXPECT_TRUE(menuBarEnabled());
    for (const auto& [tab, ids] : books) EXPECT_TRUE(box.page(tab)->isEnabled()) << tab;
    EXPECT_EQ(size_t(doc->state.folder->childCount()), layers);
    EXPECT_NE(picture("after.png"), before);
    ASSERT_TRUE(frame().routeCommand(kUndo));
    EXPECT_EQ(picture("undone.png"), before) << "the filter's step undoes to the picture";
    EXPECT_FALSE(offered(kLayerBookTab).empty()) << "the layer book works again";
    for (const uint32_t id : toolBar)
        EXPECT_EQ(frame().queryCommand(id).enabled(), id != kUndo) << "tool bar " << id;
}

// Esc cancels a run only while it is held. A press whose release the program never saw (the key
// let go while another program had the keyboard, or after the window that took the press had
// closed) leaves nothing behind that cancels the next run; a press during the run still cancels
// it.
class EscapeReleaseProgramTest : public heldrun::HeldRunProgramTest {
  protected:
    CZudView* focusedView() {
        auto* view = dynamic_cast<CZudView*>(frame().GetActiveView());
        if (!view) return nullptr;
        QApplication::setActiveWindow(&frame());
        view->setFocus(Qt::OtherFocusReason);
        return pumpUntil([view] { return view->hasFocus(); }) ? view : nullptr;
    }

    static void pressEscape(QWidget& view) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
    }
};

TEST_F(EscapeReleaseProgramTest, OnlyAPressDuringTheRunCancelsIt) {
    struct Case {
        const char* why;
        bool pressBefore;        // Esc went down on the view before the run; no release came
        bool keyboardLeftAfter;  // then another program took the keyboard and gave it back
        bool pressDuring;        // Esc went down on the view while the run went on
        bool cancelled;
    };
    const Case cases[] = {
        {"a press whose release went to another program", true, true, false, false},
        {"a press whose release never came", true, false, false, false},
        {"a press during the run", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        startHeld(kHeldFilter);
        CZudView* view = focusedView();
        ASSERT_NE(view, nullptr);
        if (c.pressBefore) pressEscape(*view);
        if (c.keyboardLeftAfter) {
            QApplication::setActiveWindow(nullptr);
            QApplication::processEvents();
            ASSERT_EQ(focusedView(), view);
        }
        ASSERT_TRUE(frame().routeCommand(kHeldFilter));
        // The run's first progress message has been handled: a held Esc would have been seen.
        ASSERT_TRUE(pumpUntil([] { return HeldRun::steps.load() >= 1; }));
        if (c.pressDuring) {
            pressEscape(*view);
            // The next progress message comes after a thousand steps of the held filter.
            EXPECT_TRUE(pumpUntil([] { return HeldRun::commands.load() == 0; }, 20000))
                << "the run ended at its next progress message";
        }
        HeldRun::open = true;
        ASSERT_TRUE(pumpUntil([] { return HeldRun::commands.load() == 0; }));
        const QImage after = picture("after.png");
        ASSERT_EQ(after.size(), before.size());
        // The held filter negates the picture: a run that was cancelled leaves it as it was.
        const QRgb was = before.pixel(10, 10), now = after.pixel(10, 10);
        if (c.cancelled)
            EXPECT_EQ(now, was);
        else
            EXPECT_EQ(now, qRgb(255 - qRed(was), 255 - qGreen(was), 255 - qBlue(was)));
        stop();
        HeldRun::reset();
    }
}

}  // namespace busy_document_program_test
