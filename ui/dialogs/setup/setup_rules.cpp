/*
 * Does the integer arithmetic for two preferences pages without touching a widget; setupUsageBar
 * scales through setupMulDiv, while setupFillToolRows stands alone.
 */
#include "ui/dialogs/setup/setup_rules.h"

#include <algorithm>
#include <cstdlib>

int64_t setupMulDiv(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return -1;
    const int64_t product = a * b;
    const bool negative = (product < 0) != (c < 0);
    const int64_t n = std::llabs(product), d = std::llabs(c);
    // Adding half the divisor rounds the magnitude, and the sign is restored afterwards: 7 x 1 / 2
    // gives (7 + 1) / 2 = 4, and -7 gives -4.
    const int64_t q = (n + d / 2) / d;
    return negative ? -q : q;
}

SetupUsageBar setupUsageBar(int32_t w, int32_t h, int64_t totalKb, int64_t undoKb,
                            int64_t displayKb, int64_t drawingKb) {
    const int32_t inset = h / 10;
    SetupRect upper{0, 0, w, h - h / 2};
    SetupRect lower{0, h / 2, w, h};
    for (SetupRect* r : {&upper, &lower}) {
        r->left += inset;
        r->top += inset;
        r->right -= inset;
        r->bottom -= inset;
    }
    // Installed memory spans two thirds of the row, leaving room for usage beyond it. For w = 320
    // and h = 40 the lower row runs from 4 to 316 and span is 208.
    const int64_t span = int64_t(lower.right - lower.left) * 2 / 3;
    auto clipped = [](const SetupRect& row, int64_t left, int64_t right) {
        SetupRect r = row;
        // A part lying wholly past the row's end shrinks to zero width.
        r.left = int32_t(std::min<int64_t>(left, row.right));
        r.right = int32_t(std::min<int64_t>(right, row.right));
        return r;
    };
    SetupUsageBar bar;
    const int64_t upperSpan = int64_t(upper.right - upper.left) * 2 / 3;
    bar.installed = clipped(upper, upper.left, upper.left + upperSpan + 1);
    const int64_t undoRight = lower.left + setupMulDiv(span, undoKb, totalKb) + 1;
    bar.undo = clipped(lower, lower.left, undoRight);
    bar.display = clipped(lower, undoRight, undoRight + setupMulDiv(span, displayKb, totalKb) + 1);
    // Measured from the row's start, not from the display part's edge. With span 208, total 1000,
    // undo 500 and display 250, display ends at 162 and drawing starts at 160, so they overlap by
    // two pixels.
    const int64_t drawingLeft = lower.left + setupMulDiv(span, undoKb + displayKb, totalKb);
    bar.drawing = clipped(lower, drawingLeft, drawingLeft + setupMulDiv(span, drawingKb, totalKb));
    return bar;
}

SetupToolRows setupFillToolRows(std::array<int32_t, 4> groups) {
    SetupToolRows rows;
    std::array<bool, 4> used{};
    for (size_t row = 0; row < 4; ++row) {
        int32_t& g = groups[row];
        // The range test must precede the use of g as an index. At most three groups are taken
        // before any row, so a free one exists: {2, 2, 7, 0} becomes {2, 0, 1, 3}.
        if (g < 0 || g > 3 || used[size_t(g)])
            g = int32_t(std::find(used.begin(), used.end(), false) - used.begin());
        // Collected before g is marked as used, so each row's list includes its own group.
        for (int32_t candidate = 0; candidate < 4; ++candidate)
            if (!used[size_t(candidate)]) rows.choices[row].push_back(candidate);
        used[size_t(g)] = true;
    }
    rows.groups = groups;
    return rows;
}
