#pragma once
// The worker's engine context: keeps the run's undo list instead of pushing it, and turns the
// engine's progress into the handshake with the view (each message waits for the acknowledgement;
// a stop request ends the run at the next step).

#include <atomic>
#include <cstdint>
#include <memory>

#include "books/pinsel/uzud_pinsel.h"
#include "engine/tree/undo/undo_list.h"

class FilterRunView;

class CWFilterPinsel : public UZudPinsel {
  public:
    CWFilterPinsel() = default;
    ~CWFilterPinsel() override = default;

    // Replaces the kept list; nothing reaches a ring.
    void commitUndo(DocImageState* doc, Engine& engine, JQ::FBitmap::UndoAry* list) override;
    void showProgress(int32_t total, int32_t done, const char* title) override;
    bool updateProgress(int32_t delta) override { return stepProgress(delta); }
    void hideProgress() override {}

    // False once the worker was asked to stop.
    bool stepProgress(int32_t increment);

    JQ::FBitmap::UndoAry* keptList() const { return kept_.get(); }
    std::unique_ptr<JQ::FBitmap::UndoAry> takeKeptList() { return std::move(kept_); }
    // Applies the kept list (the layer goes back to its state before the run) and drops it.
    void rollBack();

    FilterRunView* view = nullptr;
    DocImageState* document = nullptr;
    // 1 while a confirmed run finishes with the object handed over to the view.
    std::atomic<int> handedOver{0};

  private:
    void sendAndWait(int32_t total, int32_t done);

    std::unique_ptr<JQ::FBitmap::UndoAry> kept_;
    int32_t total_ = 0;
    int32_t done_ = 0;
};
