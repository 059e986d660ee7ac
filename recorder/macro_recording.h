#pragma once
// How every recordable command records itself: only while recording, only for a code with a
// row, as an active step that shows its dialog again when it has one.

#include <cstdint>
#include <memory>
#include <span>

#include "recorder/macro_cmd.h"

// The main frame's side of recording.
class MacroRecordingHost {
  public:
    virtual ~MacroRecordingHost() = default;
    virtual bool isRecording() = 0;
    // Hands the step to the recorder book, which takes it.
    virtual void recordCommand(std::unique_ptr<CMacroCmd> step) = 0;
};

// A menu command's step: nothing when its command id records no code. True when a step went.
bool recordMenuCommand(MacroRecordingHost& host, int32_t commandId,
                       std::span<const uint8_t> params = {});
// A book's, box's or filter's step under its fixed code (0 records nothing).
bool recordMacroStep(MacroRecordingHost& host, int32_t code, std::span<const uint8_t> params = {});
