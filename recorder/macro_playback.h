#pragma once
// How recorded steps reach the rest of the program: one dispatcher per target kind, installed by
// the subsystem that owns the target, and the filter runner for the two filter players.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "filters/filter_base.h"

// What a player answers: go on, stop the playback, or not applicable (which also stops it).
enum MacroPlayResult : int { kMacroPlayStop = 0, kMacroPlayDone = 1, kMacroPlayNotApplicable = 2 };

// Receives the code, the show-dialog and write-back flags and the step's parameter block (the
// dispatcher may write confirmed parameters back into it).
using MacroDispatcher =
    std::function<int(int32_t code, bool showDialog, bool writeBack, std::span<uint8_t> params)>;

// An empty dispatcher uninstalls; a kind without one answers kMacroPlayNotApplicable.
void installMacroDispatcher(int32_t kind, MacroDispatcher dispatcher);
bool macroDispatcherInstalled(int32_t kind);
int dispatchMacroStep(int32_t kind, int32_t code, bool showDialog, bool writeBack,
                      std::span<uint8_t> params);

// The view's one-shot filter commands.
enum class OneShotFilter { invert, autoLevels, gray, sharp, removeNoise, whiteToTransparent };

class MacroFilterRunner {
  public:
    virtual ~MacroFilterRunner() = default;
    virtual bool hasActiveView() = 0;
    virtual void showMessage(std::string_view utf8Text) = 0;
    // The filter command object for a Filter-menu command; null when there is none.
    virtual std::unique_ptr<CFilterBase> createFilter(int32_t commandId) = 0;
    // Gives the object the drawing colours, the painting engine and the step's parameters.
    virtual void prepareFilter(CFilterBase& filter, std::span<const uint8_t> params) = 0;
    // With writeBack, the confirmed record replaces the step's block (whatever its size).
    virtual int runFilterFromMacro(CFilterBase& filter, bool showDialog, bool writeBack,
                                   std::vector<uint8_t>& params) = 0;
    virtual void setLastFilter(int32_t commandId) = 0;
    // Dispatches pending window messages while the active document is busy.
    virtual void waitWhileDocumentBusy() = 0;
    virtual void runOneShotFilter(OneShotFilter filter) = 0;
};

// Null uninstalls; without a runner both filter players answer kMacroPlayNotApplicable.
void installMacroFilterRunner(MacroFilterRunner* runner);
MacroFilterRunner* macroFilterRunner();

inline constexpr char kFilterCannotRunMessage[] = "フィルターを実行できません";
