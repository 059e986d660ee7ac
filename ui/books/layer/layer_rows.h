#pragma once
// The layer book's row arithmetic, free of any window: rows list a folder's children top of the
// stack first, 37 pixels each; the scroll bar counts 39-pixel rows; drops are found from the
// pointer's y; removing a child moves the current index so the same layer stays current.

#include <cstdint>
#include <string_view>

namespace layerrows {

inline constexpr int32_t kRowHeight = 37;
// The scroll bar's test divides the list height by 39, the row height with its two frame pixels.
inline constexpr int32_t kScrollRowHeight = 39;
// A folder row takes a drop only this far from a row boundary.
inline constexpr int32_t kFolderDropMargin = 9;

// Visible row r shows child count - top - r - 1; the same rule converts back.
constexpr int32_t rowToIndex(int32_t row, int32_t top, int32_t count) {
    return count - top - row - 1;
}
constexpr int32_t indexToRow(int32_t index, int32_t top, int32_t count) {
    return count - top - index - 1;
}

// Percent shown for a 16-bit opacity, to the nearest integer.
int32_t percentOfOpacity(uint16_t opacity);
// Opacity of a typed percent, clamped to 0..100 first (a larger number would wrap the word).
uint16_t opacityOfPercent(int32_t percent);
// A typed percent: a leading decimal number (non-numeric text reads as 0), clamped to 0..100.
int32_t parsePercent(std::string_view text);

struct ScrollState {
    bool enabled = false;
    int32_t maximum = 0;  // range 0..maximum
    int32_t position = 0;
};
ScrollState scrollStateFor(int32_t count, int32_t top, int32_t listHeight);

// What removing child `index` of the shown folder does to the current index.
struct RemovalOutcome {
    enum class Target { unchanged, child0, child1, openParent };
    int32_t current = 0;
    Target target = Target::unchanged;  // where the painting engine's drawing target goes
};
RemovalOutcome currentAfterRemoval(int32_t index, int32_t current, int32_t count);

// Whether a pointer at y (list coordinates) lies on a row well inside, not near a boundary.
bool insideRowForFolderDrop(int32_t y);
// The child index a row dropped at y is inserted before, 0..count.
int32_t insertionIndexAt(int32_t y, int32_t top, int32_t count);
// Whether a drop at insertion index c leaves the source where it is.
constexpr bool dropChangesNothing(int32_t source, int32_t c) {
    return c == source || c == source + 1;
}
// The current index after the current layer moved from source to insertion index c.
int32_t currentAfterMove(int32_t source, int32_t c, int32_t count);

}  // namespace layerrows
