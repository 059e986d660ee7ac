#pragma once
// The program's application object: decides whether this process is the running instance or a
// second start that hands its command line over, starts the libraries and the shell's state,
// makes the main frame, opens the command line's files, serves the instance socket, does the
// shell's idle work and handles the commands that need no document.

#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/env/dialog_data.h"
#include "app/io/device_sinks.h"
#include "app/tree/tree_builders.h"
#include "imgcore/core/dlgopt.h"
#include "platform/docview/win_app.h"
#include "platform/host/qt_plugin_host_ui.h"
#include "ui/app/dde_client.h"
#include "ui/app/instance_lock.h"
#include "ui/app/plugin_scan.h"

class DdeServer;
class MacroRecordingHost;
class PluginScanTask;
class QtNotifierInstall;
class QWidget;
class ZudDocTemplate;

// Menu commands the application object handles.
enum AppCommandId : uint32_t {
    kCmdAppFileNew = 57600,
    kCmdAppFileOpen = 57601,
    kCmdAppTwainSelect = 33006,
    kCmdAppTwainAcquire = 33007,
    kCmdAppPrintSetup = 57606,
    kCmdAppSetup = 33009,
    kCmdAppSuspend = 33010,
    kCmdAppIccSettings = 35043,
    kCmdAppCloseAll = 33801,
    kCmdAppAbout = 57664,
};

// The dialogs the commands run; a command whose dialog is missing stays greyed.
struct AppDialogs {
    // The open dialog (multiple selection) from the start folder: the chosen files in order,
    // none when cancelled.
    std::function<std::vector<std::string>(QWidget* owner, const std::string& startFolder)>
        chooseFilesToOpen;
    // The preferences dialog; true on OK.
    std::function<bool()> runSetupDialog;
    // The ICC settings dialog; true on OK (it rebuilds the colour matching itself).
    std::function<bool()> runIccDialog;
    std::function<void()> runAboutDialog;
    // The scanner source selection (the library's dialog; errors shown titled "TWAINｿｰｽｾﾚｸﾄ").
    std::function<void(QWidget* owner)> selectTwainSource;
    // The plug-in files' filter entries.
    PluginEntryReader readPluginEntries;
};

// What the idle work reaches in windows other parts own; unset hooks do nothing.
struct AppIdleHooks {
    // Count 0: thumbnails of the book box's current page (budget 5), or of the undo book; true
    // when one was drawn (more may wait).
    std::function<bool()> advanceThumbnails;
    // Count 100: engine idle time when the pointer has left a quiet active view.
    std::function<void()> engineIdleOutsideView;
    // Every count: the main frame rearms its idle-packing timer (false disarms it).
    std::function<void(bool)> setPackTimer;
};

class CZudApp : public CWinApp {
  public:
    CZudApp();
    ~CZudApp() override;

    bool InitInstance() override;
    int ExitInstance() override;
    bool PreTranslateMessage(QObject* receiver, QEvent* event) override;
    bool OnIdle(long count) override;
    // Opens the path in its full file-system form; null when it could not be opened.
    CDocument* OpenDocumentFile(const char* path) override;
    // The help viewer's request after the mapping; no help file ships, so nothing opens.
    void WinHelp(uint32_t data, uint32_t command);

    // The command line (the program first); by default the process's.
    void setArguments(QStringList arguments) { arguments_ = std::move(arguments); }
    void setDialogs(AppDialogs dialogs) { dialogs_ = std::move(dialogs); }
    void setIccDialog(std::function<bool()> run) { dialogs_.runIccDialog = std::move(run); }
    const AppDialogs& dialogs() const { return dialogs_; }
    AppIdleHooks& idleHooks() { return idleHooks_; }
    // Runs after a file opened (the layer book draws every row's thumbnail to the end).
    void setAfterFileOpened(std::function<void()> hook) { afterFileOpened_ = std::move(hook); }
    bool afterFileOpenedInstalled() const { return static_cast<bool>(afterFileOpened_); }
    void setRecordingHost(MacroRecordingHost* host) { recordingHost_ = host; }
    void setSecondInstanceTiming(DdeClientTiming timing) { secondInstanceTiming_ = timing; }
    // Set when this process was a second start: its exit code (0 forwarded, 1 gave up).
    std::optional<int> secondInstanceExitCode() const { return secondInstanceExit_; }
    bool isRunningInstance() const { return firstInstanceMutex_.has_value(); }

    // The commands.
    void OnFileNew();
    void OnFileOpen();
    void OnTwainSelect();
    void OnTwainAcquire();
    void OnSetup();
    void OnIccSettings();
    void OnCloseAll();
    void OnAppAbout();
    // Runs the about box modally, without a parent.
    void showAbout();

    // File New with the request's four values: 1 created, 0 cancelled, 2 failed.
    int32_t newDocument(bool showDialog, bool storeParams, uint8_t* params, int32_t paramSize);
    // The File Open worker: true when files were chosen.
    bool openFiles();
    // Records the command into the current recorder (only while recording; the dialog's block
    // goes with it when it has one).
    void recordMenuCommand(uint32_t commandId, const DialogParams* dialog = nullptr);
    // The recorder's playback of a step aimed at the application (c: a parameter block).
    int32_t playAppCommand(int32_t code, int32_t a, int32_t b, uint8_t* c, int32_t d);
    int32_t selectTwainSource();
    int32_t acquireTwainImages();
    int32_t runSetupDialog();

    // Empty until the plug-in scan of start-up has ended.
    const std::vector<PluginEntry>& plugins() const { return plugins_; }
    // Forgets every plug-in entry and scans the preferences' plug-in folders again.
    void rescanPlugins();
    // While the plug-in folders are searched (off the GUI thread).
    bool pluginScanRunning() const;
    DialogDataList& dialogData() { return dialogData_; }
    ZudDocTemplate* docTemplate() const { return docTemplate_; }

    int32_t twainInstalled = 0;
    int32_t bookBoxDetached = 0;
    // The ICC settings' scanner and printer rows: the very switches the scanner's pixel sink and
    // printing read, so what the user sets (and start-up reads back) is what they use.
    uint8_t& colorMatchScanner = scannerColorMatch();
    uint8_t& colorMatchPrinter = printerColorMatch();
    ImageLIB::FileDLGOPT batchOpenOptions;
    ImageLIB::FileDLGOPT batchSaveOptions;

  private:
    bool becomeRunningInstance();
    void readOptionFiles();
    void writeOptionFiles();
    void wireCommands();
    void bringMainWindowForward();
    // A file a second start hands over; while a recorder plays or a batch runs it waits for
    // their end, since it would come to the front and their next steps would act on it.
    void openHandedOver(const std::filesystem::path& path);
    void closeEveryDocument(bool endSession);
    void startPluginScan();

    QStringList arguments_;
    AppDialogs dialogs_;
    AppIdleHooks idleHooks_;
    std::function<void()> afterFileOpened_;
    MacroRecordingHost* recordingHost_ = nullptr;
    DdeClientTiming secondInstanceTiming_;
    std::optional<int> secondInstanceExit_;

    // "Corvane Lumicraft": held from start-up to the end of the process.
    std::optional<InstanceLock> firstInstanceMutex_;
    // "Corvane Lumicraft Main": the instance socket, listening once start-up is complete.
    std::unique_ptr<DdeServer> mainInstanceServer_;
    std::filesystem::path instanceFolder_;
    // The library's messages and questions reach the user from start-up to the end.
    std::unique_ptr<QtNotifierInstall> libraryNotifier_;
    bool libraryStarted_ = false;

    DialogDataList dialogData_;
    JQ::QtPluginHostUi pluginHostUi_;  // plug-ins' colour dialog, screen sample and colours
    std::vector<PluginEntry> plugins_;
    std::unique_ptr<PluginScanTask> pluginScan_;  // after plugins_: it stops before they go
    ZudDocTemplate* docTemplate_ = nullptr;
};

// The application object of the process (null before it is made).
CZudApp* zudApp();

// What the views and the engine read from the program's own windows (the edit actions, the text
// tool's colour, the magic wand's settings, Caps Lock): part of the program's start-up, before
// the application starts.
void installProgramSources();
