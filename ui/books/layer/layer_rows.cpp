/*
 * Converts between opacity words and percents, and does the index arithmetic for scrolling,
 * removing and dropping rows. The functions keep no state and take positions and counts as plain
 * numbers. Rows run opposite to child indices, so pointer positions pass through rowToIndex before
 * they are used as indices.
 */
#include "ui/books/layer/layer_rows.h"

#include <algorithm>
#include <cmath>

namespace layerrows {

// Both factors are single-precision constants; the product and the rounding are taken in double,
// which gives 50 % the word 32767 and 99 % the word 64880.
int32_t percentOfOpacity(uint16_t opacity) {
    return static_cast<int32_t>(static_cast<double>(opacity) * double{0.0015259022f} + 0.5);
}

uint16_t opacityOfPercent(int32_t percent) {
    const int32_t p = std::clamp(percent, 0, 100);
    // The constant 655.35f lies slightly under 655.35, so 50 gives about 32767.499 and, with 0.5
    // added, truncates to 32767 instead of 32768.
    return static_cast<uint16_t>(static_cast<double>(p) * double{655.35f} + 0.5);
}

int32_t parsePercent(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 1000) value = 1000;  // far past the clamp: no overflow from long digit runs
    }
    // The sign is applied before the clamp, so "-50" reads as 0 and not as 50.
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, 100));
}

ScrollState scrollStateFor(int32_t count, int32_t top, int32_t listHeight) {
    ScrollState s;
    // A list scrolled away from the top keeps its bar even when all rows would fit. At height 390
    // ten rows fit, so with top 0 the bar appears from 11 children on.
    if (count > 0 && (top != 0 || listHeight / kScrollRowHeight < count)) {
        s.enabled = true;
        s.maximum = count - 1;
        s.position = top;
    }
    return s;
}

// The count is the one before the removal, so 1 means the folder is about to become empty.
RemovalOutcome currentAfterRemoval(int32_t index, int32_t current, int32_t count) {
    RemovalOutcome out;
    out.current = current;
    if (index < 0 || index >= count) return out;
    if (index > 0) {
        if (current == index) {
            out.current = 0;
            out.target = RemovalOutcome::Target::child0;
        } else if (current > index) {
            out.current = current - 1;
        }
    } else if (count == 1) {
        out.target = RemovalOutcome::Target::openParent;
    } else if (current > 0) {
        out.current = current - 1;
    } else {
        out.target = RemovalOutcome::Target::child1;
    }
    return out;
}

bool insideRowForFolderDrop(int32_t y) {
    // Row 1 covers y 37 to 73 and accepts 46 to 64. The first test is needed because division
    // truncates towards zero, which would make a y just under the margin look inside row 0.
    return y > kFolderDropMargin &&
           (y - kFolderDropMargin) / kRowHeight == (y + kFolderDropMargin) / kRowHeight;
}

int32_t insertionIndexAt(int32_t y, int32_t top, int32_t count) {
    // Adding half a row picks the nearest boundary. With 5 children and top 0, y 40 gives row 1,
    // child 3, and so insertion index 4, between children 3 and 4.
    const int32_t c = rowToIndex((y + kRowHeight / 2) / kRowHeight, top, count) + 1;
    return std::clamp(c, 0, count);
}

int32_t currentAfterMove(int32_t source, int32_t c, int32_t count) {
    // Taking the layer out shifts the children above it down by one: from 1 to insertion index 4
    // it ends at 3, while from 3 to 1 it ends at 1.
    const int32_t current = source < c ? c - 1 : c;
    return std::min(current, count - 1);
}

}  // namespace layerrows
