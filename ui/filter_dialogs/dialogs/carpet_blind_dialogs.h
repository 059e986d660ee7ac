#pragma once
// The dialogs of carpet, winding, blind and slash. All four end OK through the platform's own
// handling, so they reopen with the record kept at their first opening. Winding's size controls
// are enabled only for its first type; blind's size slider runs on the size scale.

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<355>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<356>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<357>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<358>::dialogTable();

class FilterCarpetDlg : public FilterTableDialog<355> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
// The second type lays out sixteen large swirls and has no grid size. A new type shows the
// record again, so an edit typed beyond its range shows the number the record holds.
class FilterWindingDlg : public FilterTableDialog<356> {
  public:
    using FilterTableDialog::FilterTableDialog;

  protected:
    void updateEnabling() override;
    void afterChoice(const FilterField& field) override;
};
class FilterBlindDlg : public FilterTableDialog<357> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterSlashDlg : public FilterTableDialog<358> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
