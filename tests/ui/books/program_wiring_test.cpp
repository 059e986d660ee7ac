// The program's wiring: with the main window, a document and the command panel up, every member
// of every hook and link structure the program installs is set, but for the members named here
// with the reason they may stay empty (the same reason is written where each is declared). A
// member added to a structure fails the check until it is listed here, so a hook that is built
// but never installed cannot go unnoticed.
//
// Built per use and given in full where they are made, so not checked here: the print job's
// PrintPageHooks (ui/view/zud_view_print.cpp) and the instance server's DdeServerHooks
// (ui/app/zud_app.cpp).
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/shell_seams.h"
#include "app/summary/summary_info.h"
#include "document/doc_host.h"
#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/bitmap/node/stroke_view.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "engine/tree/root/root_neighbours.h"
#include "engine/tree/stroke/path_text.h"
#include "engine/tree/undo/undo_geometry.h"
#include "filters/filter_makers.h"
#include "recorder/macro_step_play.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/books/book_page_host.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/openfile/file_book_windows.h"
#include "ui/colour/colour_windows.h"
#include "ui/dialogs/setup/program_regist_targets.h"
#include "ui/dialogs/setup/setup_hooks.h"
#include "ui/frame/frame_links.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/panel/boxes/cp_color_box.h"
#include "ui/panel/boxes/cp_option_box.h"
#include "ui/panel/boxes/cp_tool_box.h"
#include "ui/panel/program/program_panel.h"
#include "ui/panel/window/command_panel_wnd.h"
#include "ui/panel/window/option_box_hooks.h"
#include "ui/view/commands/edit_worker_support.h"
#include "ui/view/filter/view_filter_wiring.h"
#include "ui/view/zud_view.h"

namespace {

// One member of a structure: its name, whether it is set, and its size (the sizes of the listed
// members add up to the structure's size exactly when every member is listed: all of them are
// pointers or std::function, so nothing pads between them).
struct Member {
    const char* name;
    bool set;
    size_t size;
};

template <class S, class M>
Member member(const S& object, const char* name, M S::*field) {
    return {name, static_cast<bool>(object.*field), sizeof(M)};
}

#define MEMBER(object, field) member(object, #field, &std::remove_cvref_t<decltype(object)>::field)

// Fails for every unset member not named in mayStayEmpty, for a structure with members not
// listed, and for a name in mayStayEmpty that is set after all (the list stays true).
void expectEverySet(const std::string& structure, size_t size, const std::vector<Member>& members,
                    const std::map<std::string, const char*>& mayStayEmpty = {}) {
    size_t listed = 0;
    for (const Member& m : members) {
        listed += m.size;
        const bool allowed = mayStayEmpty.count(m.name) != 0;
        if (!m.set && !allowed) ADD_FAILURE() << structure << "::" << m.name << " is not installed";
        if (m.set && allowed)
            ADD_FAILURE() << structure << "::" << m.name
                          << " is installed: take it off the list of members that may stay empty";
    }
    EXPECT_EQ(listed, size) << structure << " has members this check does not list";
}

// The installed calls the trees' own code stands in for.
constexpr const char* kTreesOwn = "unset, the tree's own code does it";

class ProgramWiringTest : public appuitest::PrivateFoldersTest {
  protected:
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }

    // The program on a small PNG, its command panel shown.
    void start() {
        // What the program's main installs before it makes the application.
        installBookPages();
        registerFilterCommandMakers();
        installViewFilterSeams();
        installColourWindows();
        const std::filesystem::path png = files() / "white.png";
        QImage white(32, 32, QImage::Format_RGB32);
        white.fill(Qt::white);
        ASSERT_TRUE(white.save(QString::fromStdString(png.string())));
        app = std::make_unique<CZudApp>();
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                           QString::fromStdString(png.string())});
        ASSERT_TRUE(app->InitInstance());
        frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->commandPanel(), nullptr);
        ASSERT_NE(frame->MDIGetActive(), nullptr);
    }

    std::unique_ptr<CZudApp> app;
    CZudMainFrame* frame = nullptr;
};

TEST_F(ProgramWiringTest, EveryHookAndLinkTheProgramInstallsIsSet) {
    start();

    const FrameLinks& links = frameLinks();
    expectEverySet(
        "FrameLinks", sizeof(FrameLinks),
        {MEMBER(links, isImageView), MEMBER(links, drawProgressive), MEMBER(links, viewZoom),
         MEMBER(links, isPreparingPrint), MEMBER(links, applyZoomBoxText),
         MEMBER(links, updateRulers), MEMBER(links, documentBusy), MEMBER(links, animateDocument),
         MEMBER(links, eightBitDocument), MEMBER(links, packIdleTiles),
         MEMBER(links, currentToolId), MEMBER(links, eyedropperSampleSize),
         MEMBER(links, sampleActiveView), MEMBER(links, setDrawingColor),
         MEMBER(links, setPendingDocument), MEMBER(links, recorders),
         MEMBER(links, customToolNames), MEMBER(links, plugins)},
        {{"packIdleTiles", "unset, the image library packs its own tiles"},
         {"customToolNames", "unset, the frame names its own custom tool shelf"}});

    const DocHost& host = docHost();
    expectEverySet("DocHost", sizeof(DocHost),
                   {MEMBER(host, engine),
                    MEMBER(host, showInBooks),
                    MEMBER(host, forgetInBooks),
                    MEMBER(host, tellViews),
                    MEMBER(host, refreshPanel),
                    MEMBER(host, askYesNo),
                    MEMBER(host, askSaveLoss),
                    MEMBER(host, showStop),
                    MEMBER(host, runNewDocDialog),
                    MEMBER(host, isRecording),
                    MEMBER(host, appendRecorderStep),
                    MEMBER(host, recorderPlaying),
                    MEMBER(host, mainWindow),
                    MEMBER(host, dialogData),
                    MEMBER(host, activeDocument),
                    MEMBER(host, bookViewOf),
                    MEMBER(host, activeViewReady),
                    MEMBER(host, currentToolId),
                    MEMBER(host, runPageSetup),
                    MEMBER(host, runEditSizeDpiDialog),
                    MEMBER(host, runEditSizeDialog),
                    MEMBER(host, chooseLayerFile),
                    MEMBER(host, openPendingDocument),
                    MEMBER(host, runDocumentProperties),
                    MEMBER(host, refreshLayerBook)});

    const ShellSeams& seams = shellSeams();
    expectEverySet("ShellSeams", sizeof(ShellSeams),
                   {MEMBER(seams, painterProgress), MEMBER(seams, showStopMessage),
                    MEMBER(seams, showProgress)});

    const BookPageHost& pages = bookPageHost();
    expectEverySet("BookPageHost", sizeof(BookPageHost),
                   {MEMBER(pages, restoreMainFocus), MEMBER(pages, refreshCaption),
                    MEMBER(pages, showChannelLayer), MEMBER(pages, setReferenceForAll),
                    MEMBER(pages, referenceLayerOf), MEMBER(pages, showMessage),
                    MEMBER(pages, editAdjustmentLayer), MEMBER(pages, popupLayerMenu)},
                   {{"showMessage", "unset, a plain box with OK shows the message"},
                    {"popupLayerMenu", "unset, the layer book drops its own menu"}});

    const EditBookHooks& edit = editBookHooks();
    expectEverySet("EditBookHooks", sizeof(EditBookHooks),
                   {MEMBER(edit, addNewLayer), MEMBER(edit, addMask)});

    const RegistHooks& regist = registHooks();
    expectEverySet("RegistHooks", sizeof(RegistHooks),
                   {MEMBER(regist, setMoveMode), MEMBER(regist, setDrawCacheSize),
                    MEMBER(regist, applyBoxOrder), MEMBER(regist, setPenOptions)});

    const SetupHooks& setup = setupHooks();
    expectEverySet("SetupHooks", sizeof(SetupHooks),
                   {MEMBER(setup, clearDialogData), MEMBER(setup, clearAllUndo),
                    MEMBER(setup, resetCustomTools), MEMBER(setup, resetAllTools),
                    MEMBER(setup, runPluginPath), MEMBER(setup, totalMemory)},
                   {{"totalMemory", "unset, the system's page count gives the memory"}});

    const FileBookWindows& windows = fileBookWindows();
    expectEverySet("FileBookWindows", sizeof(FileBookWindows),
                   {MEMBER(windows, bringToFront), MEMBER(windows, restoreActive),
                    MEMBER(windows, maximizeActive), MEMBER(windows, runFrameCommand)});

    const MacroMessageHooks& macro = macroMessageHooks();
    expectEverySet(
        "MacroMessageHooks", sizeof(MacroMessageHooks),
        {MEMBER(macro, putMessage), MEMBER(macro, putMessageStop), MEMBER(macro, showMessage)});

    const JQ::ZJXHooks& zjx = JQ::zjxHooks();
    expectEverySet("ZJXHooks", sizeof(JQ::ZJXHooks),
                   {MEMBER(zjx, makePreview), MEMBER(zjx, writeRecord), MEMBER(zjx, readRecord)});

    const JQ::FStroke::PathRecordServices& paths = JQ::FStroke::pathRecordServices();
    expectEverySet("PathRecordServices", sizeof(JQ::FStroke::PathRecordServices),
                   {MEMBER(paths, readPath), MEMBER(paths, readText), MEMBER(paths, writeText)});

    const JQ::FStroke::ViewServices& views = JQ::FStroke::viewServices();
    expectEverySet("ViewServices", sizeof(JQ::FStroke::ViewServices), {MEMBER(views, rebuild)});

    const JQ::PathTextServices& text = JQ::pathTextServices();
    expectEverySet("PathTextServices", sizeof(JQ::PathTextServices), {MEMBER(text, newEmptyPath)});

    const JQ::RootNeighbours& neighbours = JQ::rootNeighbours();
    expectEverySet("RootNeighbours", sizeof(JQ::RootNeighbours),
                   {MEMBER(neighbours, undoRecords), MEMBER(neighbours, mergeIntoParent),
                    MEMBER(neighbours, transferCoverage), MEMBER(neighbours, readOpacityTile),
                    MEMBER(neighbours, newSelectionCache)},
                   {{"undoRecords", kTreesOwn},
                    {"mergeIntoParent", kTreesOwn},
                    {"transferCoverage", kTreesOwn},
                    {"readOpacityTile", kTreesOwn}});

    const JQ::UndoTransforms& transforms = JQ::undoTransforms();
    expectEverySet("UndoTransforms", sizeof(JQ::UndoTransforms),
                   {MEMBER(transforms, createRotated90), MEMBER(transforms, mirror)});

    const SummaryEnvironment& summary = summaryEnvironment();
    expectEverySet("SummaryEnvironment", sizeof(SummaryEnvironment),
                   {MEMBER(summary, fileTimeNow), MEMBER(summary, userName)},
                   {{"fileTimeNow", "unset, the system clock stamps the summary"},
                    {"userName", "unset, the program's name is the author"}});

    const AppIdleHooks& idle = app->idleHooks();
    expectEverySet("AppIdleHooks", sizeof(AppIdleHooks),
                   {MEMBER(idle, advanceThumbnails), MEMBER(idle, engineIdleOutsideView),
                    MEMBER(idle, setPackTimer)});

    // The view's own hooks, installed with the application's links.
    expectEverySet(
        "CZudView hooks", 4 * sizeof(std::function<void()>),
        {{"zoomShown", bool(CZudView::zoomShown), sizeof(CZudView::zoomShown)},
         {"acknowledgeProgress", bool(CZudView::acknowledgeProgress),
          sizeof(CZudView::acknowledgeProgress)},
         {"newDocumentFromPending", bool(CZudView::newDocumentFromPending),
          sizeof(CZudView::newDocumentFromPending)},
         {"readoutsChanged", bool(CZudView::readoutsChanged), sizeof(CZudView::readoutsChanged)}});

    // The option box's hooks as the panel window installs them over its tool box.
    CCommandPanelWnd* panel = frame->commandPanel();
    auto* toolBox = dynamic_cast<CpToolBox*>(panel->box(0));
    ASSERT_NE(toolBox, nullptr);
    const OptionBoxHooks option = panelOptionBoxHooks(*toolBox, programPanelEngine());
    expectEverySet(
        "OptionBoxHooks", sizeof(OptionBoxHooks),
        {MEMBER(option, pathSubToolChanged), MEMBER(option, textPathSubToolChanged),
         MEMBER(option, filterSubToolChanged), MEMBER(option, pathCommandReady),
         MEMBER(option, pinsel), MEMBER(option, connectPaths), MEMBER(option, reEditText)});

    // Each colour page: only the samples page keeps the picker's new samples (the other pages'
    // add buttons reach their samples page directly).
    auto* colourBox = dynamic_cast<CpColorBox*>(panel->box(3));
    ASSERT_NE(colourBox, nullptr);
    for (int index = 0; index < kColorBoxPageCount; ++index) {
        const ColorBoxPageHooks& hooks = colourBox->pageHooks(index);
        std::map<std::string, const char*> empty;
        if (index != 0) empty["addRecord"] = "only the samples page keeps the picker's samples";
        expectEverySet("ColorBoxPageHooks of page " + std::to_string(index),
                       sizeof(ColorBoxPageHooks),
                       {MEMBER(hooks, prepare), MEMBER(hooks, apply), MEMBER(hooks, refresh),
                        MEMBER(hooks, addRecord)},
                       empty);
    }

    // Each book: the common contract, and what the box asks of the layer and file books.
    CpBookBox* books = CpBookBox::instance();
    ASSERT_NE(books, nullptr);
    for (int tab = 0; tab < kBookBoxPageCount; ++tab) {
        const BookBoxPageHooks& hooks = books->pageHooks(tab);
        std::map<std::string, const char*> empty;
        if (tab != kFileBookTab) empty["forgetDocument"] = "only the file book lists documents";
        if (tab == kRecorderBookTab) {
            empty["setDocument"] = "the recorders belong to the program, not to a document";
            empty["refreshIdle"] = "the recorder book has no thumbnails";
            empty["toolChanged"] = "the recorder book shows no tool";
        }
        if (tab != kLayerBookTab) {
            empty["refreshRows"] = "the box refreshes the layer book's rows only";
            empty["completeThumbnails"] = "the box completes the layer book's thumbnails only";
            empty["beforeShow"] =
                "only the layer book re-selects before it is shown; the undo book fills itself "
                "when shown";
        }
        expectEverySet(
            "BookBoxPageHooks of tab " + std::to_string(tab), sizeof(BookBoxPageHooks),
            {MEMBER(hooks, setDocument), MEMBER(hooks, forgetDocument), MEMBER(hooks, refreshIdle),
             MEMBER(hooks, toolChanged), MEMBER(hooks, beforeShow), MEMBER(hooks, refreshRows),
             MEMBER(hooks, completeThumbnails)},
            empty);
    }
}

}  // namespace
