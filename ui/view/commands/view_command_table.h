#pragma once
// The view's menu commands as rows: the command id, the recorder code, the update test and the
// worker. One table serves the menu (command and update handlers) and the recorder's playback,
// so a command and its recorded step always run the same worker.

#include <cstdint>
#include <functional>
#include <span>

class CZudView;

// How a worker is called: from the menu (show the dialog, no block), by Fill again (no dialog),
// or by the playback (the step's flags and its stored block).
struct ViewWorkerCall {
    bool showDialog = true;
    bool store = false;
    std::span<uint8_t> block;
};

struct ViewCommandRow {
    uint32_t id = 0;
    int32_t code = 0;  // the recorder's code; 0: never recorded or played
    // The update test; null: always enabled.
    std::function<bool(CZudView&)> enabled;
    // The tick: null never ticked, else 0 or 1.
    std::function<int(CZudView&)> checked;
    // Answers kCommandDone, kCommandCancelled or kCommandNotApplicable.
    std::function<int(CZudView&, const ViewWorkerCall&)> worker;
    // A plain command is recorded by its handler (id only) when the worker answered done; dialog
    // workers record themselves, with their dialog's block.
    bool handlerRecords = true;
};

// The Edit and Select menus' rows, and the Arrange and View menus' rows.
std::span<const ViewCommandRow> editCommandRows();
std::span<const ViewCommandRow> transformCommandRows();

// The view's print commands (zud_view_print.cpp).
inline constexpr uint32_t kCmdPrint = 57607;
inline constexpr uint32_t kCmdPrintDirect = 57608;
inline constexpr int32_t kPrintStepCode = 114;
inline constexpr uint32_t kCmdPrintPreview = 57609;
inline constexpr int32_t kPrintPreviewStepCode = 113;
std::span<const ViewCommandRow> printCommandRows();

// Recorded codes of the view that no worker plays: the playback stops on them.
inline constexpr int32_t kViewCodesWithoutWorker[] = {212, 213, 214, 405, 604};
inline constexpr char kCannotContinueMessage[] = "処理を続行できません。中断します。";
