// A print, a batch step and a recorder's play keep their document whole while they run the event
// loop: every way a user closes the document meanwhile (its window's ×, 閉じる, the open-file
// book's 閉じる) is refused with the message and the document stays as it is, a quit is refused
// with its own message, and once the work ends the document, the menus and the books are free.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "document/zud_doc.h"
#include "engine/filter/point/point_filters.h"
#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/run/cfilter_base.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"
#include "recorder/macro.h"
#include "recorder/macro_cmd.h"
#include "recorder/macro_command_table.h"
#include "tests/ui/app/held_filter_run.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/question_answerer.h"
#include "ui/app/dde_client.h"
#include "ui/app/instance_names.h"
#include "ui/app/zud_doc_template.h"
#include "ui/books/batch/macro_batch_run.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/macro_messages.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"
#include "ui/books/openfile/cp_book_file_box.h"
#include "ui/books/openfile/file_book_rules.h"
#include "ui/filter_dialogs/filter_dialog_makers.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/print/print_status_window.h"

namespace {

using appuitest::pumpUntil;

constexpr uint32_t kPlayHeldFilter = 33439;  // the Filter menu's タイル, run by the held filter
constexpr uint32_t kPlayFileClose = 57602, kPlayPrintDirect = 57608;
constexpr char kPlayBusyQuitText[] = "処理中のため、終了できません。";

using PlayGate = heldrun::Gate;

class BusyPrintBatchProgramTest : public heldrun::HeldRunProgramTest {
  public:
    void SetUp() override {
        HeldRunProgramTest::SetUp();
        platform::setPrinterDirectory(nullptr);
        platform::selectPrinter({platform::kPdfPrinterDriver, platform::kPdfPrinterDevice,
                                 pdf().string(), 1, platform::DeviceMode{}});
    }
    void TearDown() override {
        HeldRunProgramTest::TearDown();
        platform::resetAppPrinter();
    }

    std::filesystem::path pdf() const { return files() / "print.pdf"; }

    void start() { startHeld(kPlayHeldFilter); }

    bool documentOpen(const CDocument* which) const {
        for (const auto& d : app->docTemplate()->documents())
            if (d.get() == which) return true;
        return false;
    }

    // A recorder of the given steps in the recorder book, made current; its number.
    int32_t addRecorder(const std::vector<int32_t>& commands) {
        MacroBookList& list = recorderBook()->rows().list();
        auto recorder = std::make_unique<CMacro>();
        for (const int32_t command : commands)
            recorder->steps.push_back(
                std::make_unique<CMacroCmd>(macroCodeOfCommand(command), false, true, false));
        list.recorders.push_back(std::move(recorder));
        list.current = {int32_t(list.recorders.size()) - 1, -1};
        return int32_t(list.recorders.size());
    }

    // While `busyNow` holds (checked as the loop runs), every close of the document and a quit
    // are tried once, each answered with OK; then `release` lets the work end. The trial says
    // whether the routes were tried.
    struct RouteTrial {
        bool tried = false;
        QTimer timer;
    };
    void tryClosesWhile(RouteTrial& trial, std::function<bool()> busyNow,
                        std::function<void()> release = {}) {
        trial.timer.setInterval(0);
        QObject::connect(&trial.timer, &QTimer::timeout, [this, &trial, busyNow, release] {
            if (trial.tried || !busyNow()) return;
            trial.tried = true;
            trial.timer.stop();
            tryEveryClose();
            if (release) release();
        });
        trial.timer.start();
    }

    void tryEveryClose() {
        struct Route {
            const char* why;
            std::function<void()> close;
            const char* message;
        };
        const Route routes[] = {
            {"the window's ×", [this] { frame().MDIGetActive()->close(); }, kDocumentBusyText},
            {"閉じる", [this] { frame().routeCommand(kPlayFileClose); }, kDocumentBusyText},
            {"the open-file book's 閉じる",
             [] {
                 auto* files =
                     dynamic_cast<CpBookFileBox*>(CpBookBox::instance()->page(kFileBookTab));
                 ASSERT_NE(files, nullptr);
                 files->runCommand(filebook::FileCommand::close);
             },
             kDocumentBusyText},
            {"the main window's close", [this] { frame().close(); }, kPlayBusyQuitText},
        };
        for (const Route& route : routes) {
            SCOPED_TRACE(route.why);
            appuitest::QuestionAnswerer answer(QMessageBox::Ok);
            route.close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(pumpUntil([&answer] { return !answer.texts.empty(); }, 3000));
            EXPECT_EQ(answer.texts, std::vector<std::string>{route.message}) << "refused, told why";
            EXPECT_TRUE(documentOpen(doc)) << "the document stays";
            EXPECT_FALSE(doc->views().empty());
            EXPECT_TRUE(frame().isVisible()) << "the program stays";
        }
    }

    // The work ended: the document is free and whole, the menus and books work, and a close
    // now goes through unasked for anything but its changes.
    void expectFreeAfterwards() {
        EXPECT_TRUE(documentOpen(doc));
        EXPECT_FALSE(doc->isBusy());
        EXPECT_TRUE(frame().isEnabled());
        EXPECT_TRUE(frame().menuBar()->isEnabled());
        EXPECT_TRUE(CpBookBox::instance()->page(kLayerBookTab)->isEnabled());
        EXPECT_TRUE(frame().queryCommand(kPlayHeldFilter).enabled());
        doc->SetModifiedFlag(false);
        appuitest::QuestionAnswerer answer(QMessageBox::Ok);
        frame().routeCommand(kPlayFileClose);
        EXPECT_TRUE(pumpUntil([this] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !documentOpen(doc);
        }));
        EXPECT_TRUE(answer.texts.empty());
    }
};

TEST_F(BusyPrintBatchProgramTest, ClosesAndQuitWaitForAPrint) {
    start();
    RouteTrial trial;
    tryClosesWhile(trial, [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [](QWidget* w) {
            return dynamic_cast<PrintStatusWindow*>(w) && w->isVisible();
        });
    });
    ASSERT_TRUE(frame().queryCommand(kPlayPrintDirect).enabled());
    frame().routeCommand(kPlayPrintDirect);
    EXPECT_TRUE(trial.tried) << "the routes were tried while the pages went out";
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(pdf(), ec), 0u) << "the print went on to its end";
    EXPECT_EQ(picture("after.png"), before);
    expectFreeAfterwards();
}

TEST_F(BusyPrintBatchProgramTest, ClosesAndQuitWaitForABatchStep) {
    start();
    MacroBatchOptions options;
    options.settings.source = MacroBatchSource::openDocuments;
    options.settings.saveMode = MacroBatchSave::none;
    options.settings.recorder = addRecorder({kPlayHeldFilter});
    std::vector<std::string> batchMessages;
    options.message = [&batchMessages](const std::string& text, bool) {
        batchMessages.push_back(text);
    };
    options.shiftHeld = [] { return false; };
    RouteTrial trial;
    tryClosesWhile(
        trial, [] { return PlayGate::started.load() == 1; }, [] { PlayGate::open = true; });
    EXPECT_EQ(runBatchWith(options), MacroBatchEnd::completed);
    EXPECT_TRUE(trial.tried);
    EXPECT_EQ(batchMessages, std::vector<std::string>{kBatchDoneText});
    EXPECT_EQ(PlayGate::finished.load(), 1) << "the step ran to its end";
    QImage negated = before;
    negated.invertPixels();
    EXPECT_EQ(picture("after.png"), negated);
    expectFreeAfterwards();
}

TEST_F(BusyPrintBatchProgramTest, ClosesAndQuitWaitForARecorderPlay) {
    start();
    addRecorder({kPlayHeldFilter});
    RouteTrial trial;
    tryClosesWhile(
        trial, [] { return PlayGate::started.load() == 1; }, [] { PlayGate::open = true; });
    EXPECT_EQ(recorderBook()->rows().playRecorder(false, false), 1);
    EXPECT_TRUE(trial.tried);
    EXPECT_EQ(PlayGate::finished.load(), 1);
    QImage negated = before;
    negated.invertPixels();
    EXPECT_EQ(picture("after.png"), negated);
    expectFreeAfterwards();
}

// The play's own 閉じる still closes the document it held for the step before: not refused as
// busy, only asked whether to save the change the play made.
TEST_F(BusyPrintBatchProgramTest, ARecordedCloseGoesThroughThePlaysHold) {
    start();
    addRecorder({kPlayHeldFilter, int32_t(kPlayFileClose)});
    PlayGate::open = true;
    appuitest::QuestionAnswerer answer(QMessageBox::No);
    EXPECT_EQ(recorderBook()->rows().playRecorder(false, false), 1);
    EXPECT_EQ(PlayGate::finished.load(), 1);
    EXPECT_TRUE(pumpUntil([this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !documentOpen(doc);
    })) << "the recorder closed its document";
    ASSERT_EQ(answer.texts.size(), 1u) << "the save question alone, no busy refusal";
    EXPECT_NE(answer.texts[0], kDocumentBusyText);
    EXPECT_TRUE(frame().menuBar()->isEnabled());
}

// The user brings another window forward while a recorded filter still runs: the play waits for
// that run, and only then plays its next step, on its own document again.
TEST_F(BusyPrintBatchProgramTest, APlayWaitsForItsRunWhenAnotherWindowComesForward) {
    start();
    auto* other = dynamic_cast<CZudDoc*>(app->OpenDocumentFile(picturePath("other.png").c_str()));
    ASSERT_NE(other, nullptr);
    CMDIChildWnd* mine = doc->views().front()->GetParentFrame();
    CMDIChildWnd* theirs = other->views().front()->GetParentFrame();
    frame().mdiArea()->setActiveSubWindow(mine);
    ASSERT_EQ(frame().GetActiveDocument(), doc);
    addRecorder({kPlayHeldFilter, kPlayHeldFilter});
    // The window comes forward from the loop the play waits in, and the run is let go a while
    // later from that loop too.
    int startedWhileHeld = -1;
    bool busyWhileHeld = false;
    std::chrono::steady_clock::time_point forward;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (PlayGate::started.load() == 0 || PlayGate::open.load()) return;
        if (frame().GetActiveDocument() == doc) {
            frame().mdiArea()->setActiveSubWindow(theirs);
            EXPECT_EQ(frame().GetActiveDocument(), other) << "the other window is in front";
            forward = std::chrono::steady_clock::now();
            return;
        }
        if (std::chrono::steady_clock::now() - forward < std::chrono::milliseconds(300)) return;
        startedWhileHeld = PlayGate::started.load();
        busyWhileHeld = doc->isBusy();
        PlayGate::open = true;
    });
    watch.start();
    EXPECT_EQ(recorderBook()->rows().playRecorder(false, false), 1);
    EXPECT_TRUE(pumpUntil([] { return PlayGate::finished.load() == 2; }));
    EXPECT_EQ(startedWhileHeld, 1) << "no second run while the first goes on";
    EXPECT_TRUE(busyWhileHeld);
    EXPECT_EQ(picture("after.png"), before) << "the play's document, negated twice";
    EXPECT_FALSE(other->IsModified()) << "the window in front is not played on";
    EXPECT_FALSE(doc->isBusy());
    EXPECT_FALSE(other->isBusy());
    EXPECT_TRUE(frame().menuBar()->isEnabled());
}

// A step's message (and any dialog a replayed step shows) comes up while the play holds the
// document: the user can answer it.
TEST_F(BusyPrintBatchProgramTest, AStepsMessageDuringAPlayTakesTheUsersAnswer) {
    start();
    addRecorder({kPlayHeldFilter, kPlayHeldFilter});
    CMacroCmd& second = *recorderBook()->rows().list().recorders.back()->steps.back();
    second.setFlagMessage(true);
    second.setFlagContinue(true);
    second.setMessage("ok");
    PlayGate::open = true;
    bool shown = false, usable = false;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* message = dynamic_cast<CMacroPutMessage*>(QApplication::activeModalWidget());
        if (!message) return;
        shown = true;
        usable = message->isEnabled();
        message->accept();  // 続行
    });
    answer.start();
    EXPECT_EQ(recorderBook()->rows().playRecorder(false, false), 1);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(usable) << "the message takes clicks and keys";
    EXPECT_EQ(PlayGate::finished.load(), 2) << "continued";
}

// A second start hands a file over while a recorded filter still runs: the file waits for the
// play's end, so the play's next step acts on the document it played on, not on the newcomer.
TEST_F(BusyPrintBatchProgramTest, AFileHandedOverDuringAPlayWaitsForItsEnd) {
    start();
    const std::filesystem::path handed = picturePath("handed.png");
    addRecorder({kPlayHeldFilter, kPlayHeldFilter});
    std::thread client;
    std::atomic<bool> delivered = false;
    int code = -1;
    std::ostringstream errors;
    size_t openWhilePlaying = 0;
    std::chrono::steady_clock::time_point deliveredAt;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (PlayGate::started.load() != 1 || PlayGate::open.load()) return;
        if (!client.joinable()) {
            client = std::thread([&] {
                code = forwardToRunningInstance(mainInstanceSocketPath(runtime()),
                                                {handed.string()}, errors);
                delivered = true;
            });
            return;
        }
        if (!delivered.load()) return;
        if (deliveredAt == std::chrono::steady_clock::time_point{})
            deliveredAt = std::chrono::steady_clock::now();
        if (std::chrono::steady_clock::now() - deliveredAt < std::chrono::milliseconds(300) &&
            app->docTemplate()->documents().size() == 1)
            return;
        openWhilePlaying = app->docTemplate()->documents().size();
        PlayGate::open = true;
    });
    watch.start();
    EXPECT_EQ(recorderBook()->rows().playRecorder(false, false), 1);
    watch.stop();
    if (client.joinable()) client.join();
    EXPECT_EQ(code, 0) << errors.str();
    EXPECT_EQ(openWhilePlaying, 1u) << "the handed file waits for the play";
    EXPECT_EQ(picture("after.png"), before) << "both steps negated the played document";
    EXPECT_TRUE(pumpUntil([this] { return app->docTemplate()->documents().size() == 2; }))
        << "the handed file opens once the play ended";
    auto* opened = dynamic_cast<CZudDoc*>(frame().GetActiveDocument());
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, doc);
    const std::filesystem::path shot = files() / "handed_now.png";
    opened->saveTo(shot);
    EXPECT_EQ(QImage(QString::fromStdString(shot.string())).convertToFormat(QImage::Format_RGB32),
              QImage(QString::fromStdString(handed.string())).convertToFormat(QImage::Format_RGB32))
        << "the handed file as on disk";
}

}  // namespace
