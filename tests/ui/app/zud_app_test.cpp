// The application object in this process: start-up with its command line, the second start
// against it, its commands with their greying, recording and playback, idle work and drops.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <sstream>
#include <thread>

#include "app/prefs/zud_regist.h"
#include "app/shell_seams.h"
#include "document/doc_host.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "imgcore/twain/fake_dsm/fake_dsm.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "program/start/program_start.h"
#include "recorder/macro_command_table.h"
#include "recorder/macro_playback.h"
#include "recorder/macro_recording.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tests/ui/app/question_answerer.h"
#include "ui/app/file_drop.h"
#include "ui/app/instance_lock.h"
#include "ui/app/instance_names.h"
#include "ui/app/instance_role.h"
#include "ui/app/save_changes_prompt.h"
#include "ui/app/zud_app.h"
#include "ui/app/zud_doc_template.h"
#include "ui/app/zud_splash_dlg.h"

namespace {

using appuitest::pumpUntil;

// A recorder that takes every step while recording.
class FakeRecorder : public MacroRecordingHost {
  public:
    // Starts switched on, so a test counts recorded steps from its first command; the playback
    // test sets it to false to see that commands then leave nothing.
    bool recording = true;
    // One entry per recorded step, in order, with -1 for a step that carries no command.
    std::vector<int32_t> codes;
    bool isRecording() override { return recording; }
    void recordCommand(std::unique_ptr<CMacroCmd> step) override {
        // The step is owned here and destroyed on return, so its code is copied out and the test
        // never holds a pointer into it.
        codes.push_back(step->command() ? step->command()->getCode() : -1);
    }
};

// Each test calls start() itself, some after preparing files, the environment or the working
// directory. The application lives in the fixture and not in the test body, so TearDown can end it
// even when an ASSERT leaves the test early.
class ZudAppTest : public appuitest::PrivateFoldersTest {
  protected:
    // Some tests end the application themselves to look at what remains. They reset the pointer,
    // and the guard then keeps ExitInstance from running a second time.
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        // The prompt is static and the tests install lambdas that refer to their own locals, so it
        // must not outlast the test that set it.
        CDocument::setSavePrompt(nullptr);
        PrivateFoldersTest::TearDown();
    }

    // A small picture written by Qt's own PNG writer.
    std::filesystem::path picture(const std::string& name) {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(qRgb(200, 40, 10));
        std::filesystem::path path = files() / name;
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value and do not compile
        // in a function that returns one.
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    // Starts the application with the arguments (the program's name added; no splash).
    bool start(std::vector<std::string> arguments = {}) {
        // The program's name takes the first place, as in a real command line, and the test's own
        // arguments follow the option.
        QStringList line{QStringLiteral("lumicraft"), QStringLiteral("-nosplash")};
        for (const std::string& a : arguments) line << QString::fromStdString(a);
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments(line);
        // The dialogs are replaced by lambdas that return at once, since a real one would wait for
        // a user. No setup dialog is given here, which is why the preferences command (33009)
        // stays greyed until a test supplies one.
        AppDialogs dialogs;
        // Notes the folder the dialog was asked to start in and answers with whatever the test has
        // put into chosen by then. An empty list stands for a cancelled dialog.
        dialogs.chooseFilesToOpen = [this](QWidget*, const std::string& folder) {
            openDialogFolders.push_back(folder);
            return chosen;
        };
        dialogs.runAboutDialog = [this] { ++aboutShown; };
        dialogs.selectTwainSource = [](QWidget*) {};
        app->setDialogs(dialogs);
        const bool started = app->InitInstance();
        // In place of the recorder book's, which the start-up installs.
        app->setRecordingHost(&recorder);
        return started;
    }

    // The paths in the template's order. Tests compare the whole list, so a missing, an extra or a
    // misplaced document all fail the same check.
    std::vector<std::string> documentPaths() const {
        std::vector<std::string> paths;
        for (const auto& doc : app->docTemplate()->documents()) paths.push_back(doc->GetPathName());
        return paths;
    }

    // TearDown resets it while the recorder it was pointed to still exists. Left to the members'
    // own destruction, the recorder, declared later, would go first.
    std::unique_ptr<CZudApp> app;
    FakeRecorder recorder;
    // Read at the moment the open dialog runs, so it can be changed between two commands of one
    // test.
    std::vector<std::string> chosen;
    // Gets one entry per open dialog, so its length also tells how often the dialog was run.
    std::vector<std::string> openDialogFolders;
    int aboutShown = 0;
};

TEST_F(ZudAppTest, StartUpOpensTheCommandLineFilesInOrderAndBecomesReady) {
    std::string a = picture("a.png").string();
    picture("b c.png");
    std::filesystem::path before = std::filesystem::current_path();
    // The second file is passed by its bare name, which only resolves when the working directory
    // is the pictures' folder. The space in it shows that an argument is not split.
    std::filesystem::current_path(files());
    bool started = start({a, "b c.png"});
    // The working directory belongs to the whole process, so it is put back before the first
    // ASSERT that could end the test.
    std::filesystem::current_path(before);
    ASSERT_TRUE(started);
    EXPECT_TRUE(app->isRunningInstance());
    // Both, in order, by their full paths; no untitled document.
    EXPECT_EQ(documentPaths(), (std::vector<std::string>{a, (files() / "b c.png").string()}));
    ASSERT_NE(app->m_pMainWnd, nullptr);
    EXPECT_TRUE(app->m_pMainWnd->isVisible());
    ASSERT_EQ(app->m_pMainWnd->children().size(), 2u);
    // Each frame fits its picture (6 x 4) although the main window had only just been shown.
    for (CMDIChildWnd* child : app->m_pMainWnd->children()) {
        ASSERT_NE(child->GetActiveView(), nullptr);
        EXPECT_GE(child->GetActiveView()->width(), 6);
        EXPECT_GE(child->GetActiveView()->height(), 4);
    }
    EXPECT_EQ(CZudSplashDlg::shown(), nullptr);  // "-nosplash"
    // Ready: the lock is held, the socket listens.
    EXPECT_FALSE(InstanceLock::tryTake(firstInstanceLockPath(runtime())).has_value());
    EXPECT_TRUE(std::filesystem::exists(mainInstanceSocketPath(runtime())));
    // The remembered state goes to the Env folder at exit.
    app->ExitInstance();
    // The three state files are looked for only after the object is gone, and the empty pointer
    // tells TearDown that nothing is left to end.
    app.reset();
    EXPECT_TRUE(std::filesystem::exists(folder / "env" / "DialogPos.dat"));
    EXPECT_TRUE(std::filesystem::exists(folder / "env" / "Imgcore.dat"));
    EXPECT_TRUE(std::filesystem::exists(folder / "env" / "BatchFile.dat"));
}

TEST_F(ZudAppTest, WithoutFilesOnlyTheMainFrameShowsAndRecentFilesStayAtFour) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(app->docTemplate()->documents().empty());
    // Six pictures against a list of four: after p0 to p5 the list holds four entries with p5, the
    // last one opened, in front.
    for (int i = 0; i < 6; ++i)
        app->OpenDocumentFile(picture("p" + std::to_string(i) + ".png").c_str());
    ASSERT_EQ(app->recentFiles().size(), 4u);
    EXPECT_EQ(app->recentFiles().front(), (files() / "p5.png").string());
    // Opening an open path activates it: no second document.
    app->OpenDocumentFile((files() / "." / "p0.png").c_str());
    // The path with "/./" in it is spelled differently from the one p0 was opened by, so the count
    // stays at 6 only if both are brought to the same form before they are compared.
    EXPECT_EQ(app->docTemplate()->documents().size(), 6u);
}

// After the application has gone, nothing it installed may open a message no one answers, and a
// recorded step finds no document or view to play on.
TEST_F(ZudAppTest, ItsLinksToTheUserGoWithIt) {
    ASSERT_TRUE(start());
    // Both links are seen set first; otherwise the null checks after the exit would also pass if
    // the start-up had never installed them.
    EXPECT_NE(docHost().showStop, nullptr);
    EXPECT_NE(shellSeams().showStopMessage, nullptr);
    app->ExitInstance();
    app.reset();
    const DocHost& host = docHost();
    EXPECT_EQ(host.showStop, nullptr);
    EXPECT_EQ(host.askYesNo, nullptr);
    EXPECT_EQ(host.askSaveLoss, nullptr);
    EXPECT_EQ(host.activeDocument, nullptr);
    EXPECT_EQ(host.mainWindow, nullptr);
    EXPECT_EQ(shellSeams().showStopMessage, nullptr);
    std::vector<uint8_t> block(8);
    EXPECT_EQ(dispatchMacroStep(kMacroDoc, 0, false, false, block), kMacroPlayNotApplicable);
    EXPECT_EQ(dispatchMacroStep(kMacroView, 0, false, false, block), kMacroPlayNotApplicable);
}

// The second start runs in a thread because this one has to go on pumping events for the first
// instance, which receives the files meanwhile. Called directly, the hand-over would wait on an
// instance that gets no chance to answer.
TEST_F(ZudAppTest, ASecondStartInThisProcessHandsItsFilesOver) {
    ASSERT_TRUE(start({picture("a.png").string()}));
    std::string b = picture("b.png").string();
    std::ostringstream errors;
    InstanceRole second;
    bool done = false;
    std::thread client([&] {
        // The unknown option and the argument of more than 5000 characters travel along with b.
        // The list at the end shows that neither opened a document nor kept b from opening.
        second = takeInstanceRole({b, "-x", "/" + std::string(5000, 'z')}, {}, errors);
        done = true;
    });
    EXPECT_TRUE(pumpUntil([&] { return done; }, 40000));
    // The results are read only after the join, when the thread has finished writing second and
    // errors.
    client.join();
    // Two lock holders: the second is refused and ends after the hand-over.
    EXPECT_FALSE(second.lock.has_value());
    // Handing over to the running instance counts as a success, so the exit code is 0 although the
    // lock was refused.
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_NE(errors.str().find("refused"), std::string::npos);
    // The client's return does not mean that b is open already: the first instance opens it from
    // its own event loop, so the test pumps until the second document is there.
    EXPECT_TRUE(pumpUntil([&] { return documentPaths().size() == 2; }));
    EXPECT_EQ(documentPaths(), (std::vector<std::string>{(files() / "a.png").string(), b}));
}

TEST_F(ZudAppTest, CommandsNobodyCanRunAreGreyed) {
    ASSERT_TRUE(start());
    struct Case {
        uint32_t id;
        bool enabled;
        const char* why;
    };
    // Whether a source manager is found depends on the machine, so the two TWAIN rows expect what
    // the application itself found at start-up instead of a fixed answer.
    const bool twain = app->twainInstalled != 0;
    const Case cases[] = {
        {57600, true, "File New"},
        {57601, true, "File Open"},
        {33006, twain, "TWAIN select follows the source manager"},
        {33007, twain, "TWAIN acquire follows the source manager"},
        {33009, false, "preferences: no dialog yet"},
        {35043, false, "ICC settings: no dialog yet"},
        {33801, true, "Close All"},
        {57664, true, "About"},
        {33010, false, "Suspend is always greyed"},
        {57666, false, "help index: no help file"},
        {57667, false, "help finder"},
        {57669, false, "context help"},
        {57670, false, "help"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app->m_pMainWnd->queryCommand(c.id).enabled(), c.enabled) << c.why;
    // The greying follows the dialogs set at the time of the query: once a setup dialog is
    // supplied, the same running application offers 33009.
    AppDialogs withSetup;
    withSetup.runSetupDialog = [] { return true; };
    app->setDialogs(withSetup);
    EXPECT_TRUE(app->m_pMainWnd->queryCommand(33009).enabled());
    // The ICC dialog set alone ungreys its command, which runs it unrecorded.
    int iccRuns = 0;
    // Counts the run and answers true, since the count is already 1 when it is compared with 0.
    app->setIccDialog([&iccRuns] { return ++iccRuns > 0; });
    EXPECT_TRUE(app->m_pMainWnd->queryCommand(35043).enabled());
    // Setting the ICC dialog leaves the setup dialog given before it in place.
    EXPECT_TRUE(app->m_pMainWnd->queryCommand(33009).enabled());
    EXPECT_TRUE(app->m_pMainWnd->routeCommand(35043));
    EXPECT_EQ(iccRuns, 1);
}

TEST_F(ZudAppTest, FileNewMakesAnUntitledDocumentWithoutAsking) {
    ASSERT_TRUE(start());
    // The flow without a dialog: the new-document dialog's own test answers it.
    docHost().runNewDocDialog = nullptr;
    EXPECT_TRUE(app->m_pMainWnd->routeCommand(57600));
    // Played back with its four values it answers "created".
    EXPECT_EQ(app->playAppCommand(100, 1, 0, nullptr, 0), 1);
    // One document comes from the menu command and one from the playback.
    ASSERT_EQ(app->docTemplate()->documents().size(), 2u);
    const auto* first = dynamic_cast<const CZudDoc*>(app->docTemplate()->documents()[0].get());
    ASSERT_NE(first, nullptr);
    // rfind with position 0 can match only at the start, so a result of 0 means the title begins
    // with the text, whatever follows it.
    EXPECT_EQ(first->GetTitle().rfind("名称未設定1", 0), 0u) << first->GetTitle();
    // Each untitled document goes by its own number, without the view's readouts.
    const CDocument& second = *app->docTemplate()->documents()[1];
    // The opening bracket after the number is part of the check: the title carries readouts there,
    // while baseName and the question built from it below must come without them.
    EXPECT_EQ(second.GetTitle().rfind("名称未設定2 (", 0), 0u) << second.GetTitle();
    EXPECT_EQ(second.baseName(), "名称未設定2");
    EXPECT_EQ(saveChangesQuestion(second), "名称未設定2 への変更を保存しますか？");
    // The defaults of a new document, taken without a dialog.
    EXPECT_EQ(first->state.info.width, 640);
    EXPECT_EQ(first->state.info.height, 480);
    EXPECT_EQ(currentMenuCommand(), 0);
}

TEST_F(ZudAppTest, TheFirstFileOpenStartsInTheHomeFolder) {
    const char* saved = std::getenv("HOME");
    // Copied into a string at once, because the setenv that follows may invalidate the pointer
    // getenv returned.
    const std::string savedHome = saved ? saved : "";
    ::setenv("HOME", (folder / "home").c_str(), 1);
    const bool started = start();
    // An empty choice cancels the dialog; only the folder it was opened with matters here.
    chosen.clear();
    // Without a successful start there may be no main window to route to. The ASSERT on it waits
    // until HOME has been put back.
    if (started) app->m_pMainWnd->routeCommand(57601);
    ::setenv("HOME", savedHome.c_str(), 1);
    ASSERT_TRUE(started);
    EXPECT_EQ(openDialogFolders, std::vector<std::string>{(folder / "home").string()});
}

TEST_F(ZudAppTest, FileOpenOpensEveryChosenFileAndRemembersTheFirstFolder) {
    ASSERT_TRUE(start());
    // The remembered folder need not exist: it reaches the dialog just as it is stored.
    getRegist().loadDirName = "/start/here";
    // The folder has to exist for "sub/../y.png" to lead to a file. The document is then expected
    // under the plain path, without the detour.
    std::filesystem::create_directories(files() / "sub");
    picture("y.png");
    chosen = {picture("x.png").string(), (files() / "sub/../y.png").string()};
    EXPECT_TRUE(app->m_pMainWnd->routeCommand(57601));
    EXPECT_EQ(openDialogFolders, std::vector<std::string>{"/start/here"});
    EXPECT_EQ(documentPaths(), (std::vector<std::string>{(files() / "x.png").string(),
                                                         (files() / "y.png").string()}));
    EXPECT_EQ(getRegist().loadDirName, files().string());
    // Cancelled: nothing opens and the folder stays.
    chosen.clear();
    getRegist().loadDirName = "/kept";
    // Code 101 is File Open played back; with nothing chosen it answers 0.
    EXPECT_EQ(app->playAppCommand(101, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(getRegist().loadDirName, "/kept");
    EXPECT_EQ(app->docTemplate()->documents().size(), 2u);
}

TEST_F(ZudAppTest, PlaybackCodesAndRecording) {
    ASSERT_TRUE(start());
    int setupRuns = 0;
    bool setupAnswer = true;
    // Keeps each on or off the application asks for. The expected list below has one element,
    // false, so a second switch or one to on would fail.
    std::vector<bool> packTimer;
    AppDialogs dialogs;
    dialogs.chooseFilesToOpen = [](QWidget*, const std::string&) {
        return std::vector<std::string>{};
    };
    dialogs.runSetupDialog = [&] {
        ++setupRuns;
        return setupAnswer;
    };
    dialogs.runAboutDialog = [this] { ++aboutShown; };
    int twainSelections = 0;
    dialogs.selectTwainSource = [&](QWidget*) { ++twainSelections; };
    app->setDialogs(dialogs);
    app->idleHooks().setPackTimer = [&](bool on) { packTimer.push_back(on); };
    struct Case {
        int32_t code, result;
        const char* why;
    };
    // The codes are played without arguments. 109, 110, 999 and 0 all answer 2, so that answer
    // alone does not tell whether something ran; the run counters after the loop do.
    for (Case c : {Case{109, 2, "TWAIN select answers 2 whatever happened"},
                   Case{110, 2, "TWAIN acquire answers 2"}, Case{115, 1, "preferences confirmed"},
                   Case{1001, 1, "about"}, Case{999, 2, "any other code does nothing"},
                   Case{0, 2, "code 0"}, Case{101, 0, "open cancelled"}})
        EXPECT_EQ(app->playAppCommand(c.code, 0, 0, nullptr, 0), c.result) << c.why;
    // Only code 115 runs the setup dialog, once, though seven codes were played.
    EXPECT_EQ(setupRuns, 1);
    EXPECT_EQ(aboutShown, 1);
    EXPECT_EQ(twainSelections, 1);
    // Confirmed preferences disarm the idle packing until the next idle time.
    EXPECT_EQ(packTimer, std::vector<bool>{false});
    setupAnswer = false;
    EXPECT_EQ(app->playAppCommand(115, 0, 0, nullptr, 0), 0);
    // Playback records nothing; the menu commands record their codes while recording.
    EXPECT_TRUE(recorder.codes.empty());
    // The recorder's table gives the preferences (115) and TWAIN selection (109) no target: their
    // commands record nothing even when they ran.
    app->m_pMainWnd->routeCommand(57664);
    // The preferences are confirmed again, so the missing record below cannot be put down to a
    // cancelled dialog.
    setupAnswer = true;
    app->m_pMainWnd->routeCommand(33009);
    app->m_pMainWnd->routeCommand(33006);
    app->m_pMainWnd->routeCommand(57664);
    // Four commands were routed, About, preferences, TWAIN select and About, and only the two
    // About commands left their code 1001.
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{1001, 1001}));
    recorder.recording = false;
    app->m_pMainWnd->routeCommand(57664);
    EXPECT_EQ(recorder.codes.size(), 2u);
}

TEST_F(ZudAppTest, CloseAllAsksFirstAndStopsOnCancel) {
    ASSERT_TRUE(start({picture("a.png").string(), picture("b.png").string()}));
    // Only changed documents ask before they close, so both are marked as changed.
    for (const auto& doc : app->docTemplate()->documents()) doc->SetModifiedFlag(true);
    int asked = 0;
    CDocument::setSavePrompt([&](CDocument&) {
        ++asked;
        return CDocument::SavePromptAnswer::cancel;
    });
    app->m_pMainWnd->routeCommand(33801);
    // Two documents would ask, but cancel at the first ends the whole command: one question, and
    // both documents stay.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(app->docTemplate()->documents().size(), 2u);
    CDocument::setSavePrompt([&](CDocument&) {
        ++asked;
        return CDocument::SavePromptAnswer::discard;
    });
    app->m_pMainWnd->routeCommand(33801);
    // The condition is never true, so this just runs the event loop until the limit of 50 has
    // passed, and the result is of no interest.
    pumpUntil([] { return false; }, 50);
    EXPECT_TRUE(app->docTemplate()->documents().empty());
}

// File > Close takes the active document down while its frame is only deleted later: the view
// must let go of the document's tree first (the sanitizer build catches a late touch).
TEST_F(ZudAppTest, FileCloseTakesTheActiveDocumentAndItsFrameDown) {
    std::string a = picture("a.png").string();
    std::string b = picture("b.png").string();
    ASSERT_TRUE(start({a, b}));
    ASSERT_EQ(app->m_pMainWnd->children().size(), 2u);
    app->m_pMainWnd->routeCommand(57602);
    pumpUntil([] { return false; }, 50);
    // Qt holds back the events of deleteLater while events are merely processed from code, so they
    // are sent explicitly. Without this the closed frame could still be counted among the
    // children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(documentPaths().size(), 1u);
    EXPECT_EQ(app->m_pMainWnd->children().size(), 1u);
    // Nothing here activates the window that is left, so the second close also needs it to have
    // become the active one by itself.
    app->m_pMainWnd->routeCommand(57602);
    pumpUntil([] { return false; }, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(documentPaths().empty());
    EXPECT_TRUE(app->m_pMainWnd->children().empty());
}

TEST_F(ZudAppTest, IdleRunsThroughCount1000AndRearmsThePackTimer) {
    ASSERT_TRUE(start());
    int rearmed = 0, thumbnails = 0, engine = 0;
    // The whole set of hooks is replaced by counters, so no real idle work mixes into the numbers.
    app->idleHooks() = AppIdleHooks{
        .advanceThumbnails =
            [&] {
                ++thumbnails;
                return false;
            },
        .engineIdleOutsideView = [&] { ++engine; },
        .setPackTimer = [&](bool on) { rearmed += on; },
    };
    for (long count : {0L, 1L, 99L, 100L, 999L}) EXPECT_TRUE(app->OnIdle(count)) << count;
    EXPECT_FALSE(app->OnIdle(1000));  // the framework's answer
    // A bool adds 1 when true and 0 when false. Five calls in the loop and the one with 1000 make
    // 6, so the timer was switched on at each of them.
    EXPECT_EQ(rearmed, 6);
    // The thumbnails and the engine get just one turn in the same six calls: their work depends on
    // the count, the timer's does not.
    EXPECT_EQ(thumbnails, 1);
    EXPECT_EQ(engine, 1);
}

TEST_F(ZudAppTest, DroppedLocalFilesOpenOthersAreRefused) {
    ASSERT_TRUE(start());
    std::string a = picture("a.png").string();
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.com/a.png"))});
    // The path of an existing picture, but as plain text: only file URLs count as dropped files.
    QMimeData text;
    text.setText(QString::fromStdString(a));
    // A web address ahead of a local file: the address is passed over without costing the drop its
    // usable file.
    QMimeData mixed;
    mixed.setUrls({QUrl(QStringLiteral("https://example.com/x.png")),
                   QUrl::fromLocalFile(QString::fromStdString(a))});
    EXPECT_TRUE(droppedLocalFiles(remote).empty());
    EXPECT_TRUE(droppedLocalFiles(text).empty());
    EXPECT_EQ(droppedLocalFiles(mixed), std::vector<std::string>{a});

    QWidget* frame = app->m_pMainWnd;
    const QPointF at(10, 10);
    // sendEvent returns after the window has handled the event, so the refusal can be read from it
    // at once.
    for (QMimeData* data : {&remote, &text}) {
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &drop);
        EXPECT_FALSE(drop.isAccepted());
    }
    EXPECT_TRUE(app->docTemplate()->documents().empty());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mixed, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mixed, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The drop only accepts the files and they are opened later from the event loop, so the list
    // is waited for and not read directly.
    EXPECT_TRUE(
        appuitest::pumpUntil([&] { return documentPaths() == std::vector<std::string>{a}; }));
}

// Opening a dropped file may tell the user it cannot be read: the message comes after the drop
// has been answered, never inside it (the drag's data and its source are gone by then).
TEST_F(ZudAppTest, ADroppedFilesMessageComesAfterTheDrop) {
    ASSERT_TRUE(start());
    const std::filesystem::path notes = folder / "files" / "notes.txt";
    // The file exists and is local, so the drop accepts it; only the attempt to open it finds that
    // it is no picture.
    appuitest::writeFile(notes, "plain text");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(notes.string()))});
    // Set up before the drop, so that it can answer a message whenever one appears; a message box
    // without an answer would hold up the test.
    appuitest::QuestionAnswerer answerer(QMessageBox::Ok);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app->m_pMainWnd, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app->m_pMainWnd, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Read straight after sendEvent, before any event is pumped, so a message shown while the drop
    // was being handled would already be listed.
    EXPECT_TRUE(answerer.texts.empty()) << "a message was shown inside the drop";
    EXPECT_TRUE(appuitest::pumpUntil([&] { return !answerer.texts.empty(); }));
    EXPECT_TRUE(app->docTemplate()->documents().empty());
}

}  // namespace

namespace {

TEST_F(ZudAppTest, TheApplicationsFilterTakesThePressThatEndsTheSplash) {
    ASSERT_TRUE(start());
    // A widget that counts the presses it receives.
    class PressCounter : public QWidget {
      public:
        int presses = 0;

      protected:
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    } target;
    // start() passes "-nosplash", so the splash has to be allowed again before it can be shown.
    CZudSplashDlg::enable(true);
    CZudSplashDlg::showSplash();
    ASSERT_NE(CZudSplashDlg::shown(), nullptr);
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The press goes to a widget that has nothing to do with the splash. sendEvent runs the
    // application's event filters first, and there the press is taken.
    QCoreApplication::sendEvent(&target, &press);
    EXPECT_EQ(CZudSplashDlg::shown(), nullptr);
    EXPECT_EQ(target.presses, 0);  // swallowed
    QMouseEvent again(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &again);
    EXPECT_EQ(target.presses, 1);  // without a splash presses pass
    // The setting is static and would otherwise reach the tests that follow in this process.
    CZudSplashDlg::enable(false);
}

}  // namespace

namespace {

// The scripted scanner module beside the build's library (built with the image library).
class ScriptedScanner {
  public:
    // Loads the module and gives it its script before the application starts. A later load of the
    // same file in this process shares this copy, so the script set here holds for the program
    // too. When the module cannot be loaded, neither the environment nor a script is set, and
    // loaded() tells the test to skip.
    explicit ScriptedScanner(const std::string& script) {
        folder_ =
            (QCoreApplication::applicationDirPath() + QStringLiteral("/../../imgcore/twain/fake"))
                .toStdString();
        module_ = ::dlopen((folder_ + "/twain_32.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module_) return;
        ::setenv("IMGCORE_TWAIN_DIR", folder_.c_str(), 1);
        auto configure =
            reinterpret_cast<FakeTwainConfigureFn>(::dlsym(module_, "FakeTwain_Configure"));
        configure(script.c_str());
    }
    ~ScriptedScanner() {
        // Gives back only the reference taken in the constructor; the module stays loaded while
        // another user holds one.
        if (module_) ::dlclose(module_);
    }
    bool loaded() const { return module_ != nullptr; }

  private:
    std::string folder_;
    void* module_ = nullptr;
};

// Three scripted images of 8 x 6 must become three changed documents of that size, while the
// recorder gets a single step for the whole acquisition.
TEST_F(ZudAppTest, TwainAcquisitionMakesOneModifiedDocumentPerImage) {
    // Must stand before start(), because the application looks for a source manager while it
    // starts.
    ScriptedScanner scanner("events=scan,close;images=3;width=8;height=6");
    if (!scanner.loaded()) GTEST_SKIP() << "the scripted scanner module is not built";
    ASSERT_TRUE(start());
    ASSERT_EQ(app->twainInstalled, 1);
    EXPECT_TRUE(app->m_pMainWnd->queryCommand(33007).enabled());
    EXPECT_TRUE(app->m_pMainWnd->routeCommand(33007));
    const auto& documents = app->docTemplate()->documents();
    // No events are pumped in between: the documents are all there when the command returns.
    ASSERT_EQ(documents.size(), 3u);
    for (const auto& document : documents) {
        const auto* doc = dynamic_cast<const CZudDoc*>(document.get());
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(doc->state.info.width, 8);
        EXPECT_EQ(doc->state.info.height, 6);
    }
    // Acquisition records its step (code 110); the request keeps no tree behind.
    EXPECT_EQ(recorder.codes, std::vector<int32_t>{110});
    EXPECT_EQ(newDocumentRequest().pendingTree, nullptr);
    // Played back it answers 2 whatever happened.
    EXPECT_EQ(app->playAppCommand(110, 0, 0, nullptr, 0), 2);
}

}  // namespace
