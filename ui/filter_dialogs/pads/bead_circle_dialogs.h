#pragma once
// The beads and circles dialogs: sizes on sliders, the beads' two check boxes; they preview at
// once like the plain dialogs.

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<237>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<238>::dialogTable();

class FilterBeadDlg : public FilterTableDialog<237> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterCircleDlg : public FilterTableDialog<238> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
