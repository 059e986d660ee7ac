#pragma once
// The program's player of recorded filter steps: the command object is made for the active
// view's document, runs with or without its dialog, and the step waits in an event loop (never a
// spin) until the worker is done; the run leaves one undo step.

#include <functional>

#include "books/recorder/macro_playback.h"

class CZudView;

class ProgramMacroFilterRunner final : public MacroFilterRunner {
  public:
    // The view the steps play on; unset: the main frame's active image view.
    std::function<CZudView*()> activeView;

    bool hasActiveView() override { return view() != nullptr; }
    void showMessage(std::string_view utf8Text) override;
    std::unique_ptr<CFilterBase> createFilter(int32_t commandId) override;
    void prepareFilter(CFilterBase& filter, std::span<const uint8_t> params) override;
    int runFilterFromMacro(CFilterBase& filter, bool showDialog, bool writeBack,
                           std::span<uint8_t> params) override;
    void setLastFilter(int32_t commandId) override;
    void waitWhileDocumentBusy() override;
    void runOneShotFilter(OneShotFilter filter) override;

  private:
    CZudView* view();
};

// The runner the program installs once.
ProgramMacroFilterRunner& programMacroFilterRunner();
