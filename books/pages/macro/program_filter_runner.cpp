/*
 * Lets a macro run the program's filters on the active view. A filter is created from its command
 * id, given the panel's colours and the recorded parameters, then run with or without its dialog.
 * Filters may work on while events are processed, so the run waits for them in a nested event loop
 * and marks the document busy meanwhile. What the filter kept for undo then goes onto the
 * document's undo ring.
 */
#include "books/pages/macro/program_filter_runner.h"

#include <QEventLoop>
#include <QTimer>

#include "app/env/dialog_data.h"
#include "books/pages/book_page_host.h"
#include "books/undo/undo_base.h"
#include "books/undo/undo_ring.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "engine/tree/root/fbitmap_root.h"
#include "filters/filter_factory.h"
#include "filters/run/cfilter_dialog.h"
#include "filters/run/filter_runner.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "tools/params/panel/command_panel.h"
#include "ui/app/zud_app.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/filter/one_shot_filters.h"
#include "ui/view/zud_view.h"

namespace {

constexpr int kFilterWaitPollMs = 5;

// Runs the event loop until the condition holds, checking it between events.
void macroWaitUntil(const std::function<bool()>& done) {
    // Without this test a condition that already holds would still cost one poll interval. There
    // is no time limit, so the condition must be one that an event or another thread will bring
    // about.
    if (done()) return;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(kFilterWaitPollMs);
    loop.exec();
}

// Falls back to a store of its own, kept until the program ends, when the host has no dialogData
// hook or the hook answers null.
DialogDataList& macroDialogStore() {
    static DialogDataList own;
    DialogDataList* store = docHost().dialogData ? docHost().dialogData() : nullptr;
    return store ? *store : own;
}

}  // namespace

// An activeView hook decides alone, even when it answers null. Otherwise the main window's active
// view counts only if it is a CZudView with a document state, which the undo push in
// runFilterFromMacro relies on.
CZudView* ProgramMacroFilterRunner::view() {
    if (activeView) return activeView();
    CZudApp* app = zudApp();
    CView* active = app && app->m_pMainWnd ? app->m_pMainWnd->GetActiveView() : nullptr;
    auto* shown = dynamic_cast<CZudView*>(active);
    return shown && shown->getDocState() ? shown : nullptr;
}

void ProgramMacroFilterRunner::showMessage(std::string_view utf8Text) {
    // The length is passed along because a string_view need not end in a zero byte.
    showBookMessage(QString::fromUtf8(utf8Text.data(), qsizetype(utf8Text.size())));
}

std::unique_ptr<CFilterBase> ProgramMacroFilterRunner::createFilter(int32_t commandId) {
    // The leading :: picks the free function; without it the method would call itself.
    return ::createFilter(commandId);
}

void ProgramMacroFilterRunner::prepareFilter(CFilterBase& filter, std::span<const uint8_t> params) {
    const JQ::DataColorParaBase& colours = getCommandPanel().colour();
    JQ::FColor16 c[3];
    colours.color1As16(c[0]);
    colours.color2As16(c[1]);
    colours.color3As16(c[2]);
    filter.setColors(c[0], c[1], c[2]);
    filter.setTarget(&getPinsel());
    // An empty block leaves the filter with the parameters it already has.
    if (!params.empty()) filter.loadParams(params.data(), int32_t(params.size()));
}

// Answers kMacroPlayNotApplicable without a view, kMacroPlayStop when the dialog ends with
// anything but 1, and kMacroPlayDone otherwise. The waiting, undo and repaint steps are shared by
// the dialog and the direct run.
int ProgramMacroFilterRunner::runFilterFromMacro(CFilterBase& filter, bool showDialog,
                                                 bool writeBack, std::span<uint8_t> params) {
    CZudView* shown = view();
    if (!shown) return kMacroPlayNotApplicable;
    // The tone curve uses the recorded curves and stores nothing; other dialogs keep the block.
    if (auto* dialog = dynamic_cast<CFilterDialog*>(&filter);
        dialog && dialog->templateId == CFilterDialog::kToneCurveTemplate)
        dialog->setUp(macroDialogStore(), false, false);
    const ViewDocumentLink& link = shown->documentLink();
    filter.engineContext.target = link.targetLayer ? link.targetLayer : getPinsel().target;
    filter.engineContext.displayRoot = link.image;
    // Becomes null when the image is not a root bitmap, while displayRoot still points to it.
    filter.engineContext.documentRoot = dynamic_cast<JQ::FBitmapRoot*>(link.image);
    filter.engineContext.document = link.state;
    if (showDialog) {
        if (filter.runModal() != 1) return kMacroPlayStop;
        // The recorded block is overwritten only when the sizes match exactly: a filter needing 16
        // bytes leaves a 12-byte block as it was.
        const int32_t size = filter.paramSize();
        if (writeBack && size > 0 && size_t(size) == params.size())
            filter.saveParams(params.data(), size);
    } else {
        filter.applyLast();
    }
    // The filter may still be running after either branch. The busy flag is up during the wait
    // because events go on being handled, and waitWhileDocumentBusy watches the same flag.
    if (filter.running.load() == 1) {
        if (link.busy) *link.busy = 1;
        macroWaitUntil([&filter] { return filter.running.load() == 0; });
        if (link.busy) *link.busy = 0;
    }
    // The worker is stopped before its kept list is taken, so the list is not collected while work
    // goes on.
    filter.stopWorker();
    // A null list means nothing was kept for undo, so the document is neither marked modified nor
    // given an undo step. Otherwise release() passes the list to the undo record.
    if (std::unique_ptr<JQ::FBitmap::UndoAry> kept = filter.engineContext.takeKeptList()) {
        if (auto* doc = dynamic_cast<CZudDoc*>(shown->GetDocument())) doc->SetModifiedFlag(true);
        shown->getDocState()->undo.push(std::make_unique<UZudUndoDraw>(kept.release()));
    }
    shown->update();
    return kMacroPlayDone;
}

void ProgramMacroFilterRunner::setLastFilter(int32_t commandId) {
    FilterCommandIds& ids = filterCommandIds();
    ids.current = commandId;
    ids.last = commandId;
}

void ProgramMacroFilterRunner::waitWhileDocumentBusy() {
    CZudView* shown = view();
    if (!shown) return;
    const ViewDocumentLink& link = shown->documentLink();
    // The pointer is copied into the lambda, so the wait does not depend on the link still holding
    // it while events run.
    if (link.busy) macroWaitUntil([busy = link.busy] { return *busy == 0; });
}

void ProgramMacroFilterRunner::runOneShotFilter(OneShotFilter filter) {
    CZudView* shown = view();
    const auto rows = oneShotFilterRows();
    // The enum's value serves as the row number; a value past the table, or no view, does nothing.
    const size_t index = size_t(filter);
    if (shown && index < rows.size()) shown->OnCmdMsg(rows[index].id, nullptr);
}

ProgramMacroFilterRunner& programMacroFilterRunner() {
    static ProgramMacroFilterRunner runner;
    return runner;
}
