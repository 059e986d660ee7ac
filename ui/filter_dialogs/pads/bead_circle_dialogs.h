#pragma once
// The beads and circles dialogs: sizes on sliders, the beads' two check boxes; they preview at
// once like the plain dialogs.

#include "ui/filter_dialogs/base/filter_spec_dialog.h"

template <>
const FilterDialogSpec& FilterSpecDialog<237>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<238>::dialogSpec();

class FilterBeadDlg : public FilterSpecDialog<237> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterCircleDlg : public FilterSpecDialog<238> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
