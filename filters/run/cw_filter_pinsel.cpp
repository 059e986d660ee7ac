/*
 * Reports a run's progress to the view and holds its undo list until it is taken or rolled back.
 */
#include "filters/run/cw_filter_pinsel.h"

#include "filters/run/filter_run_events.h"
#include "filters/run/filter_run_view.h"

void CWFilterPinsel::commitUndo(DocImageState*, Engine&, JQ::FBitmap::UndoAry* list) {
    kept_.reset(list);
}

void CWFilterPinsel::sendAndWait(int32_t total, int32_t done) {
    FilterRunEvents& events = filterRunEvents();
    // Reset before sending: the view may acknowledge before sendFilterMessage returns, and a later
    // reset would lose that and leave the wait hanging.
    events.acknowledge.reset();
    view->sendFilterMessage(filterMessageProgress, total, done);
    events.acknowledge.wait();
    events.acknowledge.reset();
}

void CWFilterPinsel::showProgress(int32_t total, int32_t done, const char*) {
    total_ = total;
    done_ = done;
    if (!view) return;
    if (handedOver.load()) {
        view->sendFilterMessage(filterMessageProgress, total, done);
        return;
    }
    sendAndWait(total, done);
}

bool CWFilterPinsel::stepProgress(int32_t increment) {
    done_ += increment;
    if (view) sendAndWait(total_, done_);
    // Tested after the message was handled, so a stop set during that handling already counts at
    // this step.
    return !filterRunEvents().stop.tryWait();
}

void CWFilterPinsel::rollBack() {
    if (!kept_) return;
    kept_->apply(true);
    kept_.reset();
}
