/*
 * Plain integer arithmetic for a flagged row list: the current row after a deletion, the scroll
 * bar's state and which jumps apply.
 */
#include "ui/books/rowlist/flag_rows.h"

namespace flagrows {

int32_t currentAfterDelete(int32_t deleted, int32_t current, int32_t count) {
    if (deleted > 0) {
        if (current < deleted) return current;
        if (current == deleted) return 0;
        return current - 1;
    }
    if (current == 0) return count > 1 ? 0 : -1;
    return current - 1;
}

ScrollState scrollStateFor(int32_t count, int32_t top, int32_t listHeight) {
    ScrollState s;
    // A list 200 high holds 5 whole rows (200 / 39), so a sixth row enables the bar; a scrolled
    // list keeps it.
    if (count > 0 && (top != 0 || listHeight / kScrollRowHeight < count)) {
        s.enabled = true;
        s.maximum = count - 1;
        s.position = top;
    }
    return s;
}

JumpState jumpStateFor(int32_t count, int32_t current) {
    JumpState j;
    j.first = count > 0 && current != 0;
    j.last = count > 0 && current + 1 != count;
    j.flag = count > 0;
    return j;
}

}  // namespace flagrows
