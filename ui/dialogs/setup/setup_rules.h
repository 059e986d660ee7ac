#pragma once
// The preferences pages' arithmetic: the memory page's usage bar and the tool page's row lists.

#include <array>
#include <cstdint>
#include <vector>

// a x b / c rounded half away from zero, in 64 bits; -1 for c == 0 (as the system's MulDiv).
int64_t setupMulDiv(int64_t a, int64_t b, int64_t c);

// A rectangle with exclusive right and bottom edges.
struct SetupRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SetupRect&) const = default;
};

// The usage bar in a w x h area: installed memory in the upper row, then undo, display cache
// and drawing cache side by side in the lower row, scaled to the installed memory (KB).
struct SetupUsageBar {
    SetupRect installed, undo, display, drawing;
};
SetupUsageBar setupUsageBar(int32_t w, int32_t h, int64_t totalKb, int64_t undoKb,
                            int64_t displayKb, int64_t drawingKb);

// The four tool rows' lists, rows 1 to 4: a row whose group is outside 0..3 or already taken
// above it takes the first group still free; each row lists the groups not taken above it.
struct SetupToolRows {
    std::array<int32_t, 4> groups{};
    std::array<std::vector<int32_t>, 4> choices;
};
SetupToolRows setupFillToolRows(std::array<int32_t, 4> groups);
