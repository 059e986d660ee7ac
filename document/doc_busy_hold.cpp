/*
 * Counts holds in a block reached through a weak pointer, so a hold may outlive the document.
 */
#include "document/doc_busy_hold.h"

#include "document/doc_host.h"
#include "document/zud_doc.h"

namespace {

void tellBusyChanged() {
    if (auto* changed = docHost().busyChanged) changed();
}

}  // namespace

DocBusyHold::DocBusyHold(CZudDoc& doc, Kind kind) : holds_(doc.busyHolds_), kind_(kind) {
    ++doc.busyHolds_->all;
    if (kind_ == Kind::workerRun) ++doc.busyHolds_->workerRuns;
    tellBusyChanged();
}

void DocBusyHold::release() {
    std::shared_ptr<DocBusyHolds> holds = holds_.lock();
    // Emptied before counting down, so the destructor's release after an early one finds nothing
    // and cannot count twice.
    holds_.reset();
    if (!holds) return;
    --holds->all;
    if (kind_ == Kind::workerRun) --holds->workerRuns;
    tellBusyChanged();
}
