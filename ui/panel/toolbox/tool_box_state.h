#pragma once
// What the tool box remembers between runs: which button is pressed, the tool on each of its
// twelve buttons and the item each of its three combos shows, kept as a 68-byte block under the
// box's id in the dialog-data store.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr int kToolBoxButtonCount = 12;
inline constexpr int kToolBoxComboCount = 3;
inline constexpr int32_t kToolBoxFirstButtonId =
    2018;  // 2018-2026 the grid, 2027-2029 combo buttons
inline constexpr int32_t kToolBoxFirstSlotId = 2018;
inline constexpr int32_t kToolBoxLastSlotId = 2026;
inline constexpr int32_t kToolBoxFirstComboButtonId = 2027;
inline constexpr int32_t kToolBoxFirstComboId = 2030;
inline constexpr int32_t kToolBoxStateBytes = 68;

struct ToolBoxState {
    int32_t pressedIndex = 0;  // 0..11: button 2018 + index
    std::array<int32_t, kToolBoxButtonCount> tools{};
    std::array<int32_t, kToolBoxComboCount> comboItems{};
};

// The first-start arrangement.
ToolBoxState defaultToolBoxState();

// The stored block, mended field by field: a block of any other length (or announcing another
// size) gives the defaults; a pressed index outside 0..11 gives 0; a tool id that names no tool
// or sub-tool gives that button's default; a combo item outside its list, or on a separator,
// gives that combo's default item. The block comes from a file, so every field is checked.
ToolBoxState readToolBoxState(std::span<const uint8_t> block);
std::vector<uint8_t> writeToolBoxState(const ToolBoxState& state);

// True for an id a button may hold: a tool of the panel's table or a sub-tool, never the three
// group ids themselves.
bool isToolBoxToolId(int32_t toolId);
