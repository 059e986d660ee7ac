/*
 * Corrects a user's choice that landed on a separator before the parent is told.
 */
#include "ui/controls/combos/separator_combo_box.h"

int walkPastSeparators(int s, int lastSelection, int count,
                       const std::function<bool(int)>& isSeparator) {
    if (s < 0 || s >= count || !isSeparator(s)) return s;
    // With a separator at 2, coming from 1 gives step 1 and ends at 3; coming from 3 gives step -1
    // and ends at 1.
    const int step = s <= lastSelection ? -1 : 1;
    int reached = s;
    do {
        reached += step;
    } while (reached >= 0 && reached < count && isSeparator(reached));
    return reached < 0 || reached >= count ? lastSelection : reached;
}

SeparatorComboBox::SeparatorComboBox(QWidget* parent, uint32_t controlId, int itemHeight)
    : OwnerDrawComboBox(parent, controlId, itemHeight) {}

void SeparatorComboBox::onSelChange() {
    const int s = walkPastSeparators(currentIndex(), lastSelection_, count(),
                                     [this](int i) { return isSeparatorItem(i); });
    lastSelection_ = s;
    // Set before the notification so the parent reads the corrected index; it does not emit
    // activated, so this handler is not re-entered.
    setCurrentIndex(s);
    sendSelChange();
}
