#include "tests/tools/engine_probe/filter_command_run.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/env/dialog_data.h"
#include "books/undo/undo_ring.h"
#include "engine/tree/root/fbitmap_root.h"
#include "filters/run/filter_run_events.h"
#include "filters/run/filter_run_view.h"
#include "filters/run/filter_runner.h"

namespace engine_probe {

namespace {

// The runner's side of the document and windows: a ring of its own, nothing recorded.
struct ProbeRunHost : FilterRunHost {
    UndoRing ring;
    DialogDataList store;
    UndoRing& undoRing() override { return ring; }
    void setModified() override {}
    void setBusy(int) override {}
    void showProgress(int32_t, int32_t) override {}
    void enableMainMenu(bool) override {}
    DialogDataList& dialogStore() override { return store; }
    bool isRecording() override { return false; }
    void appendRecorderStep(int32_t, std::vector<uint8_t>) override {}
    void drawingColours(JQ::FColor16 (&)[3]) override {}
    UZudPinsel* mainPinsel() override { return nullptr; }
};

// Handles every message on the worker's thread at once, as a view with nothing else to do. Esc
// acts on a handed-over run as the view's progress handler does; the end message is left to the
// main thread, which owns the runner.
class ProbeRunView : public FilterRunView {
  public:
    std::atomic<int>* handedOver = nullptr;
    int32_t cancelAt = 0;
    std::atomic<int32_t> progress{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> ended{false};
    void sendFilterMessage(int32_t message, int32_t total, int32_t done) override {
        if (message == filterMessageProgress) {
            std::printf("1124 %d %d\n", total, done);
            const int32_t n = ++progress;
            if (cancelAt > 0 && n >= cancelAt && handedOver && handedOver->load() &&
                !cancelled.exchange(true)) {
                std::printf("cancelled at %d\n", n);
                filterRunEvents().stop.set();
                filterRunEvents().cancelled.set();
            }
            filterRunEvents().acknowledge.set();
            return;
        }
        std::printf("%d\n", message);
        if (message == filterMessageEnd) ended = true;
    }
    void handleMessagesUntilIdle(const std::atomic<int>& running) override {
        while (running.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void setBusy(int) override {}
};

// A command that confirms its engine at once, as OK pressed while the preview still runs.
class ProbeConfirmedCommand : public CFilterBase {
  public:
    std::unique_ptr<JQ::Pinsel::Filter> engine;
    int runModal() override {
        startPreview(std::move(engine));
        return 1;
    }
};

}  // namespace

bool runProbeCommandFinal(std::unique_ptr<JQ::Pinsel::Filter> filter, JQ::FBitmap& layer,
                          JQ::FBitmapRoot& root, int32_t cancelAt) {
    ProbeRunHost host;
    FilterRunner runner(host);
    ProbeRunView view;
    view.cancelAt = cancelAt;
    auto command = std::make_unique<ProbeConfirmedCommand>();
    view.handedOver = &command->engineContext.handedOver;
    filter->progressShown = 1;
    command->engine = std::move(filter);
    command->engineContext.target = &layer;
    command->engineContext.displayRoot = &root;
    command->engineContext.documentRoot = &root;
    command->view = &view;
    runner.runFilter(std::move(command));
    // A run still going on was handed over: the end message keeps its step or rolls it back.
    if (runner.hasHandedOver()) {
        while (!view.ended.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        runner.onEnd();
        runner.releaseRetired();
    }
    const bool cancelled = view.cancelled.load();
    std::printf("%s\n",
                host.ring.undoCount() > 0 ? "push" : (cancelled ? "rollback" : "unchanged"));
    return cancelled;
}

}  // namespace engine_probe
