#pragma once
// The dialogs of patchwork (its threshold controls enabled only for the brightness and
// black-and-white modes) and wrinkles.

#include "ui/filter_dialogs/base/filter_spec_dialog.h"

template <>
const FilterDialogSpec& FilterSpecDialog<236>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<251>::dialogSpec();

// The threshold keeps its value, and its place in the record and the comparison, while its
// controls are disabled.
class FilterPatchworkDlg : public FilterSpecDialog<236> {
  public:
    using FilterSpecDialog::FilterSpecDialog;

  protected:
    void updateEnabling() override;
};
class FilterWrinklesDlg : public FilterSpecDialog<251> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
