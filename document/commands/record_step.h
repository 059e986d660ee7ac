#pragma once
// Appends a command step to the current recorder, only while the main frame records.

#include <cstdint>
#include <span>

void recordCommandStep(int32_t commandId, std::span<const uint8_t> block = {});
