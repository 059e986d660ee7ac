#pragma once
// The recorder's two filter players on the image view the main frame has active: a recorded
// filter step through the view's runner (its dialog shown or not), and a one-shot step (kind 7,
// no block) through the view's own command row, as its menu item runs it.

#include <QPointer>
#include <functional>

#include "recorder/macro_playback.h"

class CZudView;

class ViewMacroFilterRunner : public MacroFilterRunner {
  public:
    // The view the main frame has active, or null.
    using ActiveView = std::function<CZudView*()>;
    explicit ViewMacroFilterRunner(ActiveView activeView) : activeView_(std::move(activeView)) {}

    bool hasActiveView() override;
    void showMessage(std::string_view utf8Text) override;
    std::unique_ptr<CFilterBase> createFilter(int32_t commandId) override;
    void prepareFilter(CFilterBase& filter, std::span<const uint8_t> params) override;
    int runFilterFromMacro(CFilterBase& filter, bool showDialog, bool writeBack,
                           std::vector<uint8_t>& params) override;
    void setLastFilter(int32_t commandId) override;
    // Waits on the view the last run started on, whichever window is brought forward meanwhile.
    void waitWhileDocumentBusy() override;
    // Plays the one-shot's recorder code on the active view (playViewMacroStep).
    void runOneShotFilter(OneShotFilter filter) override;

  private:
    CZudView* view() const { return activeView_ ? activeView_() : nullptr; }
    ActiveView activeView_;
    QPointer<CZudView> runView_;  // the view of the last run started, until it is waited for
};

// The recorder code of a one-shot filter (501, 504, 511, 516, 557, 588).
int32_t oneShotFilterCode(OneShotFilter filter);
