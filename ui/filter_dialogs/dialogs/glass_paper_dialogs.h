#pragma once
// The dialogs of torn paper, shake, glass and stained glass. Torn paper lays its pieces on the
// second drawing colour, taken again at each opening. Glass shows one to four values by its
// type: each type has its labels, ranges, text limits and the defaults a change of type writes;
// reset keeps the type.

#include <span>

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<306>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<305>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<304>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<302>::dialogTable();

class FilterPileupDlg : public FilterTableDialog<306> {
  public:
    static constexpr bool kTakesDrawingColours = true;
    using FilterTableDialog::FilterTableDialog;

  protected:
    void onInitDialog() override;
};
class FilterShakeDlg : public FilterTableDialog<305> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterGlassDlg : public FilterTableDialog<304> {
  public:
    FilterGlassDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent = nullptr);

  protected:
    void onInitDialog() override;
    void onFieldChanged(const FilterField& field) override;

  private:
    // The user chose type t (push-like radio buttons 3988 + t).
    void onType(int type);
    void onGlassReset();
    // Shows, labels and ranges the type's value controls and sets their edits from the record.
    void buildTypeLayout();
    void checkTypeButton();
};
class FilterStainedGlassDlg : public FilterTableDialog<302> {
  public:
    using FilterTableDialog::FilterTableDialog;
};

// Whether a glass record's shown values lie in its type's ranges (values a type does not show
// take anything); the loaded-block check beside the fields' own.
bool glassRecordInRange(std::span<const int32_t> fields);
