#pragma once
// The scroll dialog: horizontal and vertical shifts in plain edits (no sliders) and what fills
// the uncovered part. Its record carries the three drawing colours, taken again at each
// opening; they never preview on their own. Its OK leaves the OK flag clear and its closing
// keeps nothing, so it reopens with the record kept at its first opening.

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<245>::dialogTable();

class FilterScrollDlg : public FilterTableDialog<245> {
  public:
    static constexpr bool kTakesDrawingColours = true;
    using FilterTableDialog::FilterTableDialog;
};
