#include "filters/run/filter_runner.h"

#include <chrono>
#include <thread>

#include "books/undo/undo_base.h"
#include "books/undo/undo_ring.h"
#include "filters/run/cfilter_dialog.h"
#include "filters/run/filter_run_events.h"
#include "filters/run/filter_run_view.h"

FilterCommandIds& filterCommandIds() {
    static FilterCommandIds ids;
    return ids;
}

FilterRunner::~FilterRunner() {
    cancelRun();
}

void FilterRunner::releaseRetired() {
    retired_.reset();
}

void FilterRunner::pushKeptList(CFilterBase& command) {
    std::unique_ptr<JQ::FBitmap::UndoAry> list = command.engineContext.takeKeptList();
    if (!list) return;
    host_.setModified();
    host_.undoRing().push(std::make_unique<UZudUndoDraw>(list.release()));
}

void FilterRunner::runFilter(std::unique_ptr<CFilterBase> command) {
    retired_.reset();
    if (!command) return;
    JQ::FColor16 colours[3];
    host_.drawingColours(colours);
    command->setColors(colours[0], colours[1], colours[2]);
    command->setTarget(host_.mainPinsel());
    if (auto* dialog = dynamic_cast<CFilterDialog*>(command.get()))
        dialog->setUp(host_.dialogStore(), true,
                      dialog->templateId != CFilterDialog::kToneCurveTemplate);
    handedOver_.reset();
    if (command->runModal() != 1) {
        command.reset();
        host_.showProgress(0, 0);
        return;
    }
    FilterCommandIds& ids = filterCommandIds();
    ids.last = ids.current;
    if (host_.isRecording()) {
        std::vector<uint8_t> params(static_cast<size_t>(std::max(command->paramSize(), 0)), 0);
        if (!params.empty())
            command->saveParams(params.data(), static_cast<int32_t>(params.size()));
        host_.appendRecorderStep(command->macroId(), std::move(params));
    }
    if (command->running.load() == 1) {
        command->engineContext.handedOver = 1;
        handedOver_ = std::move(command);
        host_.setBusy(1);
        host_.enableMainMenu(false);
        handedOver_->workerPriority.raise();
        return;
    }
    pushKeptList(*command);
    command.reset();
    host_.showProgress(0, 0);
}

int FilterRunner::runFromMacro(CFilterBase& command, bool showDialog, bool writeBack,
                               std::vector<uint8_t>& params) {
    retired_.reset();
    // The tone curve takes the recorded curves and stores nothing; other dialogs keep the loaded
    // block in force.
    if (auto* dialog = dynamic_cast<CFilterDialog*>(&command);
        dialog && dialog->templateId == CFilterDialog::kToneCurveTemplate)
        dialog->setUp(host_.dialogStore(), false, false);
    if (showDialog) {
        if (command.runModal() != 1) {
            host_.showProgress(0, 0);
            return 0;
        }
        // The confirmed record replaces the step's block through the step, at its own size; a
        // record that cannot be saved leaves the block as it was.
        const int32_t size = command.paramSize();
        if (writeBack && size > 0) {
            std::vector<uint8_t> confirmed(static_cast<size_t>(size), 0);
            if (command.saveParams(confirmed.data(), size)) params = std::move(confirmed);
        }
    } else {
        command.applyLast();
    }
    if (command.running.load() == 1) {
        command.engineContext.handedOver = 1;
        borrowed_ = &command;
        host_.setBusy(1);
        host_.enableMainMenu(false);
        command.workerPriority.raise();
        return 1;
    }
    pushKeptList(command);
    host_.showProgress(0, 0);
    return 1;
}

void FilterRunner::onProgress(bool escapeDown) {
    if ((handedOver_ || borrowed_) && escapeDown) {
        filterRunEvents().stop.set();
        filterRunEvents().cancelled.set();
    }
}

void FilterRunner::onEnd() {
    // A preview's worker ends here too; only a run's end gives back the menus its start took.
    const bool runEnded = handedOver_ || borrowed_;
    host_.setBusy(0);
    if (handedOver_) {
        if (filterRunEvents().cancelled.tryWait())
            handedOver_->engineContext.rollBack();
        else
            pushKeptList(*handedOver_);
        // The worker still waits for this message to be handled: delete the command later.
        retired_ = std::move(handedOver_);
    }
    if (borrowed_) {
        if (filterRunEvents().cancelled.tryWait())
            borrowed_->engineContext.rollBack();
        else
            pushKeptList(*borrowed_);
        borrowed_ = nullptr;  // the recorder deletes it once the busy flag is clear
    }
    host_.showProgress(0, 0);
    if (runEnded) host_.enableMainMenu(true);
}

void FilterRunner::cancelRun() {
    CFilterBase* running = handedOver_ ? handedOver_.get() : borrowed_;
    if (!running) return;
    FilterRunEvents& events = filterRunEvents();
    events.stop.set();
    events.cancelled.set();
    while (!running->exited.load()) {
        if (running->view)
            running->view->handlePendingMessages();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A view that could no longer pass the end message on leaves the end to here.
    if (handedOver_.get() == running || borrowed_ == running) onEnd();
    releaseRetired();
}
