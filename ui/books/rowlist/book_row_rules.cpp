/*
 * Plain integer arithmetic without state, so each result depends on the arguments alone.
 */
#include "ui/books/rowlist/book_row_rules.h"

#include <algorithm>

namespace bookrows {

int32_t visibleRows(int32_t listHeight) {
    // Rounds up: height 100 gives 136 / 37 = 3 rows, the third partly shown.
    return listHeight <= 0 ? 0 : (listHeight + kRowHeight - 1) / kRowHeight;
}

Scroll scrollFor(int32_t count, int32_t visible) {
    // The extra step lets a partly shown last row come fully into view: 10 items with 4 visible
    // give 7.
    const int32_t maximum = count - visible + 1;
    return {maximum > 0, std::max(maximum, 0)};
}

int32_t currentAfterRemove(int32_t removed, int32_t current, int32_t count) {
    if (removed < current) --current;
    return std::min(current, count - 1);
}

bool jumpApplies(Jump jump, int32_t count, int32_t current) {
    if (count < 2) return false;
    return jump == Jump::first || jump == Jump::up ? current != 0 : current != count - 1;
}

int32_t jumpTarget(Jump jump, int32_t count, int32_t current) {
    switch (jump) {
        case Jump::first:
            return 0;
        case Jump::up:
            return current - 1;
        case Jump::down:
            return current + 1;
        case Jump::last:
            break;
    }
    return count - 1;
}

}  // namespace bookrows
