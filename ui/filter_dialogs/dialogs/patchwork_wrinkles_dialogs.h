#pragma once
// The dialogs of patchwork (its threshold controls enabled only for the brightness and
// black-and-white modes) and wrinkles.

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<236>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<251>::dialogTable();

// The threshold keeps its value, and its place in the record and the comparison, while its
// controls are disabled.
class FilterPatchworkDlg : public FilterTableDialog<236> {
  public:
    using FilterTableDialog::FilterTableDialog;

  protected:
    void updateEnabling() override;
};
class FilterWrinklesDlg : public FilterTableDialog<251> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
