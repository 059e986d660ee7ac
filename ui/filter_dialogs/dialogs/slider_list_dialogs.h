#pragma once
// The dialogs of sliders with a drop-down list: two-tone (its threshold controls enabled only
// for the simple type), add noise, twist and thorn.

#include "ui/filter_dialogs/base/filter_spec_dialog.h"

template <>
const FilterDialogSpec& FilterSpecDialog<246>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<240>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<235>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<252>::dialogSpec();

// The threshold keeps its value, and its place in the record and the comparison, while its
// controls are disabled.
class FilterNichiDlg : public FilterSpecDialog<246> {
  public:
    using FilterSpecDialog::FilterSpecDialog;

  protected:
    void updateEnabling() override;
};
class FilterNoiseDlg : public FilterSpecDialog<240> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterTwistDlg : public FilterSpecDialog<235> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterThornDlg : public FilterSpecDialog<252> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
