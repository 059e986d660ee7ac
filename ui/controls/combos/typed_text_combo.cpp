#include "ui/controls/combos/typed_text_combo.h"

#include <QComboBox>

void makeTypedTextCombo(QComboBox& box) {
    box.setEditable(true);
    // Without a completer nothing is completed inline, and the box matches typed text to its
    // rows only with the same case.
    box.setCompleter(nullptr);
    box.setInsertPolicy(QComboBox::NoInsert);
}
