#pragma once
// The dialogs of a slider with a drop-down list: two-tone (its threshold controls enabled only
// for the simple type) and add noise.

#include "ui/filter_dialogs/base/filter_spec_dialog.h"

template <>
const FilterDialogSpec& FilterSpecDialog<246>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<240>::dialogSpec();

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
