#pragma once
// The notch dialog: cell size, variation and sway on slider and edit pairs, and whether the
// corners are rounded.

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<311>::dialogTable();

class FilterNotchDlg : public FilterTableDialog<311> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
