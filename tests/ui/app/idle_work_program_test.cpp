// What the running program does while the user does nothing: the idle round after a change reads
// no picture, nor does opening the menu of 余白を削除, the redraw and animation timers stop once
// their work is done and come back with the next change, and a command that ends with nothing
// changed leaves no undo step and no modified mark.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "document/commands/content_bounds.h"
#include "document/zud_doc.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tests/ui/app/menu_command_ids.h"
#include "ui/app/zud_app.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/controls/bars/zoom_combo_box.h"
#include "ui/frame/main_tool_bar.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/view/commands/edit_worker_support.h"
#include "ui/view/zud_view.h"

namespace idle_work_program_test {

namespace fs = std::filesystem;
using appuitest::pumpUntil;

constexpr uint32_t kPasteIntoNewLayer = 33102;

// Counts the timer events of a text field's own controls: its caret's blinks.
class BlinkCounter : public QObject {
  public:
    BlinkCounter(QLineEdit& field, int& blinks) : field_(field), blinks_(blinks) {
        QApplication::instance()->installEventFilter(this);
    }
    ~BlinkCounter() override { QApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Timer && receiver->parent() == &field_) ++blinks_;
        return false;
    }

  private:
    QLineEdit& field_;
    int& blinks_;
};

class IdleWork : public appuitest::PrivateFoldersTest {
  public:
    void TearDown() override {
        stop();
        PrivateFoldersTest::TearDown();
    }

    // A white picture with a blue block inside (margins all round) or reaching every edge.
    fs::path picture(const std::string& name, int width, int height, bool margin) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(margin ? Qt::white : Qt::blue);
        for (int y = height / 4; y < height / 2; ++y)
            for (int x = width / 4; x < width / 2; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
        const fs::path path = files() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    // Starts the program on the file; the document, its view active and settled.
    CZudDoc* start(const fs::path& file) {
        stop();
        installBookPages();
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                           QString::fromStdString(file.string())});
        if (!app->InitInstance()) return nullptr;
        main = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
        doc = main ? dynamic_cast<CZudDoc*>(main->GetActiveDocument()) : nullptr;
        if (!doc) return nullptr;
        for (CMDIChildWnd* child : main->children())
            if (auto* v = dynamic_cast<CZudView*>(child->GetActiveView()))
                if (v->GetDocument() == doc) view = v;
        if (!view || !pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }))
            return nullptr;
        return doc;
    }
    void stop() {
        if (!app) return;
        app->ExitInstance();
        app.reset();
        main = nullptr;
        doc = nullptr;
        view = nullptr;
    }

    // 余白を削除 as the user finds it: its menu opening, then the item's state.
    bool trimOfferedInItsMenu() {
        QAction* item = main->findMenuAction(kTrimMargins);
        auto* menu = item ? qobject_cast<QMenu*>(item->parent()) : nullptr;
        if (!menu) {
            ADD_FAILURE() << "no menu holds 余白を削除";
            return false;
        }
        emit menu->aboutToShow();
        return item->isEnabled();
    }

    bool timersStopped() {
        return !main->timerArmed(kRedrawTimer) && !main->timerArmed(kAnimationTimer);
    }

    std::unique_ptr<CZudApp> app;
    CZudMainFrame* main = nullptr;
    CZudDoc* doc = nullptr;
    CZudView* view = nullptr;
};

// After every change the idle round updates every menu item, and the menu of 余白を削除 gives
// its items their full answers as it opens; none of them may flatten the picture, whatever its
// size. 余白を削除 is offered with or without a margin (without one it changes nothing).
TEST_F(IdleWork, TheIdleRoundAfterAChangeReadsNoPicture) {
    struct Case {
        const char* name;
        int width, height;
        bool margin;
    } cases[] = {
        {"small.png", 100, 100, true},
        {"large.png", 3000, 2000, true},
        {"full.png", 300, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(start(picture(c.name, c.width, c.height, c.margin)), nullptr);
        for (uint32_t change : {kFlipLeftRight, kSelectAll}) {
            ASSERT_TRUE(main->routeCommand(change));
            const uint64_t before = contentBoundsFlattenCount();
            app->runIdleNow();
            main->updateCommandUI();
            EXPECT_EQ(contentBoundsFlattenCount(), before) << "after command " << change;
        }
        const uint64_t before = contentBoundsFlattenCount();
        EXPECT_TRUE(trimOfferedInItsMenu());
        EXPECT_EQ(contentBoundsFlattenCount(), before) << "the menu opened";
        EXPECT_TRUE(main->routeCommand(kTrimMargins));
        EXPECT_EQ(doc->state.getWidth() < c.width, c.margin) << "trimmed";
    }
}

// With a document open and nothing happening the program does not wake: the redraw and animation
// timers stop once the picture is drawn, and a change starts them again until it is drawn.
TEST_F(IdleWork, TimersRunOnlyWhileThereIsWork) {
    ASSERT_NE(start(picture("idle.png", 400, 300, true)), nullptr);
    EXPECT_TRUE(pumpUntil([&] { return timersStopped(); }, 3000))
        << "redraw " << main->timerArmed(kRedrawTimer) << " animation "
        << main->timerArmed(kAnimationTimer);
    EXPECT_EQ(view->drawProgressive(1000, false), 0) << "stopped before the picture was drawn";

    QApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_TRUE(timersStopped()) << "woken with nothing happening";

    ASSERT_TRUE(main->routeCommand(kFlipLeftRight));
    EXPECT_TRUE(main->timerArmed(kRedrawTimer)) << "a change brings the redraw back";
    EXPECT_TRUE(pumpUntil([&] { return timersStopped(); }, 3000));
    EXPECT_EQ(view->drawProgressive(1000, false), 0) << "the change was left undrawn";
}

// The caret blinking in the tool bar's zoom box is no work for the frame's timers: they stay
// stopped while it blinks, and typing still wakes them.
TEST_F(IdleWork, ACaretBlinkingWakesNoTimer) {
    ASSERT_NE(start(picture("caret.png", 400, 300, true)), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return timersStopped(); }, 3000));
    QApplication::setActiveWindow(main);
    QLineEdit* field = main->mainToolBar().zoomBox()->lineEdit();
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(pumpUntil([&] { return field->hasFocus(); }));
    ASSERT_TRUE(pumpUntil([&] { return timersStopped(); }, 3000)) << "after the focus moved";
    // The caret blinks every half flash time; watch it turn several times.
    int blinks = 0;
    int woken = 0;
    BlinkCounter counter(*field, blinks);
    const int flash = std::max(QApplication::cursorFlashTime(), 200);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3 * flash) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!timersStopped()) ++woken;
    }
    EXPECT_GE(blinks, 3) << "the caret did not blink";
    EXPECT_EQ(woken, 0) << "the caret's blinking woke the timers";
    QTest::keyClick(field, Qt::Key_5);
    EXPECT_FALSE(timersStopped()) << "a key typed into the box wakes them";
}

// レイヤに貼り付け when the layer cannot be made: the command ends with nothing changed, so it
// leaves no step to undo and no modified mark.
TEST_F(IdleWork, ACommandThatChangesNothingLeavesNoStep) {
    ASSERT_NE(start(picture("paste.png", 60, 40, true)), nullptr);
    QImage copied(8, 8, QImage::Format_RGB32);
    copied.fill(Qt::red);
    QApplication::clipboard()->setImage(copied);
    ASSERT_FALSE(doc->IsModified());
    const auto addNewLayer = editBookHooks().addNewLayer;
    editBookHooks().addNewLayer = [](CZudView&) { return 2; };
    const bool ran = main->routeCommand(kPasteIntoNewLayer);
    editBookHooks().addNewLayer = addNewLayer;
    ASSERT_TRUE(ran) << "レイヤに貼り付け is offered with a picture on the clipboard";
    EXPECT_EQ(doc->state.undo.undoCount(), 0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(main->queryCommand(kFileSave).enabled());
}

}  // namespace idle_work_program_test
