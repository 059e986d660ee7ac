#pragma once
// The command panel's tool-option list: text items, where an empty text is a separator line that
// the user's choice never rests on.

#include "ui/controls/combos/separator_combo_box.h"

class CcToolComboBox : public SeparatorComboBox {
  public:
    explicit CcToolComboBox(QWidget* parent = nullptr, uint32_t controlId = 0);

    bool isSeparatorItem(int index) const override;
    void drawItem(QPainter& painter, const ComboItemDraw& item) override;
};
