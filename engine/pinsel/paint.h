#pragma once
// A drawing paint: the colour and mode the tools paint with, and a pattern or texture by name.

#include <cstdint>

#include "engine/bitmap/runtime/jq_string.h"

namespace JQ::Pinsel {

struct Paint {
    uint16_t color[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    int32_t mode = 1;
    uint16_t value = 0xFFFF;
    String patternName;
    String patternBuffer;
};

}  // namespace JQ::Pinsel
