#include "ui/app/zud_app.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMessageBox>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>

#include "app/env/app_environment.h"
#include "app/env/damaged_env_files.h"
#include "app/env/program_folder.h"
#include "app/io/device_sinks.h"
#include "app/io/library_handlers.h"
#include "app/native/fbitmap_file_io.h"
#include "app/native/file_io.h"
#include "app/native/page_setup_defaults.h"
#include "app/native/zjx_io.h"
#include "app/prefs/zud_regist.h"
#include "app/shell_seams.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/undo/undo_ring.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "engine/filter/plugin/runner/runner_module.h"
#include "engine/filter/plugin/scan/plugin_entry_reader.h"
#include "engine/pinsel/actions/action_factory.h"
#include "engine/tree/root/fbitmap_root.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/jqw32lib.h"
#include "imgcore/dialogs/file_dialog.h"
#include "imgcore/dialogs/qt_notifier.h"
#include "imgcore/twain/twain_lib.h"
#include "platform/docview/command_line_info.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/files/replacing_file.h"
#include "platform/host/dialog_focus_return.h"
#include "platform/settings/user_settings.h"
#include "recorder/macro_recording.h"
#include "tools/params/records/data_cmd_para_sel_stick.h"
#include "ui/app/app_links.h"
#include "ui/app/damaged_env_notice.h"
#include "ui/app/dde_server.h"
#include "ui/app/file_drop.h"
#include "ui/app/help_request.h"
#include "ui/app/icc_display_choice.h"
#include "ui/app/instance_names.h"
#include "ui/app/instance_role.h"
#include "ui/app/plugin_scan_task.h"
#include "ui/app/save_as_prompt.h"
#include "ui/app/save_changes_prompt.h"
#include "ui/app/save_loss_prompt.h"
#include "ui/app/widget_report.h"
#include "ui/app/zud_command_line_info.h"
#include "ui/app/zud_doc_template.h"
#include "ui/app/zud_splash_dlg.h"
#include "ui/dialogs/program_dialogs.h"
#include "ui/dialogs/setup/program_regist_targets.h"
#include "ui/dialogs/zud_about_dlg.h"
#include "ui/frame/main_tool_bar.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/boxes/cp_tool_box.h"
#include "ui/panel/colour/pages/texture_folder_picker.h"
#include "ui/panel/files/end_file_notices.h"
#include "ui/panel/files/list_file_notice.h"
#include "ui/panel/program/program_panel.h"
#include "ui/panel/window/command_panel_wnd.h"
#include "ui/panel/window/pen_presets_file.h"
#include "ui/panel/window/tool_window_stacking.h"
#include "ui/print/default_paper.h"
#include "ui/print/zud_print_dialog.h"
#include "ui/view/commands/select_workers.h"
#include "ui/view/filter/plugin_escape.h"
#include "ui/view/view_place_text.h"
#include "ui/view/zud_view.h"

namespace {

// An Env file the program writes as it ends: a damaged file left in place keeps the user's
// bytes; a write that fails is named to the user, whose settings of this run it would lose.
void writeExitFile(const std::filesystem::path& file, const std::function<bool()>& write) {
    if (isDamagedEnvFileInPlace(file)) return;
    if (!write()) tellListFileFailure(listFileNotWrittenText(file));
}

constexpr char kImgcoreOptionsFile[] = "Imgcore.dat";
constexpr char kBatchOptionsFile[] = "BatchFile.dat";
// The macro codes of the recorder steps aimed at the application.
enum AppMacroCode : int32_t {
    kMacroFileNew = 100,
    kMacroFileOpen = 101,
    kMacroTwainSelect = 109,
    kMacroTwainAcquire = 110,
    kMacroSetup = 115,
    kMacroAbout = 1001,
};
constexpr int32_t kMacroDoesNotApply = 2;

// The library's environment lives as long as the process: the library keeps it.
TXWGlobalEnv& zudAppEnvironment() {
    static TXWGlobalEnv environment;
    return environment;
}

}  // namespace

// The engine's edit actions (moving a selection or a float, the arrow keys, gradients) and what
// the views read from the command panel when a command or a click needs it: the text tool's
// colour choice and the magic wand's tolerance and range.
void installProgramSources() {
    TXWGlobalEnv& environment = zudAppEnvironment();
    // A copy reaches the clipboard as a promise; another program's paste renders the copy.
    environment.setPromisedBitmapSource([]() -> JQ::FBitmap* {
        UZudPinsel& engine = getPinsel();
        return engine.clipboardCopies.count > 0 ? engine.clipboardCopies[0] : nullptr;
    });
    JQ::Pinsel::installEditActions();
    setTextColourSource([](int32_t choice) {
        const JQ::DataColorParaBase& colour = getCommandPanel().colour();
        JQ::FColor16 c;
        if (choice == 1)
            colour.color2As16(c);
        else if (choice == 2)
            colour.color3As16(c);
        else
            colour.color1As16(c);
        return TextColour{c.red, c.green, c.blue};
    });
    setMagicWandFloodSource([] {
        auto* wand = dynamic_cast<JQ::DataCmdParaSelStick*>(
            getCommandPanel().recordOf(JQ::DataCmdParaSelStick::kToolId));
        const JQ::SelStickBlock values = wand ? wand->values : JQ::SelStickBlock{};
        return MagicWandFlood{values.tolerance, values.rangeExtension};
    });
    environment.watchCapsLock();
    environment.setMainWindowSource([] { return AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr; });
    installDialogFocusReturn();
    installTextureFolderPicker();
    installPluginEscape();
    armEndFileNotices();
}

namespace {

// The path's full file-system form: absolute, without "." and "..".
std::string zudAppFullPath(const char* path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return (ec ? std::filesystem::path(path) : full.lexically_normal()).string();
}

// The library's open dialog with multiple selection over every format and the native one.
std::vector<std::string> zudAppChooseFiles(QWidget* owner, const std::string& startFolder) {
    ImageLIB::FileDlg request;
    request.maxFiles = 256;
    request.title = "開く";
    request.folder = startFolder.empty() ? nullptr : startFolder.c_str();
    ImageLIB::FileBuf files;
    ZJXxIO native;
    ImageLIB::FileIO handlers;
    handlers.io[handlers.count++] = &native;
    ImageLIB library;
    std::vector<std::string> chosen;
    if (library.openDlg(owner, request, files, handlers, 1) <= 0) return chosen;
    for (int i = 0; i < files.num(); ++i)
        if (const char* name = files[i]) chosen.emplace_back(name);
    return chosen;
}

// With LUMICRAFT_REPORT_DOCUMENTS set (tests from outside), the open documents' paths, one a
// line in opening order, are kept in that file whenever idle work starts.
void zudAppReportDocuments(const CWinApp& app) {
    const char* target = std::getenv("LUMICRAFT_REPORT_DOCUMENTS");
    if (!target || !*target) return;
    std::string text;
    for (const auto& docTemplate : app.templates())
        for (const auto& document : docTemplate->documents())
            text +=
                (document->GetPathName().empty() ? document->GetTitle() : document->GetPathName()) +
                "\n";
    static std::string reported = "\x01";  // nothing reported yet
    if (text == reported) return;
    reported = text;
    platform::ReplacingFile out{std::filesystem::path(target)};
    if (!out.isOpen()) return;
    if (std::fwrite(text.data(), 1, text.size(), out.file()) != text.size()) return;
    out.commit();
}

void zudAppSelectTwainSource(QWidget* owner) {
    TwainLIB twain(nullptr);
    try {
        twain.setAppName(owner, 256, "Corvane", "Lumicraft");
        twain.select(owner);
    } catch (const iXERR& error) {
        if (const char* text = error.xmsg(); text && *text)
            QMessageBox::critical(owner, QStringLiteral("TWAINｿｰｽｾﾚｸﾄ"), QString::fromUtf8(text));
    }
}

// Makes the document's first window the active one of the main window, its view taking the
// keyboard, as a document opened by a command is.
void zudAppActivateDocument(CMDIFrameWnd& main, CDocument& document) {
    if (document.views().empty()) return;
    CMDIChildWnd* frame = document.views().front()->GetParentFrame();
    if (!frame || !main.mdiArea()) return;
    main.mdiArea()->setActiveSubWindow(frame);
    if (CView* view = frame->GetActiveView()) view->setFocus();
}

}  // namespace

CZudApp* zudApp() {
    return dynamic_cast<CZudApp*>(AfxGetApp());
}

CZudApp::CZudApp() {
    dialogs_.chooseFilesToOpen = zudAppChooseFiles;
    dialogs_.runAboutDialog = [this] { showAbout(); };
    dialogs_.selectTwainSource = zudAppSelectTwainSource;
    // File > New, the preferences and the native save page ask through the program's dialogs.
    installProgramDialogs(dialogs_);
    installSaveAsPrompt();
    installSaveChangesPrompt();
    installSaveLossPrompt();
    wireCommands();
}

CZudApp::~CZudApp() {
    uninstallProgramDialogs();
    CDocument::setSaveAsPrompt(nullptr);
    CDocument::setSavePrompt(nullptr);
    uninstallSaveLossPrompt();
    JQ::Pinsel::installPluginHostUi(nullptr);
}

void CZudApp::wireCommands() {
    onCommand(kCmdAppFileNew, [this](uint32_t) { OnFileNew(); });
    onCommand(kCmdAppFileOpen, [this](uint32_t) { OnFileOpen(); });
    onCommand(kCmdAppTwainSelect, [this](uint32_t) { OnTwainSelect(); });
    onCommand(kCmdAppTwainAcquire, [this](uint32_t) { OnTwainAcquire(); });
    auto updateTwain = [this](CCmdUI& ui) { ui.Enable(twainInstalled != 0); };
    onUpdate(kCmdAppTwainSelect, updateTwain);
    onUpdate(kCmdAppTwainAcquire, updateTwain);
    // The framework's printer setup: the print dialog in its setup form.
    onCommand(kCmdAppPrintSetup, [this](uint32_t) { runPrinterSetup(m_pMainWnd); });
    onCommand(kCmdAppSetup, [this](uint32_t) { OnSetup(); });
    onUpdate(kCmdAppSetup, [this](CCmdUI& ui) { ui.Enable(bool(dialogs_.runSetupDialog)); });
    onCommand(kCmdAppIccSettings, [this](uint32_t) { OnIccSettings(); });
    onUpdate(kCmdAppIccSettings, [this](CCmdUI& ui) { ui.Enable(bool(dialogs_.runIccDialog)); });
    onCommand(kCmdAppCloseAll, [this](uint32_t) { OnCloseAll(); });
    onCommand(kCmdAppAbout, [this](uint32_t) { OnAppAbout(); });
    onCommand(kCmdAppSuspend, [](uint32_t) {});
    onUpdate(kCmdAppSuspend, [](CCmdUI& ui) { ui.Enable(false); });
}

bool CZudApp::becomeRunningInstance() {
    std::vector<std::string> arguments;
    for (qsizetype i = 1; i < arguments_.size(); ++i)
        arguments.push_back(arguments_[i].toLocal8Bit().toStdString());
    InstanceRole role = takeInstanceRole(arguments, secondInstanceTiming_, std::cerr);
    instanceFolder_ = role.folder;
    firstInstanceMutex_ = std::move(role.lock);
    secondInstanceExit_ = role.exitCode;
    return firstInstanceMutex_.has_value();
}

void CZudApp::readOptionFiles() {
    const std::filesystem::path env = envFolder();
    ZJXxIO native;
    ImageLIB::FileIO handlers;
    handlers.io[handlers.count++] = &native;
    try {
        ImageLIB::initFileDLGOPT(handlers, true);
        // A damaged options file is kept aside and named to the user, never written over.
        if (!ImageLIB::readFileDLGOPT((env / kImgcoreOptionsFile).c_str(), &currentFileDLGOPT(0),
                                      &currentFileDLGOPT(1)))
            setDamagedEnvFileAside(env / kImgcoreOptionsFile);
        if (!ImageLIB::readFileDLGOPT((env / kBatchOptionsFile).c_str(), &batchOpenOptions,
                                      &batchSaveOptions))
            setDamagedEnvFileAside(env / kBatchOptionsFile);
    } catch (const iXERR&) {
        // A missing or bad file leaves the defaults.
    }
}

void CZudApp::writeOptionFiles() {
    const std::filesystem::path env = envFolder();
    const auto writeOptions = [](const std::filesystem::path& file, ImageLIB::FileDLGOPT* open,
                                 ImageLIB::FileDLGOPT* save) {
        writeExitFile(file, [&] {
            try {
                return ImageLIB::writeFileDLGOPT(file.c_str(), open, save);
            } catch (const iXERR&) {
                return false;
            }
        });
    };
    writeOptions(env / kImgcoreOptionsFile, &currentFileDLGOPT(0), &currentFileDLGOPT(1));
    writeOptions(env / kBatchOptionsFile, &batchOpenOptions, &batchSaveOptions);
}

bool CZudApp::InitInstance() {
    if (arguments_.isEmpty()) arguments_ = QCoreApplication::arguments();
    // 1-3: the running instance holds the lock until the process ends.
    twainInstalled = 0;
    bookBoxDetached = 0;
    colorMatchScanner = colorMatchPrinter = 0;
    if (!becomeRunningInstance()) return false;
    installWidgetReport();  // test-only: LUMICRAFT_REPORT_WIDGETS lists the controls' places
    // 4-5: the image library and its remembered file-dialog options. What it says and asks
    // (its version message first) goes to message boxes over the active window.
    libraryNotifier_ = std::make_unique<QtNotifierInstall>();
    if (!JQW32LIB::Init(kImageLibraryAppName, kImageLibraryAppTitle, JQW32LIB::INTERFACE_VERSION))
        return false;
    libraryStarted_ = true;
    readOptionFiles();
    // 6-9: the memory cushion, the in-house library's environment, new-document defaults.
    ensureDocumentServices();
    installApplicationLinks(*this);
    TXWGlobalEnv& environment = zudAppEnvironment();
    environment.allocateCushion();
    // The undo release is hooked up once per process; the colour-matching tables are read from
    // the Env folder at every start (the library's environment itself starts once).
    static bool environmentStarted = false;
    if (!environmentStarted) {
        installUndoRelease(environment);
        environmentStarted = true;
    }
    initLibraryEnvironment(environment);
    initNewDocumentSettings(defaultPageSetup());
    applyDefaultPrinterPaper(defaultPageSetup());
    std::setlocale(LC_ALL, "");
    // 11: settings under Corvane/Lumicraft with four recent files.
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumicraft"));
    LoadStdProfileSettings();
    // 12: the splash, unless started without it.
    CCommandLineInfo splashLine;
    ParseCommandLine(splashLine, arguments_);
    CZudSplashDlg::enable(splashLine.m_bShowSplash);
    CZudSplashDlg::showSplash();
    // 13-16: preferences, dialog data, plug-ins, display colour mode.
    getRegist().read(platform::UserSettings());
    dialogData_.readDialogPositionsAtStart(envFolder() / kDialogDataFileName);
    // Every plug-in runs in a runner process of its own, so a faulty one cannot end the program.
    JQ::Pinsel::installRunnerPluginModules();
    JQ::Pinsel::installPluginHostUi(&pluginHostUi_);
    // The plug-in folders are searched once the main window shows (startPluginScan below).
    IccDisplayChoice icc = readIccDisplayChoice(dialogData_.findDialogData(kIccDialogId));
    applyIccDisplayChoice(icc);
    colorMatchScanner = icc.scannerMode == 1;
    colorMatchPrinter = icc.printerMode == 1;
    // 17-19: the document template and the main frame.
    auto docTemplate = std::make_unique<ZudDocTemplate>();
    docTemplate_ = docTemplate.get();
    AddDocTemplate(std::move(docTemplate));
    auto* frame = new CZudMainFrame();  // a top-level window, deleted with its close
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // The command panel made with the frame reads its state from the store.
    frame->setDialogDataStore(&dialogData_);
    if (frame->OnCreate() != 0) {
        delete frame;
        return false;
    }
    frame->restoreWindowRect(dialogData_);
    if (CCommandPanelWnd* panel = frame->commandPanel()) {
        // The presets go back to Env/PenBrush.dat when the panel closes with the frame, before
        // the dialog data is written.
        panel->setPresetFolder(envFolder());
        loadPenPresetsAtStart(panel->model(), envFolder(), getProgramFolder());
        // A double click on the loupe shows the active image at 100 %.
        if (auto* toolBox = dynamic_cast<CpToolBox*>(panel->box(0)))
            toolBox->setActualSizeZoom([frame] {
                if (auto* view = dynamic_cast<CZudView*>(frame->GetActiveView())) view->resetZoom();
            });
    }
    if (!idleHooks_.setPackTimer)
        idleHooks_.setPackTimer = [this](bool arm) {
            if (auto* main = dynamic_cast<CZudMainFrame*>(m_pMainWnd)) main->setPackTimer(arm);
        };
    m_pMainWnd = frame;
    pluginHostUi_.setParentWindow(frame);
    QObject::connect(frame, &QObject::destroyed, [this] { m_pMainWnd = nullptr; });
    // Dropped local files open as documents.
    frame->setAcceptDrops(true);
    frame->installEventFilter(new FileDropFilter(
        frame, [this](const std::string& path) { OpenDocumentFile(path.c_str()); }));
    frame->show();
    // Shown and laid out now, as a window that was shown and updated is: the first documents
    // size their frames by the client area.
    if (QLayout* layout = frame->layout()) layout->activate();
    if (CCommandPanelWnd* panel = frame->commandPanel()) panel->selectSavedTool();
    // A plug-in folder of any size never holds up the window: the Filter menu lists the plug-ins
    // once the search ends.
    startPluginScan();
    // Env files found damaged while the frame was made are named once, over the shown window.
    showDamagedEnvFilesNotice(frame);
    // 20: TWAIN.
    twainInstalled = TwainLIB::IsInstall();
    // 22: the stored preferences take effect: display, views, painting engine, caches, panel.
    ProgramRegistTargets registTargets;
    getRegist().apply(registTargets);
    // 23: the command line's files open while it is parsed; never an empty document.
    CZudCommandLineInfo commandLine(
        [this](const std::string& path) { OpenDocumentFile(path.c_str()); });
    ParseCommandLine(commandLine, arguments_);
    if (commandLine.m_nShellCommand == CCommandLineInfo::FileNew)
        commandLine.m_nShellCommand = CCommandLineInfo::FileNothing;
    // A print ends start-up here, with 0 when every page was printed.
    if (!ProcessShellCommand(commandLine)) return false;
    // 24: ready: second starts may talk to us now.
    mainInstanceServer_ = std::make_unique<DdeServer>(DdeServerHooks{
        .bringForward = [this] { bringMainWindowForward(); },
        .openDocument = [this](const std::filesystem::path& p) { openHandedOver(p); },
    });
    if (!mainInstanceServer_->listen(mainInstanceSocketPath(instanceFolder_)))
        std::cerr << "Lumicraft: cannot listen on the instance socket\n";
    return true;
}

void CZudApp::bringMainWindowForward() {
    if (!m_pMainWnd) return;
    if (m_pMainWnd->isMinimized()) m_pMainWnd->showNormal();
    m_pMainWnd->raise();
    m_pMainWnd->activateWindow();
}

int CZudApp::ExitInstance() {
    mainInstanceServer_.reset();
    // A copy still only promised is rendered while the engine and the library stand: a clipboard
    // keeper that takes the clipboard over as the program ends reads the picture, not the promise.
    if (libraryStarted_ && zudAppEnvironment().clipboardPromisePending())
        getPinsel().renderClipboardAsOwner(m_pMainWnd);
    // Documents and windows go while the application still stands: views reach their documents
    // and the application as they close.
    closeEveryDocument(true);
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    // The panel's and the custom tools' files were written as the windows went.
    tellEndFileFailures();
    if (firstInstanceMutex_ && libraryStarted_) {
        const std::filesystem::path positions = envFolder() / kDialogDataFileName;
        writeExitFile(positions, [&] { return dialogData_.writeDialogPositions(positions); });
    }
    dialogData_.clearDialogData();
    pluginScan_.reset();
    plugins_.clear();
    if (firstInstanceMutex_ && libraryStarted_) {
        writeOptionFiles();
        JQW32LIB::Exit();
    }
    libraryNotifier_.reset();
    uninstallApplicationLinks();
    // The lock itself stays held until the process ends, as the named mutex did.
    return CWinApp::ExitInstance();
}

bool CZudApp::PreTranslateMessage(QObject* receiver, QEvent* event) {
    if (event && CZudSplashDlg::filterAppMessage(*event)) return true;
    return CWinApp::PreTranslateMessage(receiver, event);
}

bool CZudApp::OnIdle(long count) {
    const bool base = CWinApp::OnIdle(count);
    if (memoryWarningShown()) return base;
    try {
        if (count == 0) {
            if (auto* main = dynamic_cast<CZudMainFrame*>(m_pMainWnd))
                main->mainToolBar().updateZoomBox();
            zudAppReportDocuments(*this);
            if (idleHooks_.advanceThumbnails) idleHooks_.advanceThumbnails();
        }
        if (count == 100 && idleHooks_.engineIdleOutsideView) idleHooks_.engineIdleOutsideView();
    } catch (...) {
        // A library error ends this idle call quietly.
        return false;
    }
    if (idleHooks_.setPackTimer) idleHooks_.setPackTimer(true);
    return count != 1000 ? true : base;
}

CDocument* CZudApp::OpenDocumentFile(const char* path) {
    if (!path || !*path) return nullptr;
    CDocument* opened = CWinApp::OpenDocumentFile(zudAppFullPath(path).c_str());
    if (opened && afterFileOpened_) afterFileOpened_();
    return opened;
}

void CZudApp::WinHelp(uint32_t data, uint32_t command) {
    // No help file ships with the program: the mapped request goes nowhere.
    (void)mapHelpRequest({data, command});
}

void CZudApp::recordMenuCommand(uint32_t commandId, const DialogParams* dialog) {
    if (!recordingHost_) return;
    std::vector<uint8_t> block;
    if (dialog && dialog->paramSize() > 0) {
        block.resize(size_t(dialog->paramSize()));
        if (!dialog->saveParams(block)) block.clear();
    }
    ::recordMenuCommand(*recordingHost_, static_cast<int32_t>(commandId), block);
}

int32_t CZudApp::newDocument(bool showDialog, bool storeParams, uint8_t* params,
                             int32_t paramSize) {
    NewDocumentRequest& request = newDocumentRequest();
    request.showDialog = showDialog;
    request.storeParams = storeParams;
    request.params = params;
    request.paramSize = paramSize;
    request.result = kNewDocFailed;
    if (templates().empty()) return kNewDocFailed;
    // The document reads the request and answers through it.
    CDocument* made = templates().front()->OpenDocumentFile(nullptr);
    if (!made && request.result == kNewDocCreated) request.result = kNewDocFailed;
    return request.result;
}

void CZudApp::OnFileNew() {
    currentMenuCommand() = kCmdAppFileNew;
    newDocument(true, false, nullptr, 0);
    currentMenuCommand() = 0;
}

void CZudApp::OnFileOpen() {
    currentMenuCommand() = kCmdAppFileOpen;
    openFiles();
    currentMenuCommand() = 0;
}

bool CZudApp::openFiles() {
    if (!dialogs_.chooseFilesToOpen) return false;
    CZudRegist& regist = getRegist();
    std::vector<std::string> chosen = dialogs_.chooseFilesToOpen(m_pMainWnd, regist.loadDirName);
    if (chosen.empty()) return false;
    for (const std::string& path : chosen) OpenDocumentFile(path.c_str());
    std::string folder =
        std::filesystem::path(zudAppFullPath(chosen.front().c_str())).parent_path();
    if (folder.size() <= CZudRegist::kMaxFolderText) regist.loadDirName = folder;
    return true;
}

int32_t CZudApp::selectTwainSource() {
    if (dialogs_.selectTwainSource) dialogs_.selectTwainSource(m_pMainWnd);
    return kMacroDoesNotApply;
}

void CZudApp::OnTwainSelect() {
    selectTwainSource();
    recordMenuCommand(kCmdAppTwainSelect);
}

int32_t CZudApp::acquireTwainImages() {
    QWidget* owner = m_pMainWnd;
    auto showError = [owner](const iXERR& error) {
        if (const char* text = error.xmsg(); text && *text)
            QMessageBox::critical(owner, QStringLiteral("TWAIN読み込み"), QString::fromUtf8(text));
    };
    // Without a source manager (a recorder played where none is installed) there is nothing to
    // ask for, and no box to stop the playback.
    if (!TwainLIB::IsInstall()) return kMacroDoesNotApply;
    // The source runs the event loop while it scans: the program stays open until it returns.
    const CZudMainFrame::QuitWait scanning;
    FBitmapFileIO record;
    setLastReadResolution(72);
    TwainLIB twain(nullptr);
    try {
        twain.setAppName(owner, 256, "Corvane", "Lumicraft");
    } catch (const iXERR& error) {
        showError(error);
        return kMacroDoesNotApply;
    }
    const auto mode = getRegist().twainTrans ? TwainLIB::XFER_MEMORY : TwainLIB::XFER_NATIVE;
    int last = 0;
    // The newest document a scan made. The source disables the main window while it runs, and a
    // disabled document area takes no activation: the scan's window becomes the active one for
    // every command only once the source has let the window go.
    CDocument* scanned = nullptr;
    auto closeSource = [&] {
        twain.close(owner);
        // Closing raised the main window. A window manager activates it, which brings the tool
        // windows back over it; without one a main window that kept the focus (no source window
        // came up: no scanner) is not activated, and would cover them.
        if (m_pMainWnd) raiseToolWindows(*m_pMainWnd);
        if (!scanned || !m_pMainWnd || !docTemplate_) return;
        for (const auto& document : docTemplate_->documents())
            if (document.get() == scanned) zudAppActivateDocument(*m_pMainWnd, *scanned);
    };
    try {
        while (twain.open(owner, 9999, mode, ImageLIB::METHOD_DEFAULT) == 1) {
            try {
                TwainIO sink(record);
                last = twain.xfer(owner, sink);
            } catch (const iXERR&) {
                // A failed transfer drops what came of the image and ends without a message.
                record.takeTree();
                closeSource();
                return kMacroDoesNotApply;
            }
            if (last == 0) {
                record.takeTree();
                break;
            }
            std::unique_ptr<JQ::FBitmap> image = record.takeTree();
            if (!image) continue;
            auto* root = dynamic_cast<JQ::FBitmapRoot*>(image.get());
            if (!root) continue;
            std::unique_ptr<JQ::FBitmapRoot> tree(root);
            image.release();
            // The document takes the image in place of asking for a size.
            NewDocumentRequest& request = newDocumentRequest();
            request.pendingPageSetup = defaultPageSetup();
            request.pendingPageSetup.imageWidth = record.info.width;
            request.pendingPageSetup.imageHeight = record.info.height;
            request.pendingPageSetup.imageResolution = 72;
            request.pendingTree = std::move(tree);
            request.pendingResolution = lastReadResolution();
            const bool made = newDocument(true, false, nullptr, 0) == kNewDocCreated;
            request.pendingTree.reset();
            setLastReadResolution(72);
            // The scanned image is the changed document, whichever window was active before.
            if (made && docTemplate_ && !docTemplate_->documents().empty()) {
                scanned = docTemplate_->documents().back().get();
                scanned->SetModifiedFlag(true);
            }
        }
    } catch (const iXERR& error) {
        closeSource();
        showError(error);
        return kMacroDoesNotApply;
    }
    closeSource();
    return last == 1 ? 1 : kMacroDoesNotApply;
}

void CZudApp::OnTwainAcquire() {
    if (acquireTwainImages() == 1) recordMenuCommand(kCmdAppTwainAcquire);
}

void CZudApp::rescanPlugins() {
    plugins_.clear();
    startPluginScan();
}

void CZudApp::startPluginScan() {
    if (!pluginScan_) pluginScan_ = std::make_unique<PluginScanTask>();
    PluginEntryReader reader = dialogs_.readPluginEntries
                                   ? dialogs_.readPluginEntries
                                   : PluginEntryReader(JQ::Pinsel::readPluginEntriesThroughRunner);
    pluginScan_->start(
        pluginFoldersOf(getRegist()), std::move(reader), PluginScanBounds{},
        [this](std::vector<PluginEntry> entries, bool) { plugins_ = std::move(entries); });
}

bool CZudApp::pluginScanRunning() const {
    return pluginScan_ && pluginScan_->running();
}

int32_t CZudApp::runSetupDialog() {
    if (!dialogs_.runSetupDialog || !dialogs_.runSetupDialog()) return 0;
    if (idleHooks_.setPackTimer) idleHooks_.setPackTimer(false);
    return 1;
}

void CZudApp::OnSetup() {
    if (runSetupDialog() == 1) recordMenuCommand(kCmdAppSetup);
}

void CZudApp::OnIccSettings() {
    // Not recorded.
    if (dialogs_.runIccDialog) dialogs_.runIccDialog();
}

void CZudApp::closeEveryDocument(bool endSession) {
    // The frames go first and at once, while their documents' trees still stand: a view lets go
    // of its display cache as it is deleted, and its document closes after its last view.
    if (m_pMainWnd)
        while (!m_pMainWnd->children().empty()) delete m_pMainWnd->children().front();
    CloseAllDocuments(endSession);
}

void CZudApp::OnCloseAll() {
    if (SaveAllModified()) closeEveryDocument(false);
}

void CZudApp::showAbout() {
    CZudAboutDlg dialog;
    dialog.exec();
}

void CZudApp::OnAppAbout() {
    if (dialogs_.runAboutDialog) dialogs_.runAboutDialog();
    recordMenuCommand(kCmdAppAbout);
}

void CZudApp::openHandedOver(const std::filesystem::path& path) {
    // A file handed over while the program ends (its main window gone) opens nowhere.
    if (!m_pMainWnd) return;
    const bool playing = docHost().recorderPlaying && docHost().recorderPlaying();
    if (playing || CZudMainFrame::QuitWait::waiting() > 0) {
        // Asked again from the loop; the main window's end drops it.
        QTimer::singleShot(100, m_pMainWnd, [this, path] { openHandedOver(path); });
        return;
    }
    OpenDocumentFile(path.c_str());
}

int32_t CZudApp::playAppCommand(int32_t code, int32_t a, int32_t b, uint8_t* c, int32_t d) {
    switch (code) {
        case kMacroFileNew:
            return newDocument(a != 0, b != 0, c, d);
        case kMacroFileOpen:
            return openFiles() ? 1 : 0;
        case kMacroTwainSelect:
            selectTwainSource();
            return kMacroDoesNotApply;
        case kMacroTwainAcquire:
            acquireTwainImages();
            return kMacroDoesNotApply;
        case kMacroSetup:
            return runSetupDialog();
        case kMacroAbout:
            if (dialogs_.runAboutDialog) dialogs_.runAboutDialog();
            return 1;
        default:
            return kMacroDoesNotApply;
    }
}
