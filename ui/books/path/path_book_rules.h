#pragma once
// Which of the path book's commands apply, free of any window.

#include <cstdint>

#include "ui/books/rowlist/book_row_rules.h"

namespace pathbook {

// The row arithmetic is the one the three book lists share.
inline constexpr int32_t kRowHeight = bookrows::kRowHeight;
inline constexpr int32_t kFlagColumnWidth = bookrows::kFlagColumnWidth;
using bookrows::currentAfterRemove;
using bookrows::Scroll;
using bookrows::scrollFor;
using bookrows::visibleRows;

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
