#pragma once
// The buffer views a row kernel of a buffered filter works on: one row of the work area, with
// neighbours reached through the row stride (up to the margins the filter declared).

#include <cstdint>
#include <span>

namespace JQ::Pinsel {

struct FilterRows {
    int64_t stride = 0;    // samples per buffer row
    int32_t width = 0;     // pixels of the row to process
    int32_t x = 0, y = 0;  // buffer position of the row's first pixel
    int32_t bufferX = 0, bufferY = 0;  // position of the buffers' first sample
    const uint16_t* coverage = nullptr;
    std::span<const uint16_t* const> source;  // one pointer per channel, at (x, y)
    const uint16_t* sourceOpacity = nullptr;
    std::span<uint16_t* const> result;
    uint16_t* resultOpacity = nullptr;
    const uint8_t* active = nullptr;  // a byte per column: 0 where the neighbourhood is transparent
    const uint8_t* uniform = nullptr;  // (channels + 1) bytes per column, or none

    int32_t channelCount() const { return static_cast<int32_t>(source.size()); }
};

}  // namespace JQ::Pinsel
