#pragma once
// The sixteen blend modes in the order of the blend menu: command, text and compose-mode code.
// The codes are stored in files; there is no mode 1030.

#include <cstdint>
#include <span>

struct BlendModeEntry {
    uint32_t command;
    const char* text;  // UTF-8, as shown in the menu and in the rows
    int32_t code;
};

inline constexpr uint32_t kFirstBlendCommand = 34151;
inline constexpr uint32_t kLastBlendCommand = 34166;
inline constexpr int kBlendMenuId = 183;

std::span<const BlendModeEntry> blendModes();
// Menu position of a compose-mode code; 0 for a code not in the table.
int blendMenuIndexOfCode(int32_t code);
// The entry of a blend command, or null.
const BlendModeEntry* blendModeOfCommand(uint32_t command);
