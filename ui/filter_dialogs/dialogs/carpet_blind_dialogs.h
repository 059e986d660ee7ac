#pragma once
// The dialogs of carpet, winding, blind and slash. All four end OK through the platform's own
// handling, so they reopen with the record kept at their first opening. Winding's size controls
// are enabled only for its first type; blind's size slider runs on the size scale.

#include "ui/filter_dialogs/base/filter_spec_dialog.h"

template <>
const FilterDialogSpec& FilterSpecDialog<355>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<356>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<357>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<358>::dialogSpec();

class FilterCarpetDlg : public FilterSpecDialog<355> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
// The second type lays out sixteen large swirls and has no grid size.
class FilterWindingDlg : public FilterSpecDialog<356> {
  public:
    using FilterSpecDialog::FilterSpecDialog;

  protected:
    void updateEnabling() override;
};
class FilterBlindDlg : public FilterSpecDialog<357> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterSlashDlg : public FilterSpecDialog<358> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
