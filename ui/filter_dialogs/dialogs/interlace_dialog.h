#pragma once
// The interlace dialog: which lines stay (even or odd) and how the others are replaced (the
// average of their neighbours or a copy), each a pair of radio buttons; it has no reset button.

#include "ui/filter_dialogs/base/filter_spec_dialog.h"

template <>
const FilterDialogSpec& FilterSpecDialog<244>::dialogSpec();

class FilterInterlaceDlg : public FilterSpecDialog<244> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
