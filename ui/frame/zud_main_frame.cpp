/*
 * Builds the main window and then keeps it running through timers, commands, menu events and
 * closing. Commands that pass OnCmdMsg start the redraw and animation timers again, and OnTimer
 * stops each once its ticks report no work. The window rectangle goes from the stored block
 * through mainWindowPlacement to placeFrame, may wait in pendingFrame_ until the window's margins
 * are known, and returns to the store on closing. Viewer mode sets the normal rectangles aside, so
 * the full-screen one is not stored in their place. What belongs to the views is reached through
 * the optional functions of frameLinks().
 */
#include "ui/frame/zud_main_frame.h"

#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

#include "app/env/dialog_data.h"
#include "app/env/program_folder.h"
#include "app/prefs/zud_regist.h"
#include "books/shell/book_shell.h"
#include "engine/display/display_settings.h"
#include "engine/pinsel/info.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/win_app.h"
#include "ui/custom_tools/custom_tool_shelf.h"
#include "ui/frame/command_prompts.h"
#include "ui/frame/frame_book_shell.h"
#include "ui/frame/frame_links.h"
#include "ui/frame/frame_menu_fill.h"
#include "ui/frame/frame_menus.h"
#include "ui/frame/frame_status_bar.h"
#include "ui/frame/gradation_commands.h"
#include "ui/frame/greyed_menu_close_key.h"
#include "ui/frame/keypad_zoom_keys.h"
#include "ui/frame/main_tool_bar.h"
#include "ui/frame/menu_prompt_tracker.h"
#include "ui/frame/picture_tool_commands.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/frame/timer_wake.h"
#include "ui/frame/window_list_menu.h"
#include "ui/panel/book/book_box_wiring.h"
#include "ui/panel/book/ele_dlg_bar.h"
#include "ui/panel/program/colour_page_wiring.h"
#include "ui/panel/program/panel_hooks.h"
#include "ui/panel/program/program_panel.h"
#include "ui/panel/window/command_panel_wnd.h"

namespace {

constexpr uint32_t kMainFrameToolBarToggle = 59392, kMainFrameStatusBarToggle = 59393,
                   kMainFrameCommandPanel = 33216, kMainFrameNormal = 33201,
                   kMainFrameViewer = 33202;
// Recorder keys F2 to F12 and Shift+F2 to Shift+F12 (commands 35000 to 35021).
constexpr uint32_t kMainFrameRecorderKeyFirst = 35000;
// A quit asked for while a command that cannot be cancelled from here still works on a document.
constexpr char kMainFrameBusyQuitText[] = "処理中のため、終了できません。";

// Puts four bytes together, lowest first, whatever the byte order of the machine. The caller must
// make sure that at + 3 lies inside the block. The bytes FE FF FF FF give -2, so a position left
// of the primary screen survives.
int32_t mainFrameReadInt(std::span<const uint8_t> block, size_t at) {
    return static_cast<int32_t>(
        static_cast<uint32_t>(block[at]) | static_cast<uint32_t>(block[at + 1]) << 8 |
        static_cast<uint32_t>(block[at + 2]) << 16 | static_cast<uint32_t>(block[at + 3]) << 24);
}

// The inverse of mainFrameReadInt, writing exactly four bytes: 300 (0x12C) becomes 2C 01 00 00.
// Shifting the unsigned copy handles negative values the same way.
void mainFrameWriteInt(uint8_t* out, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace

QRect mainWindowPlacement(std::span<const uint8_t> block, const QRect& defaultRect,
                          const QSize& maximised, std::span<const QRect> screens) {
    // A block of another length, an empty one included, is not read at all, which also keeps the
    // four reads below inside it.
    if (block.size() != 20) return defaultRect;
    const QRect stored(mainFrameReadInt(block, 0), mainFrameReadInt(block, 4),
                       mainFrameReadInt(block, 8), mainFrameReadInt(block, 12));
    if (stored.width() > defaultRect.width() || stored.height() > defaultRect.height())
        return defaultRect;
    // Only starts too far right or down are refused here. A negative start passes and is judged by
    // its overlap with the screens.
    if (stored.x() >= maximised.width() || stored.y() >= maximised.height()) return defaultRect;
    // The frame comes back on the screen holding most of it, moved wholly onto it.
    const QRect* home = nullptr;
    // Starting at 0 with a strict comparison means that a screen sharing nothing with the
    // rectangle is never chosen, and that the first of two equal screens wins.
    int64_t most = 0;
    for (const QRect& screen : screens) {
        const QRect shared = screen.intersected(stored);
        const int64_t area = int64_t(shared.width()) * shared.height();
        if (area > most) {
            most = area;
            home = &screen;
        }
    }
    if (!home) return defaultRect;
    // Cutting the size to the screen first keeps the upper limit of both clamps from falling below
    // the lower one, which std::clamp does not allow.
    const QSize size = stored.size().boundedTo(home->size());
    // On a screen from x 0 with width 1920, a frame 800 wide stored at x 1500 moves to 1120, so
    // its right edge meets the screen's. A stored x of -50 becomes 0.
    const int left =
        std::clamp(stored.x(), home->left(), home->left() + home->width() - size.width());
    const int top =
        std::clamp(stored.y(), home->top(), home->top() + home->height() - size.height());
    return {QPoint(left, top), size};
}

CZudMainFrame::CZudMainFrame() {
    setMinimumSize(300, 300);
    bookShell_ = std::make_unique<FrameBookShell>(*this);
    setBookShell(bookShell_.get());
    customTools_ = std::make_unique<CustomToolShelf>(this);
}

CZudMainFrame::~CZudMainFrame() {
    timerWake_.reset();
    // Saving comes before the reset below, while the shelf still exists.
    if (customToolsLoaded_) saveCustomTools();
    customTools_.reset();
    // The shared pointer would otherwise outlast the shell, which is destroyed with this frame's
    // members. A different shell set in the meantime is left in place.
    if (&bookShell() == bookShell_.get()) setBookShell(nullptr);
}

int CZudMainFrame::OnCreate() {
    toolBar_ = new CcMainToolBar(*this);
    addToolBar(Qt::TopToolBarArea, toolBar_);
    statusBar_ = new FrameStatusBar(this);
    setStatusBar(statusBar_);

    addMenuResource(kMenuNoDocument, noDocumentMenu());
    addMenuResource(kMenuDocument, documentMenu());
    setOwnMenu(kMenuNoDocument);
    applyCommandStatusTexts(*this);
    auto* greyedPrompts =
        new MenuPromptTracker(this, [this](const QAction* item) { showMenuPrompt(item); });
    // findChildren sees only the menus that exist by now, so both menu resources are added before
    // this loop. A menu made later gets none of these connections.
    for (QMenu* menu : findChildren<QMenu*>()) {
        greyedPrompts->watch(*menu);
        QObject::connect(menu, &QMenu::aboutToShow, this, [this] { onMenuOpened(); });
        QObject::connect(menu, &QMenu::aboutToHide, this, [this] { onMenuClosed(); });
        QObject::connect(menu, &QMenu::hovered, this,
                         [this](QAction* item) { showMenuPrompt(item); });
    }

    // The recorder keys as frame-wide shortcuts.
    for (uint32_t i = 0; i < 22; ++i) {
        // The first eleven steps are the plain keys and the next eleven the shifted ones: i = 0 is
        // F2, i = 10 is F12, and i = 13 is Shift+F4 with command 35013.
        const bool shift = i >= 11;
        const QString key = QStringLiteral("%1F%2").arg(shift ? "Shift+" : "").arg(i % 11 + 2);
        addAction(makeCommandAction(this, kMainFrameRecorderKeyFirst + i, key,
                                    key.toLatin1().constData()));
    }

    keepCloseKeyWhileMenusGrey(*this, kFileCloseCommand, "Ctrl+W");

    wakeTimers();
    timerWake_ = std::make_unique<TimerWake>(*this, [this] { wakeTimers(); });

    // Made before the command panel, which is handed this bar below and whose box 4 becomes its
    // child. It stays hidden until it is asked for.
    booksBar_ = new CEleDlgBar(this);
    addDockWidget(Qt::LeftDockWidgetArea, booksBar_);
    booksBar_->hide();

    registerCommands();
    registerCustomToolCommands();
    registerRecorderStepCommands();
    registerGradationCommands(*this);
    registerPictureToolCommands(*this);
    registerWindowListCommands(*this);
    bindKeypadZoomKeys(*this);

    installColourPages();
    installPanelHooks();
    auto panel = std::make_unique<CCommandPanelWnd>(programPanelEngine(), programPanelPreferences(),
                                                    dialogData_);
    panel->setBooksBar(booksBar_, [this](bool used) { setBookBoxDetached(used); });
    panel->setBooksInBar(getRegist().toolBox[4] != 0);
    // On failure the unique_ptr deletes the panel and creation ends with panelWnd_ and
    // commandPanel_ still null, before the custom tools are loaded.
    if (!panel->createBoxes(this)) return -1;
    // Owned by the frame from here on, as its tool window.
    panelWnd_ = panel.release();
    booksBar_->setChild(panelWnd_->box(4));
    connectBookBox();
    setProgramCommandPanel(panelWnd_);
    panelWnd_->show();
    // From here on the panel command has a window to toggle. Until now commandPanel_ was null and
    // the menu item greyed.
    setCommandPanelWindow(panelWnd_);
    loadCustomTools();
    return 0;
}

// The handlers use toolBar_, statusBar_ and booksBar_ without a null test when they run, so
// OnCreate makes the three bars before it registers them.
void CZudMainFrame::registerCommands() {
    onCommand(kMainFrameToolBarToggle,
              [this](uint32_t) { toolBar_->setVisible(!toolBar_->isVisible()); });
    onUpdate(kMainFrameToolBarToggle, [this](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(toolBar_->isVisible() ? 1 : 0);
    });
    onCommand(kMainFrameStatusBarToggle,
              [this](uint32_t) { statusBar_->setVisible(!statusBar_->isVisible()); });
    onUpdate(kMainFrameStatusBarToggle, [this](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(statusBar_->isVisible() ? 1 : 0);
    });
    onCommand(kMainFrameCommandPanel, [this](uint32_t id) {
        // Without a panel nothing is toggled and nothing recorded. The null dialog passed below
        // means that the step carries no parameter block.
        if (!commandPanel_) return;
        toggleCommandPanel();
        recordFrameCommand(int32_t(id), nullptr);
    });
    onUpdate(kMainFrameCommandPanel, [this](CCmdUI& ui) {
        // Greyed while there is no command panel window to show.
        ui.Enable(commandPanel_ != nullptr);
        ui.SetCheck(commandPanel_ && commandPanel_->isVisible() ? 1 : 0);
    });
    onCommand(kBooksBarId, [this](uint32_t) { booksBar_->setVisible(!booksBar_->isVisible()); });
    onUpdate(kBooksBarId, [this](CCmdUI& ui) {
        ui.Enable(bookBoxDetached_);
        // While the book box is part of the command panel the item is greyed and its check mark
        // left untouched.
        if (bookBoxDetached_) ui.SetCheck(booksBar_->isVisible() ? 1 : 0);
    });
    onCommand(kMainFrameViewer, [this](uint32_t) { enterViewerMode(); });
    // viewerMode_ is 0 or 1, so exactly one of the two mode commands is enabled. Entering twice
    // would save the full-screen rectangle as the normal one.
    onUpdate(kMainFrameViewer, [this](CCmdUI& ui) { ui.Enable(viewerMode_ == 0); });
    onCommand(kMainFrameNormal, [this](uint32_t) { leaveViewerMode(); });
    onUpdate(kMainFrameNormal, [this](CCmdUI& ui) { ui.Enable(viewerMode_ == 1); });
    // The readout panes are always enabled.
    onUpdateRange(kReadoutPaneFirst, kReadoutPaneFirst + 3, [](CCmdUI& ui) { ui.Enable(true); });
}

void CZudMainFrame::enterViewerMode() {
    const QScreen* screen = this->screen();
    // Both rectangles are taken before the window changes: normalRect_, without the title bar, is
    // what setGeometry needs on the way back, and normalFrame_, with it, is what storeWindowRect
    // saves.
    normalRect_ = geometry();
    normalFrame_ = frameGeometry();
    pendingFrame_ = QRect();  // the frameless viewer sizes itself
    // Set before the window changes, because event() then leaves the size alone and a rectangle
    // stored from now on is the normal one.
    viewerMode_ = 1;
    // Qt hides a window whose flags change, so the show() below is needed to bring it back.
    setWindowFlag(Qt::FramelessWindowHint, true);
    if (screen) setGeometry(screen->geometry());
    show();
    if (QMdiSubWindow* child = MDIGetActive()) {
        // leaveViewerMode reads this to decide whether the active child returns to its normal size
        // or stays maximised.
        childWasMaximised_ = child->isMaximized();
        if (!childWasMaximised_) child->showMaximized();
    }
}

void CZudMainFrame::leaveViewerMode() {
    // This hides the window as well, so the old geometry is set before show() makes it visible
    // again with its title bar.
    setWindowFlag(Qt::FramelessWindowHint, false);
    setGeometry(normalRect_);
    viewerMode_ = 0;
    if (QMdiSubWindow* child = MDIGetActive(); child && !childWasMaximised_) child->showNormal();
    show();
    update();
}

void CZudMainFrame::OnTimer(uint32_t id) {
    switch (id) {
        case kRedrawTimer: {
            const bool drew = redrawTick();
            // thumbnailTick stands on the left so that it runs on every tick. With the operands
            // swapped, thumbnails would wait until the views had nothing left to draw. The timer
            // stops only when neither of the two drew.
            if (!thumbnailTick() && !drew) KillTimer(kRedrawTimer);
            break;
        }
        case kAnimationTimer:
            if (!animationTick()) KillTimer(kAnimationTimer);
            // What the tick did (a held spray's dabs, a finished action retired with its handles)
            // is drawn by the redraw timer, which stops again when it finds nothing.
            if (!timerArmed(kRedrawTimer)) SetTimer(kRedrawTimer, kRedrawTimerMs);
            break;
        case kPackTimer:
            packTick();
            break;
        case kPackRepeatTimer:
            packRepeatTick();
            break;
        default:
            break;
    }
}

bool CZudMainFrame::OnCmdMsg(uint32_t id, CCmdUI* ui) {
    // With a ui the call only asks for an item's state, and waking for that would restart stopped
    // timers though nothing had changed. A real command wakes them before it is routed, whether or
    // not anything handles it.
    if (!ui) wakeTimers();
    return CMDIFrameWnd::OnCmdMsg(id, ui);
}

void CZudMainFrame::wakeTimers() {
    // A timer already armed is left alone, so a run of commands does not set it over and over.
    if (!timerArmed(kRedrawTimer)) SetTimer(kRedrawTimer, kRedrawTimerMs);
    if (!timerArmed(kAnimationTimer)) SetTimer(kAnimationTimer, kAnimationTimerMs);
}

void CZudMainFrame::showReadouts(std::span<JQ::Pinsel::Info* const> readouts,
                                 bool eightBitDocument) {
    const ReadoutContext context{eightBitDocument, getRegist().valueFormat,
                                 statusBar_->defaultPaneWidth()};
    // Readout i goes to pane i + 1, since pane 0 belongs to the prompts. Readouts beyond the
    // fourth are ignored.
    const size_t shown = std::min<size_t>(readouts.size(), 4);
    for (size_t i = 0; i < shown; ++i) {
        // A null entry leaves its pane as it was, and the later readouts keep their own panes.
        if (!readouts[i]) continue;
        const int pane = static_cast<int>(i) + 1;
        int32_t width = context.defaultWidth;
        // The text is written straight into the pane, and width goes in holding the default. The
        // pane is shown only when formatReadout answers true.
        if (formatReadout(*readouts[i], context, statusBar_->paneText(pane), width))
            statusBar_->showPane(pane, width);
    }
    pickWithEyedropper(readouts);
}

void CZudMainFrame::pickWithEyedropper(std::span<JQ::Pinsel::Info* const> readouts) {
    const FrameLinks& links = frameLinks();
    // mouseGrabber() is null unless a widget has grabbed the mouse, so readouts that arrive
    // without a grab change no colour.
    if (readouts.empty() || !readouts[0] || !QWidget::mouseGrabber() || !GetActiveView()) return;
    if (!links.currentToolId || links.currentToolId() != kEyedropperTool) return;
    int32_t width = 1, height = 1;
    // Without a link for the sample size, one pixel is taken. A link that answers false ends the
    // pick.
    if (links.eyedropperSampleSize && !links.eyedropperSampleSize(width, height)) return;
    const std::optional<ColorSpec> color =
        eyedropperColor(*readouts[0], width, height, [&]() -> std::optional<ColorSpec> {
            // The view is sampled only if eyedropperColor calls this function. Without a sampling
            // link it gets no value back.
            if (!links.sampleActiveView) return std::nullopt;
            return links.sampleActiveView(width, height);
        });
    // When no colour was found, the drawing colour stays as it is.
    if (color && links.setDrawingColor) links.setDrawingColor(*color);
}

void CZudMainFrame::showProgress(int32_t total, int32_t done) {
    statusBar_->pane(1).setProgress(total, done);
}

void CZudMainFrame::restoreWindowRect(const DialogDataList& data) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    // This work area is both the default rectangle and the size limit, so without a usable stored
    // block the frame fills it. With no screen at all, 1024 by 768 stands in.
    const QRect available = primary ? primary->availableGeometry() : QRect(0, 0, 1024, 768);
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(screen->availableGeometry());
    placeFrame(mainWindowPlacement(data.findDialogData(kMainWindowDataId), available,
                                   available.size(), screens));
}

void CZudMainFrame::placeFrame(const QRect& frame) {
    // The rectangle is the frame's, title bar included. Until the window manager has framed
    // the window its margins are unknown: the frame's corner is placed (a top-level move is the
    // frame's position) and the client is sized once the margins are known.
    const QWindow* handle = windowHandle();
    const QMargins margins = handle ? handle->frameMargins() : QMargins();
    // A frame of 1000 by 700 with margins of 8 left, right and below and 31 above leaves a client
    // of 984 by 661.
    resize(frame.size().shrunkBy(margins));
    move(frame.topLeft());
    // Null margins count as not known yet, so the rectangle is kept for event() to place again.
    // With real margins nothing is left pending.
    pendingFrame_ = margins.isNull() ? frame : QRect();
}

void CZudMainFrame::storeWindowRect(DialogDataList& data) const {
    // In viewer mode the current frame is the full screen, so the one saved on entering is stored
    // instead.
    const QRect rect = viewerMode_ ? normalFrame_ : frameGeometry();
    // The last four bytes stay 0. They are still needed, because mainWindowPlacement accepts only
    // a block of 20 bytes.
    uint8_t block[20] = {};
    mainFrameWriteInt(block, rect.x());
    mainFrameWriteInt(block + 4, rect.y());
    mainFrameWriteInt(block + 8, rect.width());
    mainFrameWriteInt(block + 12, rect.height());
    data.setDialogData(kMainWindowDataId, block);
}

bool CZudMainFrame::event(QEvent* event) {
    // A deferred delete ends with this frame gone: nothing of it may be read afterwards.
    if (event->type() == QEvent::DeferredDelete) return CMDIFrameWnd::event(event);
    // The base class handles the event first, so the margins are read after whatever the event
    // changed.
    const bool done = CMDIFrameWnd::event(event);
    if (!pendingFrame_.isNull() && isVisible() && !viewerMode_) {
        // Framed now: the client shrinks by the margins so the whole frame keeps its place.
        const QWindow* handle = windowHandle();
        if (handle && !handle->frameMargins().isNull()) {
            // Copied and cleared before placing: placeFrame takes a reference and assigns
            // pendingFrame_ itself, and its resize and move can send events that come back here
            // and would find the rectangle still pending.
            const QRect frame = pendingFrame_;
            pendingFrame_ = QRect();
            placeFrame(frame);
        }
    }
    return done;
}

void CZudMainFrame::applyDisplayDither(int32_t screenBits) {
    if (screenBits > 23) {
        // Each branch switches one conversion off before it sets the other from the preferences,
        // so the two are never left on together. Depths of 24 and 32 come this way, 16 and 23 the
        // other.
        JQ::setDisplayDither(false);
        JQ::setDisplayAltConversion(getRegist().displayTrueDither != 0);
    } else {
        JQ::setDisplayAltConversion(false);
        JQ::setDisplayDither(getRegist().displayHighDither != 0);
    }
}

void CZudMainFrame::changeEvent(QEvent* event) {
    CMDIFrameWnd::changeEvent(event);
    // Before Qt hands the focus back, so the document active before stays the active one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        keepFocusOnActiveChild(*this);
    if (event->type() == QEvent::PaletteChange)
        if (const QScreen* shown = screen()) applyDisplayDither(shown->depth());
}

bool CZudMainFrame::endWorkOnDocuments() {
    // Tested before any document is touched, so a quit that must be refused anyway cancels no
    // filter.
    if (QuitWait::waiting() > 0) {
        QMessageBox::critical(this, QString(), QString::fromUtf8(kMainFrameBusyQuitText));
        return false;
    }
    CWinApp* app = AfxGetApp();
    if (!app) return true;
    for (const auto& docTemplate : app->templates()) {
        std::vector<CDocument*> open;
        // The pointers are copied so that the loop below does not walk the template's own list
        // while endBusyWork runs.
        for (const auto& document : docTemplate->documents()) open.push_back(document.get());
        for (CDocument* document : open)
            if (!document->endBusyWork()) {
                // The first document that cannot stop ends the loop. Work already ended on the
                // documents before it is not taken up again.
                QMessageBox::critical(this, QString(), QString::fromUtf8(kMainFrameBusyQuitText));
                return false;
            }
    }
    return true;
}

void CZudMainFrame::closeEvent(QCloseEvent* event) {
    // A filter still running on a document is cancelled first, so that no worker outlives the
    // windows; a command further up the stack (a print, a batch step) keeps the program open.
    if (!endWorkOnDocuments()) {
        event->ignore();
        return;
    }
    // Stored while the window still has its place, and before the questions about saving. If the
    // user stays after all, the next close overwrites it.
    if (dialogData_) storeWindowRect(*dialogData_);
    std::error_code ignored;
    // With the error_code, neither a missing file nor a failed delete throws, and closing goes on.
    std::filesystem::remove(envFolder() / "SuspendFile.dat", ignored);
    CWinApp* app = AfxGetApp();
    // A false answer keeps the program open. No document has been closed yet, as that happens only
    // after this call has succeeded.
    if (app && !app->SaveAllModified()) {
        event->ignore();
        return;
    }
    if (app) app->CloseAllDocuments(false);
    CMDIFrameWnd::closeEvent(event);
}

void CZudMainFrame::OnActivateChild(CMDIChildWnd* child) {
    CMDIFrameWnd::OnActivateChild(child);
    // The view is passed with its zoom because a caption press in a child frame compares the box's
    // view with its own. Without a child or an active view the box keeps its text.
    if (frameLinks().viewZoom)
        if (CView* view = child ? child->GetActiveView() : nullptr)
            toolBar_->setZoomText(view, frameLinks().viewZoom(*view));
}

void CZudMainFrame::onMenuOpened() {
    // Submenus opening under an open menu come here too, and menuTracking_ keeps them from
    // stretching the pane again.
    if (!statusBar_->paneZeroStretched() && menuTracking_ == 0) statusBar_->stretchPaneZero(true);
    menuTracking_ = 1;
}

void CZudMainFrame::onMenuClosed() {
    // The last popup closing ends the menu.
    for (QMenu* menu : findChildren<QMenu*>())
        if (menu->isVisible()) return;
    if (statusBar_->paneZeroStretched()) statusBar_->stretchPaneZero(false);
    statusBar_->clearMessage();
    // Back to 0 so that the next menu can stretch pane 0, since onMenuOpened does so only from 0.
    menuTracking_ = 0;
}

// A null item and one that opens a submenu clear the pane as well.
void CZudMainFrame::showMenuPrompt(const QAction* item) {
    // An item without a prompt leaves pane 0 empty rather than showing the previous one.
    statusBar_->showMessage(item && !item->menu() ? item->statusTip() : QString());
}

void CZudMainFrame::OnInitMenuPopup(QMenu& popup, int index) {
    CMDIFrameWnd::OnInitMenuPopup(popup, index);
    const QList<QAction*> actions = popup.actions();
    if (actions.isEmpty()) return;
    // A menu with variable contents is known by the command of its first item, so that item must
    // stay first for the menu to be filled again the next time it opens.
    const uint32_t first = commandOf(*actions.front());
    const FrameLinks& links = frameLinks();
    if (first == kRecorderMenuFirst) {
        // Stands in when there is no link or it answers null. Being static, it is built only once.
        static const MacroList none;
        const MacroList* recorders = links.recorders ? links.recorders() : nullptr;
        fillRecorderMenu(*this, popup, recorders ? *recorders : none);
    } else if (first == kCustomMenuFirst) {
        // Names from the link take precedence over those of the frame's own shelf.
        const std::vector<std::string> names =
            links.customToolNames ? links.customToolNames() : customTools_->menuNames();
        fillCustomToolMenu(*this, popup, names);
    } else if (first == kFilterRepeatCommand) {
        // Without a link the menu is still filled, from an empty list.
        const std::vector<PluginMenuEntry> plugins =
            links.plugins ? links.plugins() : std::vector<PluginMenuEntry>{};
        fillPluginMenu(*this, popup, plugins);
    } else if (first == kWindowMenuFirst) {
        fillWindowList(*this, popup);
    }
}
