/*
 * Turns a command and its parameter block into a step and hands it to the host; menu commands
 * first map their id to a code, then take the same path.
 */
#include "recorder/macro_recording.h"

#include "recorder/macro_command_table.h"

bool recordMacroStep(MacroRecordingHost& host, int32_t code, std::span<const uint8_t> params) {
    if (!host.isRecording() || code == 0) return false;
    auto step = std::make_unique<CMacroCmd>(code, true, true, false);
    step->command()->setParam(params.data(), static_cast<int32_t>(params.size()));
    host.recordCommand(std::move(step));
    return true;
}

bool recordMenuCommand(MacroRecordingHost& host, int32_t commandId,
                       std::span<const uint8_t> params) {
    // Tested here too, so the table lookup is skipped when nothing is being recorded.
    if (!host.isRecording()) return false;
    return recordMacroStep(host, macroCodeOfCommand(commandId), params);
}
