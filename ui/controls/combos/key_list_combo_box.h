#pragma once
// The recorder key dialog's drop-down list of plain strings ("なし", "F2" to "F12"), drawn by the
// toolkit: the class adds nothing to the combo box.

#include <QComboBox>

class CKeyListComboBox : public QComboBox {
  public:
    using QComboBox::QComboBox;
};
