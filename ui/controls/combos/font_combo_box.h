#pragma once
// The font-name list of the 3D text wizard: every item a family name with the same outline-font
// icon, in the box's own font.

#include <QStringList>

#include "ui/controls/combos/owner_draw_combo_box.h"

// The scalable families of the screen, without the vertical variants (names beginning with '@').
QStringList scalableFontFamilies();

class CFontComboBox : public OwnerDrawComboBox {
  public:
    explicit CFontComboBox(QWidget* parent = nullptr, uint32_t controlId = 0);

    // Adds scalableFontFamilies() to the list.
    void addScalableFamilies();
    // Sets the field and item heights to the font's pixel height + 2; nothing when that height
    // is 0.
    void fitItemHeight();
    void drawItem(QPainter& painter, const ComboItemDraw& item) override;

  private:
    QImage icon_;
};
