/*
 * Passes a step on only when both hooks are set and recording is on; an empty block goes as null
 * with size 0.
 */
#include "document/commands/record_step.h"

#include "document/doc_host.h"

void recordCommandStep(int32_t commandId, std::span<const uint8_t> block) {
    auto* recording = docHost().isRecording;
    auto* append = docHost().appendRecorderStep;
    if (!recording || !append || !recording()) return;
    append(commandId, block.empty() ? nullptr : block.data(), static_cast<int32_t>(block.size()));
}
