#pragma once
// An owner-drawn box with separator items that the user's selection never rests on: a choice that
// lands on a separator moves on in the direction of travel to the next real item, or falls back to
// the previous selection when there is none that way. The parent learns of the corrected choice.

#include <functional>

#include "ui/controls/combos/owner_draw_combo_box.h"

// The corrected selection for a choice s (-1 for none) after lastSelection, among count items.
int walkPastSeparators(int s, int lastSelection, int count,
                       const std::function<bool(int)>& isSeparator);

class SeparatorComboBox : public OwnerDrawComboBox {
  public:
    SeparatorComboBox(QWidget* parent, uint32_t controlId, int itemHeight);

    // The last selection the user made that was not a separator; -1 after construction.
    int lastSelection() const { return lastSelection_; }
    virtual bool isSeparatorItem(int index) const = 0;

  protected:
    void onSelChange() override;

  private:
    int lastSelection_ = -1;
};
