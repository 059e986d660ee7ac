#pragma once
// The dialogs of sliders with a drop-down list: two-tone (its threshold controls enabled only
// for the simple type), add noise, twist and thorn.

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<246>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<240>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<235>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<252>::dialogTable();

// The threshold keeps its value, and its place in the record and the comparison, while its
// controls are disabled.
class FilterNichiDlg : public FilterTableDialog<246> {
  public:
    using FilterTableDialog::FilterTableDialog;

  protected:
    void updateEnabling() override;
};
class FilterNoiseDlg : public FilterTableDialog<240> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterTwistDlg : public FilterTableDialog<235> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterThornDlg : public FilterTableDialog<252> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
