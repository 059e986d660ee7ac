#pragma once
// The arithmetic the path, scrap and open-file lists share, free of any window: 37-pixel rows,
// the scroll range, where the current row goes when an item leaves, and the four jumps.

#include <cstdint>

namespace bookrows {

inline constexpr int32_t kRowHeight = 37;
// The shown-flag column: a click left of this toggles the flag.
inline constexpr int32_t kFlagColumnWidth = 23;
// The thumbnail's square and its place in a row (x, row top + y).
inline constexpr int32_t kThumbSize = 32;
inline constexpr int32_t kThumbX = 24;
inline constexpr int32_t kThumbY = 3;

// Rows that fit a list of the height, a partly shown last row included.
int32_t visibleRows(int32_t listHeight);

struct Scroll {
    bool enabled = false;
    int32_t maximum = 0;  // the largest top
};
// Range 0 .. count - visible + 1; disabled when that maximum is 0 or less.
Scroll scrollFor(int32_t count, int32_t visible);

// The current index after the item at `removed` left (count: items left): one less when below
// it, then at most count - 1, -1 when none is left.
int32_t currentAfterRemove(int32_t removed, int32_t current, int32_t count);

// The jump popup's four commands, in menu order.
enum class Jump : int32_t { first, up, down, last };
// first and up need two items and a current one not at 0; down and last one not at the end.
bool jumpApplies(Jump jump, int32_t count, int32_t current);
// The index the jump selects (only meaningful where it applies).
int32_t jumpTarget(Jump jump, int32_t count, int32_t current);

}  // namespace bookrows
