// Documents and templates: opening, re-opening an open path, failures, saving prompts, closing;
// the application's recent-file list, command line and idle turns.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>

#include "platform/docview/command_line_info.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "platform/docview/win_app.h"
#include "platform/settings/user_settings.h"

namespace {

namespace fs = std::filesystem;

// Opens only files that exist; counts saves.
class DocumentsFileDoc : public CDocument {
  public:
    // One counter serves every document and test in the process and nothing resets it between
    // tests, so a test that reads it sets it to 0 first.
    inline static int saves = 0;
    // Success depends on the path existing and the content is never read, so a one-byte file opens
    // and a missing path drives the failure route.
    bool OnOpenDocument(const std::string& path) override { return fs::exists(path); }
    // Nothing is written to disk: a test can see a save through the counter, the document's path
    // and its modified flag, but not through a file.
    bool OnSaveDocument(const std::string&) override {
        ++saves;
        return true;
    }
};

// Each test builds its own world on the stack. Members are destroyed in reverse order, so the
// frame goes before the application that points to it, and the destructor's body runs while both
// still exist.
struct DocumentsWorld {
    fs::path folder;
    CWinApp app;
    CMDIFrameWnd frame;
    // Borrowed: the application owns the template once it is added, so this pointer is good for as
    // long as app lives.
    CDocTemplate* docTemplate = nullptr;

    DocumentsWorld() {
        // The folder takes the running test's name, which keeps tests apart. current_test_info()
        // is null outside a running test, so a world cannot be a global or static object.
        folder = fs::temp_directory_path() /
                 ("docview_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was broken off may have left files or settings here; they would change what
        // the recent list starts with.
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
        // Points the settings at the test's folder before any file is opened, so the recent list
        // starts empty and the user's own settings stay untouched.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((folder / "config").string()));
        app.m_pMainWnd = &frame;
        // The string's fields are split at newlines: an empty one, Image, Image and a last empty
        // one. Untitled documents take their name from here.
        auto owned = std::make_unique<CMultiDocTemplate>(
            129, "\nImage\nImage\n",
            CDocTemplate::Factories{
                .document = [] { return std::make_unique<DocumentsFileDoc>(); },
                .frame = [] { return new CMDIChildWnd; },
                .view = [] { return new CView; },
            });
        // Taken before the move, because owned is null afterwards.
        docTemplate = owned.get();
        app.AddDocTemplate(std::move(owned));
    }
    ~DocumentsWorld() {
        // The prompt is static and may hold references to a test's locals, so it must not outlive
        // the test. The save-as prompt is not cleared here; a test that sets one clears it itself.
        CDocument::setSavePrompt(nullptr);
        fs::remove_all(folder);
    }
    // The temporary stream closes at the end of its statement, so the file is complete on disk
    // before its path is handed out.
    std::string touch(const char* name) const {
        const fs::path path = folder / name;
        std::ofstream(path) << "x";
        return path.string();
    }
};

TEST(DocviewDocuments, AnOpenPathActivatesItsDocumentUnderAnySpelling) {
    DocumentsWorld world;
    const std::string a = world.touch("a.png");
    const std::string b = world.touch("b.png");
    CDocument* first = world.app.OpenDocumentFile(a.c_str());
    CDocument* second = world.app.OpenDocumentFile(b.c_str());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetTitle(), "b.png");
    // Joining with / does not normalise, so the string really holds sub/../a.png. It differs from
    // a as text yet names the same file, and the sub folder exists so that the path resolves.
    const std::string roundabout = (world.folder / "sub" / ".." / "a.png").string();
    EXPECT_EQ(world.app.OpenDocumentFile(roundabout.c_str()), first);
    EXPECT_EQ(world.docTemplate->documents().size(), 2u);
    // b.png was opened last and was in front; finding a.png again has to bring its frame forward,
    // not just return the document.
    EXPECT_EQ(world.frame.MDIGetActive(), first->views().front()->GetParentFrame());
}

TEST(DocviewDocuments, AFailedOpenLeavesNoDocumentOrFrame) {
    DocumentsWorld world;
    const std::string missing = (world.folder / "missing.png").string();
    EXPECT_EQ(world.app.OpenDocumentFile(missing.c_str()), nullptr);
    // Lets pending events run, so the checks see the settled state and not a frame still on its
    // way out.
    QApplication::processEvents();
    EXPECT_TRUE(world.docTemplate->documents().empty());
    EXPECT_TRUE(world.frame.children().empty());
    EXPECT_TRUE(world.app.recentFiles().empty());
}

TEST(DocviewDocuments, UntitledDocumentsAreNumberedFromOne) {
    DocumentsWorld world;
    EXPECT_EQ(world.docTemplate->OpenDocumentFile(nullptr)->GetTitle(), "Image1");
    EXPECT_EQ(world.docTemplate->OpenDocumentFile(nullptr)->GetTitle(), "Image2");
    std::string text;
    // The third field supplies this name, the same Image that the titles above carry before their
    // number. A field the string does not supply answers false.
    EXPECT_TRUE(world.docTemplate->GetDocString(text, CDocTemplate::fileNewName));
    EXPECT_EQ(text, "Image");
    EXPECT_FALSE(world.docTemplate->GetDocString(text, CDocTemplate::regFileTypeName));
}

// Works through one unmodified and one modified untitled document: cancel stops the round, save
// without a path fails, and save with a path succeeds and leaves nothing to ask about.
TEST(DocviewDocuments, SavePromptAnswersDecideWhetherDocumentsClose) {
    DocumentsWorld world;
    CDocument* clean = world.docTemplate->OpenDocumentFile(nullptr);
    CDocument* dirty = world.docTemplate->OpenDocumentFile(nullptr);
    dirty->SetModifiedFlag();
    int asked = 0;
    CDocument::setSavePrompt([&asked](CDocument&) {
        ++asked;
        return CDocument::SavePromptAnswer::cancel;
    });
    EXPECT_FALSE(world.app.SaveAllModified());
    EXPECT_EQ(asked, 1) << "only the modified document asks";
    // An unmodified document answers true even though the prompt in force would cancel.
    EXPECT_TRUE(clean->SaveModified());

    // Saving a document without a path asks for one; with none given the save fails.
    CDocument::setSavePrompt([](CDocument&) { return CDocument::SavePromptAnswer::save; });
    EXPECT_FALSE(world.app.SaveAllModified());
    const std::string target = (world.folder / "saved.png").string();
    // The failed save left the document modified, so the next round asks again and this time gets
    // a path.
    CDocument::setSaveAsPrompt([&target](CDocument&) { return target; });
    DocumentsFileDoc::saves = 0;
    EXPECT_TRUE(world.app.SaveAllModified());
    EXPECT_EQ(DocumentsFileDoc::saves, 1);
    // The path given by the prompt becomes the document's own, and the successful save clears the
    // modified flag.
    EXPECT_EQ(dirty->GetPathName(), target);
    EXPECT_FALSE(dirty->IsModified());
    // The prompt refers to the local target, so it is dropped before that string goes out of
    // scope.
    CDocument::setSaveAsPrompt(nullptr);

    world.app.CloseAllDocuments(false);
    QApplication::processEvents();
    EXPECT_TRUE(world.docTemplate->documents().empty());
    EXPECT_TRUE(world.frame.children().empty());
}

TEST(DocviewDocuments, ClosingTheLastFrameClosesTheDocument) {
    DocumentsWorld world;
    CDocument* document = world.docTemplate->OpenDocumentFile(nullptr);
    // With a single view, its parent frame is the document's last one, which is the condition
    // under test.
    ASSERT_EQ(document->views().size(), 1u);
    CMDIChildWnd* frame = document->views().front()->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->close());
    QApplication::processEvents();
    // Objects released with deleteLater() may wait for an event loop that a test does not run, so
    // their deletion is delivered by hand for all receivers.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(world.docTemplate->documents().empty());

    // A modified document whose prompt cancels keeps its frame.
    CDocument* kept = world.docTemplate->OpenDocumentFile(nullptr);
    kept->SetModifiedFlag();
    CDocument::setSavePrompt([](CDocument&) { return CDocument::SavePromptAnswer::cancel; });
    // close() answers false when the window refuses, which is how the cancelled prompt shows up
    // here.
    EXPECT_FALSE(kept->views().front()->GetParentFrame()->close());
    EXPECT_EQ(world.docTemplate->documents().size(), 1u);
}

// Opening 1 to 5 leaves 5, 4, 3, 2, as the fifth pushes out 1. Opening 3 again moves it forward
// without a duplicate: 3, 5, 4, 2, which are indexes 2, 4, 3, 1 of paths.
TEST(DocviewDocuments, RecentFilesKeepFourNewestFirstAcrossRuns) {
    DocumentsWorld world;
    std::vector<std::string> paths;
    for (const char* name : {"1.png", "2.png", "3.png", "4.png", "5.png"}) {
        paths.push_back(world.touch(name));
        world.app.OpenDocumentFile(paths.back().c_str());
    }
    world.app.OpenDocumentFile(paths[2].c_str());  // already open: moves to the front
    const std::vector<std::string> want = {paths[2], paths[4], paths[3], paths[1]};
    EXPECT_EQ(world.app.recentFiles(), want);

    // Reading the list back from the settings stands for the next run: an equal result means it
    // had been stored, in the same order.
    world.app.LoadStdProfileSettings();
    EXPECT_EQ(world.app.recentFiles(), want);
    // The list shares the one settings file the preferences read.
    EXPECT_EQ(platform::UserSettings().readString("Recent File List", "File1"), paths[2]);

    // A recent file that no longer opens leaves the list.
    world.app.CloseAllDocuments(false);
    // paths[4] is the list's second entry, hence kRecentFileFirst + 1 below. The documents are
    // closed first, since an open path would be activated without going to the disk.
    fs::remove(paths[4]);
    // The command counts as handled although the open fails; the failure shows in the shortened
    // list.
    EXPECT_TRUE(world.app.OnCmdMsg(kRecentFileFirst + 1, nullptr));
    EXPECT_EQ(world.app.recentFiles(), (std::vector<std::string>{paths[2], paths[3], paths[1]}));
    // Three files remain, so the fourth item has none behind it. Passing a CCmdUI asks for the
    // item's state instead of running the command.
    CCmdUI fourth(kRecentFileLast);
    world.app.OnCmdMsg(kRecentFileLast, &fourth);
    EXPECT_FALSE(fourth.enabled());
}

// A leading slash starts a path, not a flag, and a dash with nothing after it is taken as a file
// name. No arguments at all means a new file.
TEST(DocviewCommandLine, OnlyADashMarksAFlag) {
    struct Case {
        std::vector<const char*> args;
        CCommandLineInfo::ShellCommand command;
        const char* file;
    } cases[] = {
        {{}, CCommandLineInfo::FileNew, ""},
        {{"/tmp/a.png"}, CCommandLineInfo::FileOpen, "/tmp/a.png"},
        {{"-dde"}, CCommandLineInfo::FileDDE, ""},
        {{"-p", "x.png"}, CCommandLineInfo::FilePrint, "x.png"},
        {{"-"}, CCommandLineInfo::FileOpen, "-"},
    };
    DocumentsWorld world;
    for (const Case& c : cases) {
        // The first entry is the program's name and is not parsed: with nothing after it, the file
        // name stays empty.
        QStringList arguments{QStringLiteral("lumicraft")};
        for (const char* arg : c.args) arguments << QString::fromUtf8(arg);
        CCommandLineInfo info;
        world.app.ParseCommandLine(info, arguments);
        EXPECT_EQ(info.m_nShellCommand, c.command) << arguments.join(' ').toStdString();
        EXPECT_EQ(info.m_strFileName, c.file) << arguments.join(' ').toStdString();
    }
}

// After the flag, names fill file, printer, driver and port in turn; missing ones stay empty and a
// fifth is dropped. In the last case a is already the file, b is ignored, and P after the flag
// becomes the printer. The flag's case does not matter.
TEST(DocviewCommandLine, PrintToTakesPrinterDriverAndPortInOrder) {
    struct Case {
        std::vector<const char*> args;
        CCommandLineInfo::ShellCommand command;
        const char *file, *printer, *driver, *port;
    } cases[] = {
        {{"-pt", "a.zjx", "Lumicraft PDF", "x", "/tmp/o.pdf"},
         CCommandLineInfo::FilePrintTo,
         "a.zjx",
         "Lumicraft PDF",
         "x",
         "/tmp/o.pdf"},
        {{"-pt", "a.zjx", "P"}, CCommandLineInfo::FilePrintTo, "a.zjx", "P", "", ""},
        {{"-pt", "a", "P", "D", "Q", "extra"}, CCommandLineInfo::FilePrintTo, "a", "P", "D", "Q"},
        // The plain print flag keeps no printer names.
        {{"-p", "a", "P", "D"}, CCommandLineInfo::FilePrint, "a", "", "", ""},
        // Names seen before the flag are file names, not printers.
        {{"a", "b", "-PT", "P"}, CCommandLineInfo::FilePrintTo, "a", "P", "", ""},
    };
    DocumentsWorld world;
    for (const Case& c : cases) {
        QStringList arguments{QStringLiteral("lumicraft")};
        for (const char* arg : c.args) arguments << QString::fromUtf8(arg);
        CCommandLineInfo info;
        world.app.ParseCommandLine(info, arguments);
        const std::string line = arguments.join(' ').toStdString();
        EXPECT_EQ(info.m_nShellCommand, c.command) << line;
        EXPECT_EQ(info.m_strFileName, c.file) << line;
        EXPECT_EQ(info.m_strPrinterName, c.printer) << line;
        EXPECT_EQ(info.m_strDriverName, c.driver) << line;
        EXPECT_EQ(info.m_strPortName, c.port) << line;
    }
}

// Runs InitInstance's last step alone, as a program's start-up does.
class ShellCommandApp : public CWinApp {
  public:
    // Borrowed, and dereferenced by InitInstance, so it must be set before Run().
    CCommandLineInfo* line = nullptr;
    bool InitInstance() override { return ProcessShellCommand(*line); }
};

TEST(DocviewCommandLine, APrintOpensTheFileSendsPrintDirectAndEndsStartUp) {
    struct Case {
        bool fileExists;
        bool printCompletes;
        int runCode;
        int printsSent;
        const char* why;
    } cases[] = {
        {true, true, 0, 1, "a complete print ends the program with 0"},
        {true, false, 1, 1, "a print that stops ends it with 1"},
        {false, true, 1, 0, "a file that cannot open is never printed"},
    };
    for (const Case& c : cases) {
        DocumentsWorld world;
        const std::string path =
            c.fileExists ? world.touch("p.png") : (world.folder / "missing.png").string();
        // A second application with its own template, because the world's plain CWinApp does not
        // process the command line in InitInstance. It borrows the world's frame as main window.
        ShellCommandApp app;
        app.m_pMainWnd = &world.frame;
        app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(
            129, "\nImage\nImage\n",
            CDocTemplate::Factories{
                .document = [] { return std::make_unique<DocumentsFileDoc>(); },
                .frame = [] { return new CMDIChildWnd; },
                .view = [] { return new CView; },
            }));
        int printsSent = 0;
        CCommandLineInfo* seen = nullptr;
        // Takes the place of a view that prints: it notes which command line the application
        // exposes meanwhile and reports the outcome through m_bPrintCompleted, from which the exit
        // code follows, true giving 0 and false 1.
        app.onCommand(kCmdShellPrintDirect, [&](uint32_t) {
            ++printsSent;
            seen = app.m_pCmdInfo;
            if (app.m_pCmdInfo) app.m_pCmdInfo->m_bPrintCompleted = c.printCompletes;
        });
        CCommandLineInfo info;
        app.ParseCommandLine(info, {QStringLiteral("lumicraft"), QStringLiteral("-pt"),
                                    QString::fromStdString(path), QStringLiteral("P")});
        app.line = &info;
        EXPECT_EQ(app.Run(), c.runCode) << c.why;
        EXPECT_EQ(printsSent, c.printsSent) << c.why;
        EXPECT_EQ(seen, printsSent ? &info : nullptr) << "the view finds the line while it prints";
        // info is a local of the caller, so the application must not keep pointing to it after the
        // run.
        EXPECT_EQ(app.m_pCmdInfo, nullptr) << c.why;
        // Documents are closed while the frame and the template still exist, and then the borrowed
        // frame is let go before app is destroyed.
        app.CloseAllDocuments(true);
        app.m_pMainWnd = nullptr;
    }
}

// Counts idle turns and ends the loop after the third of a burst.
class DocumentsIdleApp : public CWinApp {
  public:
    std::vector<long> counts;
    bool InitInstance() override { return true; }
    // True asks for another turn, so counts 0, 1 and 2 go on and 3 ends the burst. The zero timer
    // makes the loop itself quit, after this call has returned.
    bool OnIdle(long count) override {
        counts.push_back(count);
        if (count == 3) QTimer::singleShot(0, [] { QApplication::quit(); });
        return count < 3;
    }
};

TEST(DocviewIdle, OnIdleRunsOncePerLoopTurnUntilItAnswersFalse) {
    DocumentsIdleApp app;
    EXPECT_EQ(app.Run(), 0);
    // Later events may start a new burst before the loop quits, so there can be more than four
    // counts; just the first four are compared.
    ASSERT_GE(app.counts.size(), 4u);
    EXPECT_EQ(std::vector<long>(app.counts.begin(), app.counts.begin() + 4),
              (std::vector<long>{0, 1, 2, 3}));
}

}  // namespace

namespace {

// Sends the numeric commands through the main frame, which has to find the active child's
// document: 57603 saves, 57604 saves under a new path and 57602 closes.
TEST(DocviewDocuments, TheFrameworksFileCommandsSaveAndClose) {
    DocumentsWorld world;
    const std::string a = world.touch("a.png");
    CDocument* document = world.app.OpenDocumentFile(a.c_str());
    ASSERT_NE(document, nullptr);
    DocumentsFileDoc::saves = 0;
    document->SetModifiedFlag();
    EXPECT_TRUE(world.frame.routeCommand(57603));
    EXPECT_EQ(DocumentsFileDoc::saves, 1) << "Save writes to the document's own path";
    EXPECT_FALSE(document->IsModified());

    const std::string other = (world.folder / "b.png").string();
    int asked = 0;
    CDocument::setSaveAsPrompt([&](CDocument&) {
        ++asked;
        return other;
    });
    EXPECT_TRUE(world.frame.routeCommand(57604));
    EXPECT_EQ(asked, 1) << "Save As always asks";
    EXPECT_EQ(document->GetPathName(), other);
    CDocument::setSaveAsPrompt(nullptr);

    // Without the flag the close would ask nothing, and the cancel answer below would have no
    // effect.
    document->SetModifiedFlag();
    CDocument::setSavePrompt([](CDocument&) { return CDocument::SavePromptAnswer::cancel; });
    world.frame.routeCommand(57602);
    EXPECT_EQ(world.docTemplate->documents().size(), 1u) << "a cancelled question keeps it open";
    CDocument::setSavePrompt([](CDocument&) { return CDocument::SavePromptAnswer::discard; });
    // Discard lets the still modified document close, so the same command that was refused above
    // now empties the template's list.
    world.frame.routeCommand(57602);
    EXPECT_TRUE(world.docTemplate->documents().empty());
}

}  // namespace
