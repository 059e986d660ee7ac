#pragma once
// The path book's arithmetic, free of any window: 37-pixel rows, the scroll range, where the
// current row goes when a path leaves, and which of the book's commands apply.

#include <array>
#include <cstdint>

namespace pathbook {

inline constexpr int32_t kRowHeight = 37;
// The shown-flag column: a click left of this toggles the flag.
inline constexpr int32_t kFlagColumnWidth = 23;

// Rows that fit a list of the height, a partly shown last row included.
int32_t visibleRows(int32_t listHeight);

struct Scroll {
    bool enabled = false;
    int32_t maximum = 0;  // the largest top
};
// Range 0 .. count - visible + 1; disabled when that maximum is 0 or less.
Scroll scrollFor(int32_t count, int32_t visible);

// The current index after the path at `removed` left (count: paths left): one less when below
// it, then at most count - 1, -1 when none is left.
int32_t currentAfterRemove(int32_t removed, int32_t current, int32_t count);

// The book's commands in menu order, with their recorder codes 2100 + the index.
enum class PathCommand : int32_t {
    newPathLayer,
    cut,
    copy,
    paste,
    remove,
    duplicate,
    first,
    up,
    down,
    last,
};
inline constexpr int32_t kPathCommandCount = 10;
inline constexpr int32_t kFirstPathCode = 2100;

struct PathBookState {
    bool bound = false;      // a document is bound
    int32_t count = 0;       // paths
    int32_t current = -1;    // -1: none
    bool clipboard = false;  // the page holds a copied path
};
// Whether the command applies in the state (a command that does not answers 2).
bool applies(PathCommand command, const PathBookState& state);

}  // namespace pathbook
