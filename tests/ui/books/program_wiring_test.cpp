// The program's wiring, as the program's own start-up leaves it with the main window, a document
// and the command panel up:
// - every member of every hook and link structure the program installs is set, but for the
//   members named here with the reason they may stay empty (the same reason is written where
//   each is declared); a member added to a structure fails the check until it is listed here;
// - every seam of the engine, the image library, the books and the windows (the free and static
//   set…/install…/register… functions, the per-object callbacks, the books' shell and views and
//   the application's dialogs) is installed, but for those listed with the reason their default
//   is right; a seam whose setter is added to the sources fails the check until it is listed.
//
// Built per use and given in full where they are made, so not checked here: the print job's
// PrintPageHooks (ui/view/zud_view_print.cpp) and the instance server's DdeServerHooks
// (ui/app/zud_app.cpp).
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/dialog_params/edit_paint_dlg_params.h"
#include "app/dialog_params/select_new_mask_params.h"
#include "app/env/app_environment.h"
#include "app/native/zjx_io.h"
#include "app/shell_seams.h"
#include "app/summary/summary_info.h"
#include "books/shell/book_shell.h"
#include "document/cwb_stat.h"
#include "document/doc_host.h"
#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/bitmap/node/stroke_view.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/display/resource_images.h"
#include "engine/filter/plugin/plugin_host_ui.h"
#include "engine/filter/plugin/plugin_module.h"
#include "engine/filter/plugin/runner/runner_module.h"
#include "engine/pinsel/aid.h"
#include "engine/pinsel/drafter.h"
#include "engine/pinsel/filter.h"
#include "engine/storage/gradient/tile_ramp.h"
#include "engine/storage/resample/create_resized.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "engine/tree/root/root_neighbours.h"
#include "engine/tree/solid/fbitmap_grad.h"
#include "engine/tree/stroke/path_text.h"
#include "engine/tree/transform/path_motion.h"
#include "engine/tree/transform/transform_records.h"
#include "engine/tree/undo/undo_geometry.h"
#include "filters/filter_factory.h"
#include "filters/run/cfilter_dialog.h"
#include "filters/run/filter_window.h"
#include "filters/solid/solid_commands.h"
#include "filters/surface/surface_commands.h"
#include "filters/third/engines/filter_stereoview_pattern.h"
#include "imgcore/core/gui_part.h"
#include "imgcore/core/platform_seams.h"
#include "platform/docview/document.h"
#include "platform/host/drop_down_lists.h"
#include "program/start/program_start.h"
#include "recorder/macro_command_table.h"
#include "recorder/macro_playback.h"
#include "recorder/macro_step_play.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tools/params/seams/active_document.h"
#include "tools/params/seams/bitmap_tree_reader.h"
#include "ui/app/zud_app.h"
#include "ui/books/book_page_host.h"
#include "ui/books/openfile/file_book_windows.h"
#include "ui/books/undo/uzud_ele_undo.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/dialogs/setup/program_regist_targets.h"
#include "ui/dialogs/setup/setup_hooks.h"
#include "ui/filter_dialogs/dialogs/mosaic_tile_dialogs.h"
#include "ui/filter_dialogs/dialogs/platform_dialog_command.h"
#include "ui/filter_dialogs/filter_dialog_makers.h"
#include "ui/frame/frame_book_shell.h"
#include "ui/frame/frame_links.h"
#include "ui/frame/gradation_commands.h"
#include "ui/frame/picture_tool_commands.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/panel/boxes/cp_color_box.h"
#include "ui/panel/boxes/cp_option_box.h"
#include "ui/panel/boxes/cp_tool_box.h"
#include "ui/panel/colour/pages/texture_box_base.h"
#include "ui/panel/files/end_file_notices.h"
#include "ui/panel/program/program_panel.h"
#include "ui/panel/window/command_panel_wnd.h"
#include "ui/panel/window/option_box_hooks.h"
#include "ui/view/commands/dialog_worker.h"
#include "ui/view/commands/edit_worker_support.h"
#include "ui/view/commands/select_workers.h"
#include "ui/view/filter/plugin_filter_command.h"
#include "ui/view/view_place_text.h"
#include "ui/view/zud_view.h"

namespace {

// One member of a structure: its name, whether it is set, and its size (the sizes of the listed
// members add up to the structure's size exactly when every member is listed: all of them are
// pointers or std::function, so nothing pads between them).
struct Member {
    // Serves as the lookup key in mayStayEmpty as well as the text of a failure. It is a borrowed
    // pointer to a string literal, either from the macro's #field or written out by hand, so
    // nothing frees it.
    const char* name;
    // A snapshot taken while the list is being built: a hook installed after that moment still
    // counts as unset here. That is why the program has to be fully started before any list is
    // made.
    bool set;
    size_t size;
};

// S is deduced twice, from the object and from the member pointer, and both must agree. A field
// that a structure inherits from a base would give the base in the pointer's type and fail to
// compile, so the structures listed have to declare their fields themselves.
template <class S, class M>
Member member(const S& object, const char* name, M S::*field) {
    // The explicit cast is needed because std::function converts to bool only explicitly. A plain
    // pointer goes through the same cast, so one template covers both kinds of member.
    return {name, static_cast<bool>(object.*field), sizeof(M)};
}

// Writing the field once gives both its printed name and its pointer, so the two cannot drift
// apart. The objects passed in are mostly const references, and a reference type cannot be
// followed by ::field, hence the remove_cvref_t.
#define MEMBER(object, field) member(object, #field, &std::remove_cvref_t<decltype(object)>::field)

// Fails for every unset member not named in mayStayEmpty, for a structure with members not
// listed, and for a name in mayStayEmpty that is set after all (the list stays true).
void expectEverySet(const std::string& structure, size_t size, const std::vector<Member>& members,
                    const std::map<std::string, const char*>& mayStayEmpty = {}) {
    // Adds up bytes, not members. If a structure held four members of 32 bytes and the caller
    // listed three, this would end at 96 against a size of 128 and the last check would fail.
    // Listing a member twice also upsets the sum.
    size_t listed = 0;
    for (const Member& m : members) {
        listed += m.size;
        // The reason text in the map is not looked at, just the key. A key that matches no listed
        // member has no effect: the member it was meant for is still treated as required.
        const bool allowed = mayStayEmpty.count(m.name) != 0;
        // ADD_FAILURE does not stop the test, so the loop goes on and a single run reports all the
        // gaps of a structure instead of the first.
        if (!m.set && !allowed) ADD_FAILURE() << structure << "::" << m.name << " is not installed";
        if (m.set && allowed)
            ADD_FAILURE() << structure << "::" << m.name
                          << " is installed: take it off the list of members that may stay empty";
    }
    // Exempt members count towards the sum too, so a member that may stay empty has to be in the
    // members list as well as in mayStayEmpty.
    EXPECT_EQ(listed, size) << structure << " has members this check does not list";
}

// The installed calls the trees' own code stands in for.
constexpr const char* kTreesOwn = "unset, the tree's own code does it";

// Runs the real program inside a test. A test calls start() first, then reads the wiring through
// app, frame and the program's global accessors; TearDown shuts the program down again. GoogleTest
// builds a fresh fixture for each test, so both members start out null.
class ProgramWiringTest : public appuitest::PrivateFoldersTest {
  protected:
    // GoogleTest calls this even when the test body stopped at a fatal assertion, so the program
    // is shut down after a half-finished start as well. The null check covers a start that ended
    // before the application was made, for instance when the PNG could not be saved.
    void TearDown() override {
        if (app) {
            // The program's own exit has to run while the CZudApp object still exists; destroying
            // the object comes second.
            app->ExitInstance();
            app.reset();
        }
        // The base class's cleanup comes last, in the reverse order of set-up, so the program is
        // already gone when the base takes down what it prepared.
        PrivateFoldersTest::TearDown();
    }

    // The program on a small PNG through its own start-up, its command panel shown.
    void start() {
        // The picture is written below files(), so the test brings its own input and does not
        // depend on an image being present in the source tree.
        const std::filesystem::path png = files() / "white.png";
        // A fresh QImage has undefined pixels until it is filled, so the fill below is needed for
        // the file to have known contents.
        QImage white(32, 32, QImage::Format_RGB32);
        white.fill(Qt::white);
        // ASSERT_* leaves the function with a plain return, so it compiles only in a function
        // returning void. start() therefore cannot be changed to hand back a value while it uses
        // these checks.
        ASSERT_TRUE(white.save(QString::fromStdString(png.string())));
        app = std::make_unique<CZudApp>();
        // The wiring is put in place before InitInstance, so start-up itself already runs with it.
        // Tests look at the state after both steps, which includes whatever start-up installs in
        // addition.
        installProgram(*app);
        // The list has the layout of argv: the program's name first, then the switch, then the
        // file to open. It must be set before InitInstance to have any part in the start-up.
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                           QString::fromStdString(png.string())});
        ASSERT_TRUE(app->InitInstance());
        // A main window that is missing and one of another class both give null here, and the next
        // line reports either case.
        frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        // The panel's boxes and the book box are read by the hook test and by the seam list, so a
        // start without a panel is stopped here with a clear message instead of failing later on a
        // null pointer.
        ASSERT_NE(frame->commandPanel(), nullptr);
        // Confirms that a child window is active in the frame, so the wiring is judged with a
        // picture open and not on an empty frame.
        ASSERT_NE(frame->MDIGetActive(), nullptr);
    }

    // Owns the application. TearDown resets it explicitly, because waiting for the fixture's
    // destructor would destroy it after the base class's TearDown.
    std::unique_ptr<CZudApp> app;
    // Borrowed from the application's m_pMainWnd, never deleted by the fixture, and not to be used
    // once TearDown has called ExitInstance.
    CZudMainFrame* frame = nullptr;
};

// Takes the structures one after another through their accessors and hands each to expectEverySet.
// Those checks are not fatal, so one incomplete structure does not hide the next; the fatal checks
// in between guard pointers that the following lines go through. When a structure gains a member,
// add a MEMBER entry here, and a reason if the member may be empty.
TEST_F(ProgramWiringTest, EveryHookAndLinkTheProgramInstallsIsSet) {
    start();

    // Bound by reference, so the members examined are those of the structure the accessor returns
    // and not of a copy made for the test.
    const FrameLinks& links = frameLinks();
    expectEverySet(
        "FrameLinks", sizeof(FrameLinks),
        {MEMBER(links, isImageView), MEMBER(links, drawProgressive), MEMBER(links, viewZoom),
         MEMBER(links, isPreparingPrint), MEMBER(links, applyZoomBoxText),
         MEMBER(links, updateRulers), MEMBER(links, documentBusy), MEMBER(links, animateDocument),
         MEMBER(links, eightBitDocument), MEMBER(links, packIdleTiles),
         MEMBER(links, thumbnailStep),
         MEMBER(links, currentToolId), MEMBER(links, eyedropperSampleSize),
         MEMBER(links, sampleActiveView), MEMBER(links, setDrawingColor),
         MEMBER(links, setPendingDocument), MEMBER(links, recorders),
         MEMBER(links, customToolNames), MEMBER(links, plugins)},
        {{"packIdleTiles", "unset, the image library packs its own tiles"},
         {"customToolNames", "unset, the frame names its own custom tool shelf"}});

    // No exemptions are passed, so the default empty map applies and a single unset member of
    // DocHost fails the test.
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

    // The two exempt hooks must really be unset. If the program starts to install showMessage or
    // popupLayerMenu, this check fails until the matching entry is removed.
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
                    MEMBER(regist, applyBoxOrder), MEMBER(regist, setPenOptions),
                    MEMBER(regist, rebuildToolBox)});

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

    // With one member listed, the size comparison also shows that the structure holds nothing but
    // rebuild; a second member would make the structure larger than the listed sum.
    const JQ::FStroke::ViewServices& views = JQ::FStroke::viewServices();
    expectEverySet("ViewServices", sizeof(JQ::FStroke::ViewServices), {MEMBER(views, rebuild)});

    const JQ::PathTextServices& text = JQ::pathTextServices();
    expectEverySet("PathTextServices", sizeof(JQ::PathTextServices), {MEMBER(text, newEmptyPath)});

    // Four of the five members share the exemption kTreesOwn, which leaves newSelectionCache as
    // the one that start-up must install.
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

    // These belong to the application object and not to a global accessor, so the reference is
    // good for as long as app lives. The idle hooks further down are reached the same way.
    const AppDialogs& dialogs = app->dialogs();
    expectEverySet("AppDialogs", sizeof(AppDialogs),
                   {MEMBER(dialogs, chooseFilesToOpen), MEMBER(dialogs, runSetupDialog),
                    MEMBER(dialogs, runIccDialog), MEMBER(dialogs, runAboutDialog),
                    MEMBER(dialogs, selectTwainSource), MEMBER(dialogs, readPluginEntries)},
                   {{"readPluginEntries", "unset, the plug-ins' runner reads their entries"}});

    const JQ::FBitmapServices& nodes = JQ::FBitmap::services();
    expectEverySet(
        "FBitmapServices", sizeof(JQ::FBitmapServices),
        {MEMBER(nodes, saveLayer), MEMBER(nodes, convert), MEMBER(nodes, compositeGreyTile),
         MEMBER(nodes, contentBounds), MEMBER(nodes, syncStroke), MEMBER(nodes, create1BitMask),
         MEMBER(nodes, createResized)});

    const JQ::FBitmapGrad::DrawingHooks& gradients = JQ::FBitmapGrad::drawingHooks();
    expectEverySet("FBitmapGrad::DrawingHooks", sizeof(JQ::FBitmapGrad::DrawingHooks),
                   {MEMBER(gradients, getTiles), MEMBER(gradients, readOwnOpequeTile),
                    MEMBER(gradients, convert)});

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
    // Boxes are found by position, and the cast checks that position 0 still holds the tool box.
    // If the order of the panel's boxes changes, the assertion below fails and the index has to
    // follow.
    auto* toolBox = dynamic_cast<CpToolBox*>(panel->box(0));
    ASSERT_NE(toolBox, nullptr);
    // Unlike the structures above, this one is built here, by the function that makes the hooks
    // from a tool box and the panel engine. The check therefore covers what that function fills
    // in, not a copy read back from the option box.
    const OptionBoxHooks option = panelOptionBoxHooks(*toolBox, programPanelEngine());
    expectEverySet(
        "OptionBoxHooks", sizeof(OptionBoxHooks),
        {MEMBER(option, pathSubToolChanged), MEMBER(option, textPathSubToolChanged),
         MEMBER(option, filterSubToolChanged), MEMBER(option, pathCommandReady),
         MEMBER(option, pinsel), MEMBER(option, connectPaths), MEMBER(option, reEditText)});

    // Each colour page: only the samples page keeps the picker's new samples (the other pages'
    // add buttons reach their samples page directly).
    auto* colourBox = dynamic_cast<CpColorBox*>(panel->box(3));
    // Guards the calls to pageHooks below, and fails as well if position 3 comes to hold another
    // kind of box.
    ASSERT_NE(colourBox, nullptr);
    for (int index = 0; index < kColorBoxPageCount; ++index) {
        const ColorBoxPageHooks& hooks = colourBox->pageHooks(index);
        // Made anew for each page, so an exemption given to one page does not carry over to the
        // next.
        std::map<std::string, const char*> empty;
        // Works in both directions. On page 0 the map stays empty, so a missing addRecord fails;
        // on page 2, say, addRecord is exempt, so finding it set fails.
        if (index != 0) empty["addRecord"] = "only the samples page keeps the picker's samples";
        expectEverySet("ColorBoxPageHooks of page " + std::to_string(index),
                       sizeof(ColorBoxPageHooks),
                       {MEMBER(hooks, prepare), MEMBER(hooks, apply), MEMBER(hooks, refresh),
                        MEMBER(hooks, addRecord)},
                       empty);
    }

    // Each book: the common contract, and what the box asks of the layer and file books.
    CpBookBox* books = CpBookBox::instance();
    // The box is reached through its static instance and not through the panel, so this also
    // proves that the panel made one during start-up.
    ASSERT_NE(books, nullptr);
    // The exemptions add up by tab. The file book may lack refreshRows, completeThumbnails and
    // beforeShow, and must have the other four; the layer book may lack forgetDocument alone. The
    // page number in the failure text is the tab index.
    for (int tab = 0; tab < kBookBoxPageCount; ++tab) {
        const BookBoxPageHooks& hooks = books->pageHooks(tab);
        std::map<std::string, const char*> empty;
        if (tab != kFileBookTab) empty["forgetDocument"] = "only the file book lists documents";
        // Together with the conditions before and after it, this leaves the recorder book with all
        // seven members exempt. Since an exempt member that is set also fails, the recorder page
        // must install no hook at all.
        if (tab == kRecorderBookTab) {
            empty["setDocument"] = "the recorders belong to the program, not to a document";
            empty["refreshIdle"] = "the recorder book has no thumbnails";
            empty["toolChanged"] = "the recorder book shows no tool";
        }
        // The three hooks are required of the layer book and forbidden to the other tabs. Giving
        // another book a beforeShow means changing this condition too.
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

// --- the seams ---

// A seam: the name of its setter (Class::name for a member), whether the program installed it,
// and, where its default is what the program wants, why.
struct Seam {
    // Must be spelled as declaredSetters spells it, bare for a free function and Class::name for a
    // member, or the source check will not find it. A setter that is called once per id has the id
    // after a space, which setterOf cuts off again.
    std::string name;
    // Left empty when nothing can tell whether the seam is installed; defaultIsRight is then
    // compulsory. The answer is worked out when the function is called, though some of the
    // functions hold values captured while the list was built.
    std::function<bool()> installed;
    // More than a note: a non-null text says that the seam must not be installed. A row with both
    // a test and a reason fails as soon as the test answers true.
    const char* defaultIsRight = nullptr;
};

// Setters the sources declare in a seam's shape that install nothing the program runs on.
const std::map<std::string, const char*> kNotSeams = {
    {"setShapeDistance", "draws a gradient's distance field"},
    {"setControlId", "names a control"},
    {"setControlValue", "fills a control"},
    {"CpOptionBox::setHooks", "the option box's hooks: OptionBoxHooks, checked above"},
    {"QtMessageBoxes::setMainWindowSource",
     "the environment's message boxes: WGlobalEnv::setMainWindowSource, checked above"},
    {"GradationPalette::registerParam", "records a palette's parameters"},
    {"PinselPanelEngine::setFillSources", "hands the panel's colour sources to the engine"},
};

// Whether the class declares the member itself (an override), from the class named in the
// member pointer's type: a member only inherited names the base that declares it.
template <class Declaring, class M>
const std::type_info& declaringClass(M Declaring::*) {
    // Uses the static type in the pointer and needs no object. If FrameBookShell did not override
    // screenWidth, &FrameBookShell::screenWidth would have the type of a BookShell member, and the
    // comparison with typeid(FrameBookShell) would be false.
    return typeid(Declaring);
}
// The member has to be accessible from here and must not be overloaded, because the address of an
// overloaded name leaves the template nothing to deduce from. For an overloaded name use
// declaringClassOf.
#define DECLARED_IN(Class, member) (declaringClass(&Class::member) == typeid(Class))
// The same for a member whose name the class overloads: the one of the function type F.
template <class F, class Declaring>
const std::type_info& declaringClassOf(F Declaring::*) {
    // The caller names F, and the compiler picks the overload whose type is exactly that. For
    // zoomToRect that is void(float, float, float, float); a const member would need const in F as
    // well.
    return typeid(Declaring);
}

// Shared by the seams that the running program must leave alone. Their rows have no test function,
// so the text is what satisfies the check.
constexpr const char* kTestsOnly = "the real one by default; tests install their own";
constexpr const char* kOwnTable = "a table the library or engine fills itself as it loads";

// Builds the whole list afresh on each call. Call it after start(): the environment, the book
// shell and the undo book are looked up here, once, and kept in the lambdas. Some lambdas hold app
// by reference, so the list must not outlive the application.
std::vector<Seam> programSeams(CZudApp& app) {
    // Null when no environment is set or when it is of another class. The lambdas that use it test
    // the pointer first, so either case is reported as a seam that is not installed.
    auto* environment = dynamic_cast<TXWGlobalEnv*>(JQ::JQGlobal::environment());
    // True when the shell in use is the frame's own. With any other shell, setBookShell and all
    // the FrameBookShell rows report that they are not installed, so a long run of such failures
    // points to this one cause.
    const bool frameShell = dynamic_cast<FrameBookShell*>(&bookShell()) != nullptr;
    // Joins a fact about the running program, which shell is installed, with one the compiler
    // settles, whether FrameBookShell overrides the member. Both are copied into the returned
    // lambda, as this local does not outlive the call.
    auto shell = [frameShell](bool declared) { return [=] { return frameShell && declared; }; };
    // Looks at the class alone: the result says that CZudView overrides the member and does not
    // touch the view that is open.
    auto view = [](bool declared) { return [=] { return declared; }; };
    CpBookBox* books = CpBookBox::instance();
    // Null if there is no book box or if the undo tab holds another kind of page; the
    // openAsNewDocument row then answers false instead of going through a null pointer.
    auto* undoBook = books ? dynamic_cast<UZudEleUndo*>(books->page(kUndoBookTab)) : nullptr;
    // A row takes one of three forms: a test alone means the seam must be installed; nullptr with
    // a reason means nothing is tested; a test with a reason means it must answer false, as for
    // CZudView::highlightOnly. Two setters may share a test when they fill the same place, as the
    // two plug-in module rows do.
    std::vector<Seam> seams = {
        // The engine.
        {"installAidFactory", JQ::Pinsel::aidFactoryInstalled},
        {"installDrafterMaker", JQ::Pinsel::drafterMakerInstalled},
        {"installFeatherMask", JQ::Pinsel::featherMaskInstalled},
        {"installPluginHostUi", JQ::Pinsel::pluginHostUiInstalled},
        {"installPluginModuleFactory", JQ::Pinsel::pluginModuleFactoryInstalled},
        {"installRunnerPluginModules", JQ::Pinsel::pluginModuleFactoryInstalled},
        {"setPluginRunnerPath", nullptr,
         "the runner beside the program, or the one the environment names"},
        {"setColorConverters", JQ::colorConvertersInstalled},
        {"setDisplayChangeHook", JQ::cmm::displayChangeHookInstalled},
        {"setProfileLoader", JQ::profileLoaderInstalled},
        {"setNativeImageReader", JQ::nativeImageReaderInstalled},
        {"setRampResizer", JQ::rampResizerInstalled},
        {"setPathMover", [] { return JQ::pathMover() != nullptr; }},
        {"setTransformRecords", [] { return JQ::transformRecords() != nullptr; }},
        {"setZoomResizeHook", [] { return JQ::zoomResizeHook() != nullptr; }},
        {"registerFilterReader", nullptr, kOwnTable},
        {"FBitmapFilterPixBlk::installFilterReader", JQ::FBitmapFilterPixBlk::hasFilterReader},
        {"JQGlobal::setEnvironment", [] { return JQ::JQGlobal::environment() != nullptr; }},
        {"JQGlobal::setCmmInstaller", JQ::cmm::tablesInstalled},
        {"JQGlobal::setIdleSweeper", nullptr, "the planes install their sweepers as they start"},
        {"JQGlobal::setTileGroupCacheResizer",
         [] { return JQ::JQGlobal::tileGroupCacheResizer() != nullptr; }},
        {"TileUsageTable::setClock", nullptr, kTestsOnly},
        {"FilterColorQuantize::setQuantizeFunction", nullptr, kTestsOnly},
        {"setFilterSeedSource", nullptr, kTestsOnly},
        {"setStereoPatternLoader", [] { return stereoPatternLoader() != nullptr; }},
        {"setPluginEscapeProbe", JQ::Pinsel::pluginEscapeProbeInstalled},
        // The image library.
        {"installImgcoreGuiServices", [] { return imgcoreGuiServices() != nullptr; }},
        {"setScreenDPIProvider", screenDPIProviderInstalled},
        {"setMessagePump", messagePumpInstalled},
        {"setActiveWindowProvider", activeWindowProviderInstalled},
        {"setHostEventRound", hostEventRoundInstalled},
        {"registerImgHandler", nullptr, kOwnTable},
        {"registerFormatPanel", nullptr, kOwnTable},
        {"registerDialogTemplate", nullptr, kOwnTable},
        {"JQFileDialog::setDriver", nullptr, kTestsOnly},
        // The books' shell and the views they reach.
        {"setBookShell", [frameShell] { return frameShell; }},
        {"setClock", nullptr, kTestsOnly},
        {"installUndoRelease",
         [environment] { return environment && environment->dropOldestUndoRecord; }},
        {"FrameBookShell::showWaitCursor", shell(DECLARED_IN(FrameBookShell, showWaitCursor))},
        {"FrameBookShell::repaintStatusBar", shell(DECLARED_IN(FrameBookShell, repaintStatusBar))},
        {"FrameBookShell::showProgress", shell(DECLARED_IN(FrameBookShell, showProgress))},
        {"FrameBookShell::stopIdleTimers", shell(DECLARED_IN(FrameBookShell, stopIdleTimers))},
        {"FrameBookShell::releaseMouse", shell(DECLARED_IN(FrameBookShell, releaseMouse))},
        {"FrameBookShell::screenWidth", shell(DECLARED_IN(FrameBookShell, screenWidth))},
        {"FrameBookShell::activeView", shell(DECLARED_IN(FrameBookShell, activeView))},
        {"FrameBookShell::windowAt", shell(DECLARED_IN(FrameBookShell, windowAt))},
        {"FrameBookShell::hasMdiClient", shell(DECLARED_IN(FrameBookShell, hasMdiClient))},
        {"FrameBookShell::postMdiActivate", shell(DECLARED_IN(FrameBookShell, postMdiActivate))},
        {"FrameBookShell::setPendingDocument",
         shell(DECLARED_IN(FrameBookShell, setPendingDocument))},
        {"FrameBookShell::postToActiveView", shell(DECLARED_IN(FrameBookShell, postToActiveView))},
        {"FrameBookShell::editTextAttributes",
         shell(DECLARED_IN(FrameBookShell, editTextAttributes))},
        {"FrameBookShell::dropMaskThumbnail",
         shell(DECLARED_IN(FrameBookShell, dropMaskThumbnail))},
        {"FrameBookShell::refreshChannelRows",
         shell(DECLARED_IN(FrameBookShell, refreshChannelRows))},
        {"FrameBookShell::refreshLayerBook", shell(DECLARED_IN(FrameBookShell, refreshLayerBook))},
        {"FrameBookShell::takePath", shell(DECLARED_IN(FrameBookShell, takePath))},
        {"FrameBookShell::insertPath", shell(DECLARED_IN(FrameBookShell, insertPath))},
        {"CZudView::documentState", view(DECLARED_IN(CZudView, documentState))},
        {"CZudView::shownTree", view(DECLARED_IN(CZudView, shownTree))},
        {"CZudView::redrawFromCache", view(DECLARED_IN(CZudView, redrawFromCache))},
        {"CZudView::captureMouse", view(DECLARED_IN(CZudView, captureMouse))},
        {"CZudView::zoomStep", view(DECLARED_IN(CZudView, zoomStep))},
        {"CZudView::zoomToRect", view(declaringClassOf<void(float, float, float, float)>(
                                          &CZudView::zoomToRect) == typeid(CZudView))},
        {"CZudView::zoomMultiplier", view(DECLARED_IN(CZudView, zoomMultiplier))},
        {"CZudView::zoomDivisor", view(DECLARED_IN(CZudView, zoomDivisor))},
        {"CZudView::startTextAt", view(DECLARED_IN(CZudView, startTextAt))},
        {"CZudView::screenPointOf", view(DECLARED_IN(CZudView, screenPointOf))},
        {"CZudView::dropFloat", view(DECLARED_IN(CZudView, dropFloat))},
        {"CZudView::hasParentFrame", view(DECLARED_IN(CZudView, hasParentFrame))},
        {"CZudView::highlightOnly", view(DECLARED_IN(CZudView, highlightOnly)),
         "nothing asks for it: the path book marks its path through the view's cache"},
        {"UZudEleUndo::openAsNewDocument",
         [undoBook] { return undoBook && undoBook->openAsNewDocument; }},
        {"UZudEleChannel::askApplyMask", nullptr, "unset, a message box asks"},
        // The program's shell below the windows.
        {"installActiveDocumentSource", JQ::activeDocumentSourceInstalled},
        {"installBitmapTreeFileReader", JQ::hasBitmapTreeFileReader},
        {"installMacroFilterRunner", [] { return macroFilterRunner() != nullptr; }},
        {"setLayerBookListener", layerBookListenerInstalled},
        {"setZJXSavePanelFactory", zjxSavePanelFactoryInstalled},
        {"setControlClock", nullptr, kTestsOnly},
        {"setPrinterDirectory", nullptr, "the system's printers; tests install their own"},
        {"CDocument::setSavePrompt", CDocument::savePromptInstalled},
        {"CDocument::setSaveAsPrompt", CDocument::saveAsPromptInstalled},
        {"WGlobalEnv::setCapsLockProbe",
         [environment] { return environment && environment->capsLockProbeInstalled(); }},
        {"WGlobalEnv::setPromisedBitmapSource",
         [environment] { return environment && environment->promisedBitmapSourceInstalled(); }},
        {"WGlobalEnv::setMainWindowSource",
         [environment] { return environment && environment->mainWindowSourceInstalled(); }},
        {"installDropDownLists", dropDownListsInstalled},
        // The windows.
        {"installPluginEntryLookup", pluginEntryLookupInstalled},
        {"setColorChooser", colorChooserInstalled},
        {"setFractalCommandRunner", fractalCommandRunnerInstalled},
        {"setGradationDialogRunner", hasGradationDialogRunner},
        {"setMagicWandFloodSource", magicWandFloodSourceInstalled},
        {"setTextColourSource", textColourSourceInstalled},
        {"setProgramCommandPanel", [] { return programCommandPanel() != nullptr; }},
        {"setTextureFolderAsker", [] { return textureFolderAsker() != nullptr; }},
        {"armEndFileNotices", endFileNoticesArmed},
        {"setColourPickSource", nullptr, "the active view's colour under the point by default"},
        {"setDialogAnswerer", nullptr, "message boxes by default; tests answer themselves"},
        {"setFillColourLookup", nullptr, "the command panel's records by default"},
        {"setFilterDialogOwner", nullptr, "the active window by default"},
        {"setFilterDialogStore", nullptr, "the application's store by default"},
        {"setStereoviewPathPicker", nullptr, "the application's open dialog by default"},
        {"setToneCurveFileAsker", nullptr, "the common file dialog by default"},
        {"setPluginEscapeWatchMaker", nullptr, "the window system's keyboard by default"},
        {"setPrintDeviceOpener", nullptr, "the printers' own devices by default"},
        {"registerButtonBitmap", nullptr, "the pictures' table the panel fills as it is made"},
        {"setBookBoxPageMaker", nullptr, "each tab's page, checked above by its hooks"},
        {"setColorBoxPageMaker", nullptr, "each colour page, checked above by its hooks"},
        {"installMacroMessageDialogs", nullptr, "MacroMessageHooks, checked above"},
        {"CMenuButton::setMainFocusRestorer", nullptr, "the main window's focus by default"},
        {"UZudCustomSimpleSlider::setMainFocusRestorer", nullptr,
         "the main window's focus by default"},
        {"CpColorBox::setGamutTest", nullptr, "the colour tables' test by default"},
        {"CZudApp::setIccDialog", [&app] { return bool(app.dialogs().runIccDialog); }},
        {"CZudApp::setAfterFileOpened", [&app] { return app.afterFileOpenedInstalled(); }},
        {"CIccDlg::setRefreshColourBox", nullptr, "set by the command that runs the dialog"},
        {"ScreenColourPicker::setSuspended", nullptr, "set by the window that owns the picker"},
        {"CCommandPanelWnd::setBooksBar", nullptr, "set by the main frame that makes the bar"},
        {"CCommandPanelWnd::setCursorSource", nullptr, "the pointer's place by default"},
        {"CCommandPanelWnd::setDesktopSource", nullptr, "the screen's free area by default"},
        {"CpColorPickerBox::setAddSample", nullptr, "set by the colour box that makes the page"},
        {"CpColorPickerBox::setActiveDepth", nullptr,
         "the panel hands the picker each active document's depth (setBitDepth)"},
        {"CcTextureView::setPatternSource", nullptr, "set by the page that makes the view"},
        {"ColorBoxTabs::setSelectionHandler", nullptr, "set by the colour box"},
        {"CpToolBox::setActualSizeZoom", nullptr, "set by the application at start-up"},
        {"CcCmdButton::setDoubleClickHandler", nullptr, "set by the tool box"},
        {"CpPenBitmapBox::setSelectionSource", nullptr, "the program's selection by default"},
        {"SampleBoxBase::setFileAsker", nullptr, "the common file dialog by default"},
    };
    // Every kind of recorded step that replays through a dispatcher reaches its target: the
    // menus' and the books' (the filters replay through the filter runner above, and the steps of
    // the tool palettes' boxes are not repeated).
    for (int32_t kind = kMacroApp; kind < kMacroKindCount; ++kind) {
        // Both ends are included: kMacroView and kMacroLayerBook themselves need a dispatcher, and
        // the kinds strictly between them must not have one. A new kind placed between the two
        // falls into the second group unless this condition is changed.
        const bool dispatched = kind <= kMacroView || kind >= kMacroLayerBook;
        // The number keeps the rows distinct for the duplicate check, while the source check sees
        // them all as installMacroDispatcher.
        seams.push_back({"installMacroDispatcher " + std::to_string(kind),
                         [kind] { return macroDispatcherInstalled(kind); },
                         dispatched ? nullptr : "this kind replays without a dispatcher"});
    }
    // The Filter items with a parameter dialog make the command that opens it: a dialog part of
    // its own, or (mosaic and tile) a plain platform dialog.
    for (const FilterDialogCommandRow& row : filterDialogCommands())
        seams.push_back(
            {"registerFilterMaker " + std::to_string(row.commandId), [&row] {
                 // The test really creates the command, and the unique_ptr destroys it when the
                 // lambda returns. The row is captured by reference, so the table that
                 // filterDialogCommands() gives has to outlive the list of seams.
                 std::unique_ptr<CFilterBase> command = createFilter(row.commandId);
                 // No command for this id counts as not installed, and the return keeps the
                 // dereference below from a null pointer.
                 if (!command) return false;
                 const CFilterBase& base = *command;
                 // Applied to a reference to a polymorphic class, typeid gives the type of the
                 // object actually made, not CFilterBase.
                 const std::type_info& made = typeid(base);
                 // The cast accepts any class derived from CFilterDialog, whereas the two typeid
                 // comparisons accept exactly those two template instances. Another filter with a
                 // plain platform dialog needs a comparison of its own here.
                 return dynamic_cast<CFilterDialog*>(command.get()) != nullptr ||
                        made ==
                            typeid(PlatformDialogFilterCommand<CFilterMozaic, FilterMozaicDlg>) ||
                        made == typeid(PlatformDialogFilterCommand<CFilterTile, FilterTileDlg>);
             }});
    // The windows the colour commands and the tone curve reach.
    for (int32_t templateId : {159, 160, 161, 165, int32_t(CFilterDialog::kToneCurveTemplate)})
        seams.push_back({"registerFilterWindow " + std::to_string(templateId),
                         [templateId] { return filterWindowOf(templateId) != nullptr; }});
    // The conversions to int32_t give all the entries one type, which a braced list in a
    // range-based for must have. An id added here makes a runner for that template compulsory.
    for (int32_t templateId :
         {164, int32_t(SelectNewMaskParams::kTemplateId), int32_t(EditPaintDlgParams::kTemplateId)})
        seams.push_back({"setViewDialogRunner " + std::to_string(templateId),
                         [templateId] { return hasViewDialogRunner(templateId); }});
    return seams;
}

// The name a seam is listed under in the source check: the setter's, without what follows it.
std::string setterOf(const std::string& name) {
    // Turns "setViewDialogRunner 164" into "setViewDialogRunner". Without a space, find returns
    // npos and substr hands back the whole name, so "setColorChooser" stays as it is.
    return name.substr(0, name.find(' '));
}

// Holds each row of the list against the running program, in both directions: a seam without a
// reason must be installed, and one with a reason must not be. Whether the list itself is complete
// is the business of the last test.
TEST_F(ProgramWiringTest, EverySeamIsInstalledOrItsDefaultIsRight) {
    start();
    std::set<std::string> named;
    for (const Seam& seam : programSeams(*app)) {
        named.insert(seam.name);
        // An empty std::function converts to false, which marks a row that has no test. Such a row
        // is accepted on the strength of its reason alone.
        if (!seam.installed) {
            EXPECT_NE(seam.defaultIsRight, nullptr)
                << seam.name << ": nothing tells whether it is installed";
            // Needed because calling an empty std::function throws std::bad_function_call.
            continue;
        }
        // Asked once and kept, since some tests do real work, such as creating a filter command,
        // and both conditions below should judge the same answer.
        const bool installed = seam.installed();
        if (!installed && !seam.defaultIsRight)
            ADD_FAILURE() << seam.name
                          << " holds its default: the program's start-up installs "
                             "nothing there";
        // Keeps the reasons true. When start-up begins to install a seam that was listed as left
        // at its default, the outdated reason has to be removed before the test passes again.
        if (installed && seam.defaultIsRight)
            ADD_FAILURE() << seam.name
                          << " is installed: take it off the seams whose default "
                             "is right";
    }
    // The set drops repeated names and the vector does not, so two rows with the same name leave
    // the set one short. Full names are compared, number included, so "registerFilterWindow 159"
    // and "registerFilterWindow 160" are two different seams.
    EXPECT_EQ(named.size(), programSeams(*app).size()) << "a seam is listed twice";
}

// The shape of a seam's setter in a header: a free or static function, or a member, named
// set…/install…/register…, that takes something to call or to reach.
struct DeclaredSetter {
    // Class::name for an indented declaration and the bare name otherwise, ready to be compared
    // with the names in the seam list and in kNotSeams.
    std::string name;
    // The header's path relative to the source root. It appears in the failure message and takes
    // no part in the comparison.
    std::string where;
};

// Reads the headers as text, line by line, and keeps the lines that look like a seam's setter. It
// relies on the layout of the sources: classes and free functions start in the first column,
// members are indented, and a setter has its name and whole parameter list on one line.
std::vector<DeclaredSetter> declaredSetters() {
    // Captures the indentation, the word static, the name and the parameters. From "    static
    // void setClock(Clock* c);" it takes four spaces, "static ", "setClock" and "Clock* c". A
    // capital must follow the prefix, so setup() does not match, and neither does an empty
    // parameter list or a declaration that begins with virtual.
    const std::regex freeOrStatic(
        R"(^(\s*)(?:IMGCORE_API\s+)?(static\s+)?(?:inline\s+)?(?:void|bool)\s+)"
        R"(((?:set|install|register)[A-Z]\w*)\((.+)\))");
    // Matches anywhere in the parameter text and respects case; any pointer is enough. The pieces
    // are joined into one pattern, so each but the last ends in a bar. A bar at the very end would
    // add an empty alternative, and every setter would then match.
    const std::regex seamParameter(
        R"(std::function|\*|Hook|Source|Loader|Reader|Factory|Maker|Probe|Asker|Runner|Lookup|)"
        R"(Picker|Opener|Drawer|Installer|Dispatcher|Chooser|Answerer|Listener|Clock|Sweeper|)"
        R"(unique_ptr|Resizer|Mover|Converter|Handler)");
    // Narrower than the pattern above, because ordinary members often take a plain pointer without
    // being seams. The \b after Source demands the end of a word: PatternSource matches,
    // SourceRect does not.
    const std::regex memberParameter(R"(std::function|Source\b|Hook|Handler|Asker|Picker|Probe)");
    // Imgcore's exported classes carry IMGCORE_API before their name.
    const std::regex classLine(R"(^(?:class|struct)\s+(?:IMGCORE_API\s+)?(\w+)\b[^;]*$)");
    std::vector<DeclaredSetter> out;
    const std::filesystem::path root = LUMICRAFT_SOURCE_DIR;
    for (const char* folder : {"engine", "imgcore", "books", "app", "document", "platform",
                               "recorder", "tools", "filters", "tools3d", "ui"}) {
        // The directory iterator throws on a path that does not exist, so an absent folder is
        // passed over. If none of them exists the result is empty, which the calling test catches
        // by its minimum count.
        if (!std::filesystem::exists(root / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            // Headers alone are read, so a setter declared just in a .cpp file does not have to be
            // listed.
            if (entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            // currentClass is declared per file, so a class name from one header cannot be
            // attached to a setter in the next.
            std::string line, currentClass;
            while (std::getline(in, line)) {
                std::smatch m;
                // Remembers the latest class or struct that starts in the first column. A forward
                // declaration is passed over because the pattern allows no semicolon, and a nested
                // class because it is indented. The name is copied out at once, as the next search
                // overwrites m.
                if (std::regex_search(line, m, classLine)) currentClass = m[1];
                if (!std::regex_search(line, m, freeOrStatic)) continue;
                // Indentation is the sole sign of membership, since the closing brace of a class
                // does not clear currentClass. A free function inside a namespace therefore has to
                // start in the first column to be listed under its bare name.
                const bool member = !m[1].str().empty();
                const bool isStatic = !m[2].str().empty();
                const std::string parameters = m[4];
                // Static members and free functions are judged by the wide pattern, other members
                // by the narrow one. So "void setParent(QWidget* parent)" is kept when it stands
                // in the first column and dropped when it is an ordinary member.
                if (!std::regex_search(parameters,
                                       isStatic || !member ? seamParameter : memberParameter))
                    continue;
                if (member && !isStatic && parameters.find('*') != std::string::npos &&
                    !std::regex_search(parameters, memberParameter))
                    continue;
                // An indented setClock found after the line of class TileUsageTable becomes
                // "TileUsageTable::setClock". Overloads give the same name more than once, which
                // does no harm because the caller looks names up one by one.
                out.push_back({member ? currentClass + "::" + m[3].str() : m[3].str(),
                               std::filesystem::relative(entry.path(), root).string()});
            }
        }
    }
    return out;
}

// The virtual members (the destructor aside) the class declares in the header.
size_t virtualsDeclaredIn(const char* header, const std::string& className) {
    // If the header cannot be opened, the loop below reads nothing and the count is 0, which then
    // differs from the number of rows listed for the class.
    std::ifstream in(std::filesystem::path(LUMICRAFT_SOURCE_DIR) / header);
    std::string line;
    bool inside = false;
    size_t count = 0;
    while (std::getline(in, line)) {
        // The space after the name matters: it passes over a forward declaration such as "class
        // BookView;" and any class whose name merely begins the same way.
        if (line.starts_with("class " + className + " ")) inside = true;
        if (!inside) continue;
        // Stops at a closing brace in the first column, so an indented one inside the class does
        // not end the count, and later classes in the header add nothing.
        if (line.starts_with("};")) break;
        // Counts lines, so each virtual member has to have its own. A class with a virtual
        // destructor and two other virtual members gives 2.
        if (line.find("virtual ") != std::string::npos &&
            line.find("virtual ~") == std::string::npos)
            ++count;
    }
    return count;
}

// Compares the sources with the list by name, without asking whether anything is installed. The
// started program is needed all the same, because programSeams looks up live objects and takes the
// application.
TEST_F(ProgramWiringTest, EverySeamTheSourcesDeclareIsListed) {
    start();
    std::set<std::string> listed;
    // Cutting off the numbers merges the rows of one setter, so a single numbered row is enough to
    // account for its declaration.
    for (const Seam& seam : programSeams(*app)) listed.insert(setterOf(seam.name));
    const std::vector<DeclaredSetter> declared = declaredSetters();
    // Without this, a wrong source path would yield an empty list and the loop below would pass
    // without having checked anything. The threshold is a floor, not the exact number of setters.
    ASSERT_GT(declared.size(), 50u) << "the sources were not found at " << LUMICRAFT_SOURCE_DIR;
    // Collects all the declared names, listed or not, for the opposite check on kNotSeams after
    // the loop.
    std::set<std::string> seen;
    for (const DeclaredSetter& setter : declared) {
        seen.insert(setter.name);
        // A setter is accounted for by a row in programSeams or by an entry in kNotSeams. The
        // second is for functions that merely have the shape of a seam, and their names are
        // compared in full, class included.
        if (listed.count(setter.name) || kNotSeams.count(setter.name)) continue;
        ADD_FAILURE() << setter.name << " (" << setter.where
                      << ") is not in the program's seams: list it with a way to tell whether it "
                         "is installed, or with why its default is right";
    }
    // The opposite direction, for kNotSeams alone. Rows of programSeams are not required to be
    // among the declared setters, because many of them name overridden members, such as
    // FrameBookShell::windowAt, that the header scan does not look for.
    for (const auto& [name, why] : kNotSeams)
        EXPECT_TRUE(seen.count(name)) << name << " is no longer declared: take it off the list";
    // The books' shell and views: every member of each is listed.
    size_t shellMembers = 0, viewMembers = 0;
    // The prefixes alone decide what is counted, so a row for some other kind of setter of these
    // two classes would raise the total and upset the comparison below.
    for (const std::string& name : listed) {
        if (name.starts_with("FrameBookShell::")) ++shellMembers;
        if (name.starts_with("CZudView::")) ++viewMembers;
    }
    // Numbers are compared, not names. The list has 18 FrameBookShell rows, so a nineteenth
    // virtual member in BookShell fails here until it gets a row, and that row then checks that
    // FrameBookShell overrides it.
    EXPECT_EQ(shellMembers, virtualsDeclaredIn("books/shell/book_shell.h", "BookShell"));
    // CZudView::highlightOnly counts here like the others, although its row expects no override:
    // each virtual member of BookView needs a row, whichever way that row is judged.
    EXPECT_EQ(viewMembers, virtualsDeclaredIn("books/shell/book_shell.h", "BookView"));
}

}  // namespace
