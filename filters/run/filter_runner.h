#pragma once
// Runs a filter command for a view: shows its dialog while it previews, and on OK keeps the result
// as one undo step (at once, or at the worker's end when the run still goes on: the runner then
// owns the command until the end message). Esc during such a run rolls the layer back.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "filters/run/cfilter_base.h"

class DialogDataList;
class UndoRing;

// What the runner needs of the document, the window and the recorder.
class FilterRunHost {
  public:
    virtual ~FilterRunHost() = default;
    virtual UndoRing& undoRing() = 0;
    virtual void setModified() = 0;
    virtual void setBusy(int flag) = 0;
    // (0, 0) clears the status bar's progress.
    virtual void showProgress(int32_t total, int32_t done) = 0;
    virtual void enableMainMenu(bool enable) = 0;
    virtual DialogDataList& dialogStore() = 0;
    virtual bool isRecording() = 0;
    virtual void appendRecorderStep(int32_t macroId, std::vector<uint8_t> params) = 0;
    // The three drawing colours of the command panel.
    virtual void drawingColours(JQ::FColor16 (&colours)[3]) = 0;
    virtual UZudPinsel* mainPinsel() = 0;
};

// The repeat command (Ctrl+G) and the current command's id, shared by every view.
struct FilterCommandIds {
    int32_t current = -1;
    int32_t last = -1;
};
FilterCommandIds& filterCommandIds();

class FilterRunner {
  public:
    explicit FilterRunner(FilterRunHost& host) : host_(host) {}
    // Cancels a run still going on first (cancelRun).
    ~FilterRunner();

    // The target and tree are already set on the command's engine context; null does nothing.
    void runFilter(std::unique_ptr<CFilterBase> command);
    // A recorded filter step on a command the recorder owns and has loaded with the step's block:
    // with showDialog through runModal (0 when cancelled; with writeBack the confirmed record
    // replaces the block when it has the block's size, never written past it), else applyLast.
    // Answers 1; a run still going on keeps the document busy until the end message, so the
    // caller keeps the command alive until the busy flag clears.
    int runFromMacro(CFilterBase& command, bool showDialog, bool writeBack,
                     std::vector<uint8_t>& params);
    // A final run's progress message: Esc (with the view focused) stops it and marks it cancelled.
    void onProgress(bool escapeDown);
    // The worker's end message.
    void onEnd();
    // Ends a run still going on as Esc does (the layer goes back, no undo step), waiting for the
    // worker's end without running the event loop: only the worker's own messages are handled
    // meanwhile, so nothing else (an idle update, a second close) runs while the caller is in the
    // middle of closing. The end goes through onEnd as usual: busy flag, progress, menus.
    void cancelRun();

    bool hasHandedOver() const { return handedOver_ != nullptr || borrowed_ != nullptr; }
    // Deletes a command whose run ended (joining its worker); call once the end message was
    // handled. The next run and the runner's end do it too.
    void releaseRetired();

  private:
    void pushKeptList(CFilterBase& command);

    FilterRunHost& host_;
    std::unique_ptr<CFilterBase> handedOver_;
    CFilterBase* borrowed_ = nullptr;  // a recorder step's command still running, not owned
    std::unique_ptr<CFilterBase> retired_;
};

// Whether the repeat command is enabled: a run was confirmed.
inline bool canRepeatFilter() {
    return filterCommandIds().last != -1;
}
