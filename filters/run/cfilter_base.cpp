/*
 * Runs a command's filter on a worker thread so that a newer request can replace it. startPreview
 * parks the request, stops and joins the old worker, then starts filterThreadProc with pointers
 * into the command. The two threads meet through atomic flags and the view's blocking messages, so
 * whoever waits for the worker must keep handling those messages until it leaves.
 */
#include "filters/run/cfilter_base.h"

#include <chrono>
#include <thread>

#include "filters/run/filter_run_events.h"
#include "filters/run/filter_run_view.h"

namespace {

std::atomic<int32_t> cfilterPendingCount{0};
std::unique_ptr<JQ::Pinsel::Filter> cfilterPendingFilter;

}  // namespace

void FilterRunView::handlePendingMessages() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int32_t filterPendingRequests() {
    return cfilterPendingCount.load();
}

CFilterBase::CFilterBase() {
    params = WorkerParams{&running, &finished, &exited, &engineContext, &compose, &workerPriority};
}

CFilterBase::~CFilterBase() {
    stopWorker();
    engineContext.rollBack();
    // currentFilter is declared after compose and so destroyed before it; clearing the pointer
    // keeps compose from outliving the filter it refers to.
    compose.filter = nullptr;
}

void CFilterBase::stopWorker() {
    if (worker.joinable()) {
        if (running.load()) {
            filterRunEvents().stop.set();
            if (view) view->handleMessagesUntilIdle(running);
        }
        // The end message follows running's fall to 0 and waits for this thread to handle it:
        // a stop that came after the fall handles it here, else the join would wait for ever.
        while (view && !exited.load()) view->handlePendingMessages();
        worker.join();
    }
}

void CFilterBase::stopPreview() {
    compose.filter = nullptr;
    currentFilter.reset();
}

void CFilterBase::startPreview(std::unique_ptr<JQ::Pinsel::Filter> filter) {
    const int32_t before = cfilterPendingCount.fetch_add(1);
    cfilterPendingFilter = std::move(filter);
    // A request made while an outer call waits for the old worker: the outer call starts it.
    if (before > 0) return;
    stopWorker();
    stopPreview();
    // Undoes the last run's result before the next one starts, so previews replace one another
    // instead of adding up.
    if (finished.load() == 1) engineContext.rollBack();
    if (cfilterPendingFilter && engineContext.target) {
        currentFilter = std::move(cfilterPendingFilter);
        compose.filter = currentFilter.get();
        if (view) view->setBusy(1);
        engineContext.view = view;
        FilterRunEvents& events = filterRunEvents();
        // A stop set just as the old run ended may never have been taken; left set, it would end
        // the new run at its first step.
        events.stop.reset();
        finished = 0;
        running = 1;
        exited = 0;
        events.cancelled.reset();
        workerPriority.reset();
        worker = std::thread(filterThreadProc, params, view);
    } else {
        cfilterPendingFilter.reset();
    }
    // Nested calls return without lowering the count, so after two of them it stands at 3 here: it
    // is set to 0, not decremented.
    cfilterPendingCount = 0;
}

void filterThreadProc(CFilterBase::WorkerParams p, FilterRunView* view) {
    if (p.priority) p.priority->attachCurrentThread();
    if (view) view->sendFilterMessage(filterMessageStart, 0, 1);
    CWFilterPinsel& engine = *p.engine;
    const int32_t delay = engine.progressDelay;
    engine.progressDelay = 0;
    engine.runCompose(engine.document, p.compose, nullptr);
    engine.progressDelay = delay;
    *p.running = 0;
    *p.finished = 1;
    if (view) view->sendFilterMessage(filterMessageEnd, 0, 0);
    if (p.exited) *p.exited = 1;
}
