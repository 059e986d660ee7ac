#pragma once
// The colour box's remembered state: 16 bytes under the box's id in the dialog-data store.

#include <cstdint>
#include <span>
#include <vector>

struct ColorBoxState {
    int32_t mode = 0;           // 1 colour mode, 2 tone mode, 0 none yet
    int32_t activeSwatch = -1;  // 2678 or 2679, -1 none yet
    int32_t colorPage = 0;      // 0 samples .. 4 texture
    int32_t tonePage = 0;       // 0 tone samples .. 2 tone texture
};

inline constexpr int32_t kColorModeColor = 1, kColorModeTone = 2;
inline constexpr int32_t kSwatchA = 2678, kSwatchB = 2679;
inline constexpr int32_t kColorPageCount = 5, kTonePageCount = 3;

// The stored block when it has exactly 16 bytes, else the defaults. A field outside its values
// takes its default, so a damaged block never names a page the box does not have.
ColorBoxState readColorBoxState(std::span<const uint8_t> block);
std::vector<uint8_t> writeColorBoxState(const ColorBoxState& state);
