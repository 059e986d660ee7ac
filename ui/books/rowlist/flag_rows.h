#pragma once
// Row arithmetic of the selection and undo books, free of any window: rows are a group's
// children in order, 37 pixels each, with a flag (the child's visibility) and a name.

#include <cstdint>

#include "ui/books/rowlist/book_row_rules.h"

namespace flagrows {

inline constexpr int32_t kRowHeight = bookrows::kRowHeight;
// The scroll bar's test counts whole rows of 39 pixels.
inline constexpr int32_t kScrollRowHeight = 39;
// The flag column, x 0 to 22.
inline constexpr int32_t kFlagColumnRight = bookrows::kFlagColumnWidth - 1;

// The current row after row `deleted` of `count` rows goes away (-1: none).
int32_t currentAfterDelete(int32_t deleted, int32_t current, int32_t count);

struct ScrollState {
    bool enabled = false;
    int32_t maximum = 0;
    int32_t position = 0;
};
ScrollState scrollStateFor(int32_t count, int32_t top, int32_t listHeight);

// Which jump and flag commands apply.
struct JumpState {
    bool first = false;  // "先頭" and "上に"
    bool last = false;   // "下に" and "末尾"
    bool flag = false;   // "保存する"
};
JumpState jumpStateFor(int32_t count, int32_t current);

}  // namespace flagrows
