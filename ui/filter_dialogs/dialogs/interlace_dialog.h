#pragma once
// The interlace dialog: which lines stay (even or odd) and how the others are replaced (the
// average of their neighbours or a copy), each a pair of radio buttons; it has no reset button.

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<244>::dialogTable();

class FilterInterlaceDlg : public FilterTableDialog<244> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
