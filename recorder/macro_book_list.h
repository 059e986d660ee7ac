#pragma once
// The recorder book's list without its window: the recorders, the current row, the recording
// target, the playback, the book clipboard and the editing rules. Idle, recording and playing
// exclude each other; while a playback runs the editing, file and drag operations do nothing,
// since events run while a filter step waits and must not delete what is being played.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "recorder/macro.h"

enum class MacroBookState { idle, recording, playing };

// The list's menu commands.
enum MacroBookCommand : uint32_t {
    kMacroNewRecorder = 34501,
    kMacroCut = 34502,
    kMacroCopy = 34503,
    kMacroPaste = 34504,
    kMacroDelete = 34505,
    kMacroDuplicate = 34506,
    kMacroLoad = 34507,
    kMacroSave = 34508,
    kMacroReplace = 34509,
    kMacroDefaults = 34510,
    kMacroRecordColorTool = 35127,
    kMacroRecordBrushOption = 35128,
    kMacroRecordToolDetails = 35129,
};

// F2 to F12 as virtual keys.
inline constexpr int32_t kMacroFirstKey = 113;
inline constexpr int32_t kMacroLastKey = 123;
// Used-key flags: 1 to 11 without Shift, 13 to 23 with it.
using MacroUsedKeys = std::array<bool, 24>;

// What the program answers before a step plays: whether it plays, and what is kept until it has
// played (the hold on the document it acts on, so that the user's closes and changes wait while
// the step runs the event loop). stop ends the playback as stopped; end ends it there as done
// (a batch's file whose work a recorded 閉じる ended).
struct MacroStepStart {
    enum class Go { play, stop, end };
    Go go = Go::play;
    std::shared_ptr<void> keep;
};

class MacroBookList {
  public:
    struct Row {
        int32_t recorder = -1;
        int32_t step = -1;  // -1: the recorder's own row
        bool operator==(const Row&) const = default;
    };

    MacroList recorders;
    Row current;

    // The main frame's recording flag follows the book.
    std::function<void(bool)> recordingChanged;
    // True while Shift and Esc are both down: a playback stops before its next step.
    std::function<bool()> stopKeysHeld;
    // The current row changed during a playback or a recording: scroll to it and redraw.
    std::function<void()> currentShown;
    // Asked when a playback starts: what it answers lives until the playback has ended. The
    // program keeps there the document the playback works on.
    std::function<std::shared_ptr<void>()> startPlayback;
    // Asked before each step plays, with its code (Go::play when not installed).
    std::function<MacroStepStart(int32_t code)> startStep;

    MacroBookState state() const;
    bool recording() const { return recording_; }
    bool playing() const { return playing_ != nullptr; }
    Row playingRow() const;
    // The recording target as indices ({-1, -1} when none; step -1 appends at the end).
    Row recordingTarget() const;

    CMacro* currentRecorder() const;
    CMacroCmd* currentStep() const;

    // Rows: each recorder, followed by its steps when expanded.
    int32_t rowCount() const;
    Row rowAt(int32_t number) const;  // {-1, -1} beyond the last row
    int32_t numberOf(Row row) const;  // -1 for a hidden or missing row

    // Recording.
    int appendCommand(std::unique_ptr<CMacroCmd> step);
    // Record into the current recorder: at its end from its row, after the current step from a
    // step row. Ignored while recording or playing.
    void startRecording();
    void stopRecording();

    // Playback: 1 when every step ran, 0 when it stopped.
    int playRecorder(bool ignoreOpen, bool ignoreSave);
    void playByKey(int32_t virtualKey, bool shift);
    // Whether some recorder has the key with that Shift state.
    bool hasKey(int32_t virtualKey, bool shift) const;
    void playByMenuIndex(int32_t commandId);

    // Editing (menu 532); each does nothing while playing.
    void newRecorder();
    void copy();
    void cut();
    void paste();
    void remove();
    void duplicate();
    // Deletes every recorder and empties the clipboard.
    void clear();
    bool menuEnabled(uint32_t command, bool titleMenu) const;
    bool clipboardHoldsRecorder() const { return clipRecorder_ != nullptr; }
    bool clipboardHoldsStep() const { return clipStep_ != nullptr; }

    // The left column's boxes: active (upper) and show-dialog (lower).
    void toggleActive(Row row);
    void toggleShowDialog(Row row);
    static bool anyActive(const CMacro& recorder);
    static bool anyShowsDialog(const CMacro& recorder);

    // Drag: the drop places a recorder before recorder `before` (0..count); a step before step
    // `before` of recorder `into` (0..its steps). A clone goes there and the dragged one is
    // deleted; the current row and the recording target keep pointing at what they pointed at.
    bool moveRecorder(int32_t from, int32_t before);
    bool moveStep(Row from, int32_t into, int32_t before);

    // Keys. Keys outside F2..F12 (read from a file) are left out.
    MacroUsedKeys usedKeys(int32_t exceptRecorder) const;
    // "なし" (index 0) and "F2".."F12" for each index whose flag is clear for the Shift state.
    static std::vector<std::pair<std::string, int32_t>> keyEntries(const MacroUsedKeys& used,
                                                                   bool shift);
    // The recorders in the Recorder menu, in order.
    std::vector<int32_t> menuRecorders() const;

  private:
    struct Anchor {
        const CMacro* recorder = nullptr;
        const CMacroCmd* step = nullptr;
    };
    Anchor anchorOf(Row row) const;
    Row rowOf(Anchor anchor) const;
    void setRecording(bool on);
    void pasteClone(std::unique_ptr<CMacro> recorder, std::unique_ptr<CMacroCmd> step);
    void forget(const CMacro* recorder, const CMacroCmd* step);

    bool recording_ = false;
    const CMacro* target_ = nullptr;
    const CMacroCmd* targetAfter_ = nullptr;  // null: append at the end
    const CMacro* playing_ = nullptr;
    int32_t playingStep_ = -1;
    std::unique_ptr<CMacro> clipRecorder_;
    std::unique_ptr<CMacroCmd> clipStep_;
};
