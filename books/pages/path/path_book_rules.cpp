/*
 * Pure arithmetic and tests with no state, so the list, the scroll bar and the menu reach the same
 * answers from the same numbers.
 */
#include "books/pages/path/path_book_rules.h"

#include <algorithm>

namespace pathbook {

int32_t visibleRows(int32_t listHeight) {
    // Rounds up: a height of 100 gives 136 / 37 = 3 rows.
    return listHeight <= 0 ? 0 : (listHeight + kRowHeight - 1) / kRowHeight;
}

Scroll scrollFor(int32_t count, int32_t visible) {
    // The extra 1 lets the last path move clear of a cut-off bottom row: 10 paths and 4 visible
    // rows give 7.
    const int32_t maximum = count - visible + 1;
    return {maximum > 0, std::max(maximum, 0)};
}

int32_t currentAfterRemove(int32_t removed, int32_t current, int32_t count) {
    if (removed < current) --current;
    return std::min(current, count - 1);
}

bool applies(PathCommand command, const PathBookState& s) {
    const bool hasCurrent = s.bound && s.current >= 0 && s.current < s.count;
    switch (command) {
        case PathCommand::newPathLayer:
            return s.bound;
        case PathCommand::cut:
        case PathCommand::remove:
            // The last remaining path can be neither cut nor removed.
            return hasCurrent && s.count >= 2;
        case PathCommand::copy:
        case PathCommand::duplicate:
            return hasCurrent;
        case PathCommand::paste:
            return s.clipboard && s.bound;
        case PathCommand::first:
        case PathCommand::up:
            return s.bound && s.count >= 2 && s.current != 0;
        case PathCommand::down:
        case PathCommand::last:
            return s.bound && s.count >= 2 && s.current != s.count - 1;
    }
    return false;
}

}  // namespace pathbook
