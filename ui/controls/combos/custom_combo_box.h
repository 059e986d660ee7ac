#pragma once
// The layer book's folder list: each item's text is a three-digit nesting level, a type character
// and the label; the list indents 16 pixels a level and shows the type's icon before the label.

#include <QChar>
#include <QString>
#include <QStringView>

#include "ui/controls/combos/owner_draw_combo_box.h"

struct CustomComboEntry {
    int level = 0;
    QChar type = u'?';  // '0' folder, '1' RGB page, '3' CMY page, '4' text page, else a drawing
    QString label;
};

// Splits an item text. Layer names come from files, so a text too short for the level and type
// gives level 0, an "other" type and what follows the four characters (nothing); a level character
// that is not a digit counts as 0.
CustomComboEntry parseCustomComboText(QStringView text);
// The icon's resource id for a type character.
int customComboIconId(QChar type);

class CCustomComboBox : public OwnerDrawComboBox {
  public:
    explicit CCustomComboBox(QWidget* parent = nullptr, uint32_t controlId = 0);

    void drawItem(QPainter& painter, const ComboItemDraw& item) override;
};
