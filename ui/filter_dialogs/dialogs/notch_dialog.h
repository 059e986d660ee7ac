#pragma once
// The notch dialog: cell size, variation and sway on slider and edit pairs, and whether the
// corners are rounded.

#include "ui/filter_dialogs/base/filter_spec_dialog.h"

template <>
const FilterDialogSpec& FilterSpecDialog<311>::dialogSpec();

class FilterNotchDlg : public FilterSpecDialog<311> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
