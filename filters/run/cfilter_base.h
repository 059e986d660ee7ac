#pragma once
// The run interface and run state every filter command carries: the parameter block hooks the
// recorder and the dialog store use, and the preview machinery that runs the latest request on
// one worker thread, stops an older run and rolls its changes back.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "engine/bitmap/values/fcolor16.h"
#include "engine/pinsel/compose_filter.h"
#include "engine/pinsel/filter.h"
#include "filters/run/cw_filter_pinsel.h"
#include "platform/sync/worker_priority.h"

class FilterRunView;

class CFilterBase {
  public:
    // What the worker touches: the flags, the engine context and the compositor.
    struct WorkerParams {
        std::atomic<int>* running = nullptr;
        std::atomic<int>* finished = nullptr;
        std::atomic<int>* exited = nullptr;
        CWFilterPinsel* engine = nullptr;
        JQ::Pinsel::ComposeFilter* compose = nullptr;
        WorkerPriority* priority = nullptr;
    };

    std::atomic<int> running{0};   // 1 from a worker's start until its last step
    std::atomic<int> finished{0};  // 1 when the last run ended
    // 0 from a worker's start until it has sent its end message and leaves (1 without a worker).
    std::atomic<int> exited{1};
    WorkerParams params;
    FilterRunView* view = nullptr;
    CWFilterPinsel engineContext;
    JQ::Pinsel::ComposeFilter compose;
    std::unique_ptr<JQ::Pinsel::Filter> currentFilter;
    std::thread worker;
    // Normal during a preview; raised when the user confirms while the worker still runs.
    WorkerPriority workerPriority;

    CFilterBase();
    CFilterBase(const CFilterBase&) = delete;
    CFilterBase& operator=(const CFilterBase&) = delete;
    // Stops and joins a running worker first (it uses the members below), then rolls back a
    // still-kept preview.
    virtual ~CFilterBase();

    virtual int runModal() { return 0; }
    // Whether runModal can take the command to a result: false until the command has a dialog
    // or runs its last parameters; its menu item stays greyed then.
    virtual bool runsFromMenu() const { return false; }
    // Runs the filter (null: none) on the worker; only the latest of nested requests runs.
    virtual void startPreview(std::unique_ptr<JQ::Pinsel::Filter> filter);
    virtual void stopPreview();
    virtual bool loadParams(const uint8_t* /*blob*/, int32_t /*size*/) { return true; }
    virtual int32_t paramSize() { return 0; }
    virtual bool saveParams(uint8_t* /*blob*/, int32_t /*size*/) { return true; }
    virtual void applyLast() {}
    virtual int32_t macroId() const { return 0; }
    virtual void setColors(const JQ::FColor16& /*first*/, const JQ::FColor16& /*second*/,
                           const JQ::FColor16& /*third*/) {}
    virtual void setTarget(UZudPinsel* /*pinsel*/) {}

    // Stops a running worker and waits for its end, handling the view's messages meanwhile.
    void stopWorker();
};

// The worker's body: start message, the compositor run with progress from the first step, the
// flags, the end message.
void filterThreadProc(CFilterBase::WorkerParams params, FilterRunView* view);

// Process-wide state of the preview requests (one filter dialog is open at a time).
int32_t filterPendingRequests();
