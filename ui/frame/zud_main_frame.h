#pragma once
// The application's MDI main window: the main tool bar with its zoom box, the status bar with its
// readouts and progress, the books bar, the menus 128 and 129 with their variable parts, the
// timers that redraw views progressively, animate outlines and pack idle tiles, the viewer mode,
// and the window rectangle kept between runs.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include <QRect>

#include "platform/docview/mdi_frame_wnd.h"
#include "ui/panel/book/ele_dlg_bar.h"

class BookShell;
class CCommandPanelWnd;
class CcMainToolBar;
class QAction;
class CustomToolShelf;
class DialogDataList;
class DialogMemory;
class FrameStatusBar;
class TimerWake;

namespace JQ::Pinsel {
class Info;
}

// Timer ids of the frame.
inline constexpr uint32_t kRedrawTimer = 1, kAnimationTimer = 2, kPackTimer = 3,
                          kPackRepeatTimer = 4;
inline constexpr int kRedrawTimerMs = 20, kAnimationTimerMs = 100, kPackRepeatMs = 30;
inline constexpr int32_t kActiveViewBudgetMs = 50, kOtherViewBudgetMs = 10;
// The dialog-data id of the main window's rectangle.
inline constexpr int32_t kMainWindowDataId = 128;
inline constexpr uint32_t kBooksBarId = 33217;
inline constexpr int32_t kEyedropperTool = 2613;
inline constexpr uint32_t kPasteNewDocumentCommand = 33101;

class CZudMainFrame : public CMDIFrameWnd {
  public:
    CZudMainFrame();
    ~CZudMainFrame() override;

    // Keeps the program open while a command that runs the event loop as it works (a scan, a
    // batch) is further up the stack: a close of the main window meanwhile is refused, told why,
    // since the command would come back to windows that are gone.
    class QuitWait {
      public:
        QuitWait() { ++waiting(); }
        ~QuitWait() { --waiting(); }
        QuitWait(const QuitWait&) = delete;
        QuitWait& operator=(const QuitWait&) = delete;
        static int& waiting() {
            static int count = 0;
            return count;
        }
    };

    // Window creation: bars, menus, timers 1 and 2, the command panel with its boxes (shown).
    // 0, or -1 when a part could not be made. The dialog-data store is set before.
    int OnCreate();

    CcMainToolBar& mainToolBar() const { return *toolBar_; }
    FrameStatusBar& statusBar() const { return *statusBar_; }
    CEleDlgBar& booksBar() const { return *booksBar_; }
    // The command panel's window (not owned), toggled by 33216.
    void setCommandPanelWindow(QWidget* panel) { commandPanel_ = panel; }
    // The command panel made with the frame (a window the frame owns); null before OnCreate.
    CCommandPanelWnd* commandPanel() const { return panelWnd_; }
    // The book box standing apart from the command panel (33217 is enabled then).
    void setBookBoxDetached(bool detached) { bookBoxDetached_ = detached; }
    int32_t viewerMode() const { return viewerMode_; }
    int32_t recording = 0;  // 1 while the recorder book records

    // A command reached the frame's routing: it may change what the views show.
    bool OnCmdMsg(uint32_t id, CCmdUI* ui) override;

    // Timer handlers (tests call them directly). The redraw and animation timers run only while
    // there is work: a tick that finds none stops its timer, and wakeTimers starts both again.
    void OnTimer(uint32_t id) override;
    // False when the tick found nothing to draw (a skipped tick may still have work).
    bool redrawTick();
    // False when no thumbnail was drawn.
    bool thumbnailTick();
    // False when the active document wants no more ticks.
    bool animationTick();
    // Starts the redraw and the animation timers unless they run.
    void wakeTimers();
    void packTick();
    void packRepeatTick();
    // Arms (after the idle time of the preference "pressTime") or disarms idle tile packing.
    void setPackTimer(bool arm);
    int32_t redrawSkipCounter() const { return redrawSkip_; }

    // The readouts of the painting engine into panes 1 to 4 (at most four).
    void showReadouts(std::span<JQ::Pinsel::Info* const> readouts, bool eightBitDocument);
    // The progress bar over pane 1: (0, 0) ends it; a negative total draws nothing.
    void showProgress(int32_t total, int32_t done);

    // The application's dialog-data store (not owned): closing stores the window rectangle there.
    void setDialogDataStore(DialogDataList* store) { dialogData_ = store; }
    // The window rectangle from dialog-data block 128, when it fits.
    // The stored rectangle is the frame's, title bar included; the frame is kept wholly on
    // the screen's work area.
    void restoreWindowRect(const DialogDataList& data);
    void placeFrame(const QRect& frame);
    // Stores the rectangle as block 128 and deletes env/SuspendFile.dat (on closing).
    void storeWindowRect(DialogDataList& data) const;

    // The display conversion for the screen's depth: true-colour screens (more than 23 bits per
    // pixel) follow "displayTrueDither", others "displayHighDither".
    void applyDisplayDither(int32_t screenBits);

    // The custom tools and their panels (made with the frame).
    CustomToolShelf& customTools() const { return *customTools_; }
    // Env/CustomTool.dat, else the default set CustomTool.ini beside the program (at the end
    // of creation).
    bool loadCustomTools();
    bool readCustomToolFile(const std::filesystem::path& path);
    // Writes Env/CustomTool.dat (when the frame goes, if it loaded them).
    bool saveCustomTools();
    // Every custom tool and panel goes and the default set is read (the preferences' reset).
    bool resetCustomTools();

    // Records the command into the recorder being recorded, with the dialog's parameter block
    // when it has one; nothing when not recording or when the command records no code.
    void recordFrameCommand(int32_t commandId, DialogMemory* dialog);
    // Plays a recorded main-frame step: 205 pastes into a new document, 307 toggles the command
    // panel (without recording it again); any other code does nothing. Always 1.
    int playFrameCommand(int32_t code);
    // The clipboard's picture as a new document: 1 done, 2 when there is no picture or its
    // document cannot be made (nothing is recorded then).
    int pasteNewDocument();
    bool canPasteNewDocument();

    // Menu prompts: pane 0 stretches over the bar while a menu is open.
    void onMenuOpened();
    void onMenuClosed();
    // The highlighted item's prompt (its status tip) in pane 0.
    void showMenuPrompt(const QAction* item);

  protected:
    void OnInitMenuPopup(QMenu& popup, int index) override;
    void OnActivateChild(CMDIChildWnd* child) override;
    // Ends the work on every document first (or stays, telling why), then asks about unsaved
    // changes and closes them all; the program ends with this window.
    void closeEvent(QCloseEvent* event) override;
    // System colours changed: the display conversion follows the screen.
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    // Cancels the filter runs still going on the documents and waits for them; false (the user
    // told) while a QuitWait stands or another command still holds a document.
    bool endWorkOnDocuments();
    void registerCommands();
    void registerCustomToolCommands();
    void registerRecorderStepCommands();
    void toggleCommandPanel();
    void pickWithEyedropper(std::span<JQ::Pinsel::Info* const> readouts);
    void enterViewerMode();
    void leaveViewerMode();
    // Draws progressively in the view; answers whether it drew a tile.
    bool drawIn(CView& view, int32_t budget);

    CcMainToolBar* toolBar_ = nullptr;
    FrameStatusBar* statusBar_ = nullptr;
    CEleDlgBar* booksBar_ = nullptr;
    QWidget* commandPanel_ = nullptr;
    CCommandPanelWnd* panelWnd_ = nullptr;
    DialogDataList* dialogData_ = nullptr;
    bool bookBoxDetached_ = false;
    int32_t viewerMode_ = 0;
    QRect normalRect_;
    QRect normalFrame_;  // the frame's rectangle before viewer mode, as stored
    // A frame placed before the window manager framed the window, to be sized once it has.
    QRect pendingFrame_;
    bool childWasMaximised_ = false;
    int32_t redrawSkip_ = 0;
    int32_t packTimerArmed_ = 0;
    int32_t packRepeatArmed_ = 0;
    int32_t menuTracking_ = 0;
    std::unique_ptr<BookShell> bookShell_;
    std::unique_ptr<CustomToolShelf> customTools_;
    bool customToolsLoaded_ = false;  // only a frame that read them writes them back
    // Gone first: no event of the frame's own destruction wakes its timers.
    std::unique_ptr<TimerWake> timerWake_;
};

// The main frame placement from a stored block {left, top, width, height, 0}, the frame's
// rectangle: used only when it is 20 bytes, no larger than the default size, starts inside the
// maximised area and lies at least partly on some screen (work areas), and then moved wholly onto
// the screen holding most of it. Answers the frame rectangle to use (the default when not).
QRect mainWindowPlacement(std::span<const uint8_t> block, const QRect& defaultRect,
                          const QSize& maximised, std::span<const QRect> screens);
