// The view's filter commands: the generic Filter-menu command, the runner that takes a command
// through its dialog to one undo step (or hands a still running worker over until its end
// message), the repeat command and the busy flag.
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <optional>

#include "app/env/dialog_data.h"
#include "books/shell/book_shell.h"
#include "books/shell/doc_image_state.h"
#include "document/doc_busy_hold.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "engine/filter/buffered/filter_buff_memory.h"
#include "engine/tree/root/fbitmap_root.h"
#include "filters/filter_factory.h"
#include "filters/filter_table.h"
#include "filters/run/filter_run_events.h"
#include "filters/run/filter_runner.h"
#include "filters/run/qt_filter_run_view.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/win_app.h"
#include "ui/frame/frame_menus.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/filter/one_shot_filters.h"
#include "ui/view/filter/plugin_filter_command.h"
#include "ui/view/zud_view.h"

namespace {

// Whether Esc is held: the cancel key of a final run, watched for the whole application since
// the progress message asks for it while the key's own events go elsewhere. A release the
// program never sees (the key let go while another program had the keyboard, or after the
// window that took the press closed) must not leave it held: the program's losing or regaining
// the keyboard and the start of a run forget it.
class ViewEscapeWatch : public QObject {
  public:
    static std::atomic<bool>& down() {
        static std::atomic<bool> held{false};
        return held;
    }
    static void install() {
        static ViewEscapeWatch* watch = nullptr;
        if (watch || !qApp) return;
        watch = new ViewEscapeWatch;
        watch->setParent(qApp);
        qApp->installEventFilter(watch);
    }

  protected:
    bool eventFilter(QObject* object, QEvent* e) override {
        switch (e->type()) {
            case QEvent::ApplicationActivate:
            case QEvent::ApplicationDeactivate:
            case QEvent::ApplicationStateChange:
                down() = false;
                break;
            default:
                break;
        }
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(e);
            if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
                down() = e->type() == QEvent::KeyPress;
        }
        return QObject::eventFilter(object, e);
    }
};

// The main window's menu bar is greyed while any run goes on after its dialog, and given back
// when the last one ends: the count belongs to no view, since a view may go before its run does.
void enableMainMenuForRuns(bool enable) {
    static int runsGoingOn = 0;
    runsGoingOn = std::max(0, runsGoingOn + (enable ? -1 : 1));
    CWinApp* app = AfxGetApp();
    if (QMainWindow* main = app ? app->m_pMainWnd : nullptr)
        if (main->menuBar()) main->menuBar()->setEnabled(runsGoingOn == 0);
}

}  // namespace

// What a view's filter runs share: the worker's message relay to the view, and the runner with
// the view as its host. The relay is declared first so that it outlives the runner's commands,
// whose destructors still wait for their workers' messages.
struct ViewFilterRun : FilterRunHost {
    CZudView& view;
    QtFilterRunView relay;
    FilterRunner runner{*this};
    DialogDataList ownStore;  // when the application keeps none
    // Holds the document while a run goes on after its dialog: no close, no book command.
    std::optional<DocBusyHold> hold;

    ViewFilterRun(CZudView& v, int32_t* busy) : view(v), relay(&v, busy) {}
    // The run ends while this host is whole (the runner's own end would come too late for it).
    ~ViewFilterRun() override { runner.cancelRun(); }
    ViewFilterRun(const ViewFilterRun&) = delete;
    ViewFilterRun& operator=(const ViewFilterRun&) = delete;

    UndoRing& undoRing() override { return view.getDocState()->undo; }
    // The filter's step on the undo ring marks the document modified, and undoing it back to the
    // saved state unmarks it: no flag of its own here.
    void setModified() override {}
    void setBusy(int flag) override {
        view.setBusy(flag);
        // Only a press during the run cancels it.
        if (flag) ViewEscapeWatch::down() = false;
        if (!flag)
            hold.reset();
        else if (auto* doc = dynamic_cast<CZudDoc*>(view.GetDocument()); doc && !hold)
            hold.emplace(*doc, DocBusyHold::Kind::workerRun);
    }
    void showProgress(int32_t total, int32_t done) override {
        bookShell().showProgress(total, done);
    }
    void enableMainMenu(bool enable) override { enableMainMenuForRuns(enable); }
    DialogDataList& dialogStore() override {
        DialogDataList* store = docHost().dialogData ? docHost().dialogData() : nullptr;
        return store ? *store : ownStore;
    }
    bool isRecording() override { return docHost().isRecording && docHost().isRecording(); }
    void appendRecorderStep(int32_t macroId, std::vector<uint8_t> params) override {
        if (!docHost().appendRecorderStep) return;
        docHost().appendRecorderStep(macroId, params.empty() ? nullptr : params.data(),
                                     static_cast<int32_t>(params.size()));
    }
    // The command panel's colour record holds the three colours.
    void drawingColours(JQ::FColor16 (&colours)[3]) override {
        const JQ::DataColorParaBase& record = getCommandPanel().colour();
        record.color1As16(colours[0]);
        record.color2As16(colours[1]);
        record.color3As16(colours[2]);
    }
    UZudPinsel* mainPinsel() override { return &getPinsel(); }
};

void CZudView::registerFilterCommands() {
    ViewEscapeWatch::install();
    if (!acknowledgeProgress) acknowledgeProgress = [] { filterRunEvents().acknowledge.set(); };
    for (const FilterTableRow& row : FilterTable) {
        onCommand(static_cast<uint32_t>(row.id),
                  [this](uint32_t id) { onFilterCommand(static_cast<int32_t>(id)); });
        // A command that cannot run yet (no command, or none that runs from the menu) is greyed.
        onUpdate(static_cast<uint32_t>(row.id), [this](CCmdUI& ui) {
            ui.Enable(link_.state && !busy() && filterRunsFromMenu(static_cast<int32_t>(ui.m_nID)));
        });
    }
    // The plug-in items: not recorded, not repeated, greyed on a busy document.
    onCommandRange(kPluginFilterFirstCommand, kPluginFilterLastCommand,
                   [this](uint32_t id) { runPluginFilter(*this, static_cast<int32_t>(id)); });
    onUpdateRange(kPluginFilterFirstCommand, kPluginFilterLastCommand, [this](CCmdUI& ui) {
        ui.Enable(pluginFilterApplies(*this, static_cast<int32_t>(ui.m_nID)));
    });
    onCommand(kFilterRepeatCommand, [this](uint32_t) { onFilterRepeat(); });
    onUpdate(kFilterRepeatCommand, [](CCmdUI& ui) { ui.Enable(canRepeatFilter()); });
}

void CZudView::setBusy(int flag) {
    if (link_.busy) *link_.busy = flag;
}

void CZudView::onFilterCommand(int32_t id) {
    filterCommandIds().current = id;
    runFilter(createFilter(id));
}

void CZudView::onFilterRepeat() {
    // The one-shot commands go through the view's routing to their own rows; every other id
    // runs the generic filter command (its dialog opens again).
    const int32_t last = filterCommandIds().last;
    if (last == -1) return;
    if (isOneShotFilterCommand(last))
        OnCmdMsg(static_cast<uint32_t>(last), nullptr);
    else
        onFilterCommand(last);
}

void CZudView::runFilter(std::unique_ptr<CFilterBase> command) {
    if (!command || !link_.state || busy()) return;
    prepareFilterRun(*command);
    filterRun_->runner.runFilter(std::move(command));
    runningFilter_ = filterRun_->runner.hasHandedOver();
}

int CZudView::runFilterFromMacro(CFilterBase& command, bool showDialog, bool writeBack,
                                 std::vector<uint8_t>& params) {
    if (!link_.state || busy()) return 2;
    prepareFilterRun(command);
    const int answer = filterRun_->runner.runFromMacro(command, showDialog, writeBack, params);
    runningFilter_ = filterRun_->runner.hasHandedOver();
    return answer;
}

void CZudView::prepareFilterRun(CFilterBase& command) {
    if (!filterRun_) filterRun_ = std::make_shared<ViewFilterRun>(*this, link_.busy);
    // The engine's drawing target follows the document's current layer and channel: a colour
    // plane, the mask or the layer itself; without a layer of the view's own, it is
    // the layer the document pointed the main engine at when it became active.
    command.engineContext.target = link_.targetLayer ? link_.targetLayer : getPinsel().target;
    command.engineContext.displayRoot = link_.image;
    command.engineContext.documentRoot = dynamic_cast<JQ::FBitmapRoot*>(link_.image);
    command.engineContext.document = link_.state;
    command.view = &filterRun_->relay;
}

void CZudView::onFilterProgressMessage() {
    if (!filterRun_) return;
    filterRun_->runner.onProgress(ViewEscapeWatch::down().load() && hasFocus());
}

void CZudView::onFilterEndMessage() {
    if (!filterRun_) return;
    filterRun_->runner.onEnd();
    // The worker waits until this message is handled: its command is deleted afterwards.
    std::weak_ptr<ViewFilterRun> run = filterRun_;
    QTimer::singleShot(0, this, [run] {
        if (auto r = run.lock()) r->runner.releaseRetired();
    });
}

void CZudView::cancelFilterRun() {
    if (filterRun_) filterRun_->runner.cancelRun();
}

void CZudView::endFilterRuns() {
    cancelFilterRun();
    filterRun_.reset();
    // The driver keeps its last buffers for a preview's final run; a closing view needs none.
    JQ::Pinsel::releaseFilterBuffMemory();
}
