#pragma once
// The dialogs of metallic, ripples and colour quantise. Metallic and ripples end OK through the
// platform's own handling, so they reopen with the record kept at their first opening.
// Colour quantise has two lists from the image library, its own preview box (2958) and reset
// (3), and no comparison with the last preview: every choice previews while the box is on.

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<363>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<369>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<668>::dialogTable();

class FilterMetallicDlg : public FilterTableDialog<363> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
// Its record keeps the strength before the size, though the dialog shows the size first.
class FilterRipplesDlg : public FilterTableDialog<369> {
  public:
    using FilterTableDialog::FilterTableDialog;
};

class FilterColorQuantizeDlg : public FilterTableDialog<668> {
  public:
    static constexpr int kMethodListId = 2956;
    static constexpr int kDitherListId = 2957;
    static constexpr int kQuantizePreviewId = 2958;
    static constexpr int kQuantizeResetId = 3;

    FilterColorQuantizeDlg(CFilterDialog& command, std::span<int32_t> record,
                           QWidget* parent = nullptr);

    bool quantizePreviewOn() const { return previewOn_; }
    void accept() override { onQuantizeOk(); }
    void reject() override { onQuantizeCancel(); }

  private:
    void onListChosen(size_t field, int index);
    void onQuantizePreview(bool on);
    void onQuantizeReset();
    void onQuantizeOk();
    void onQuantizeCancel();
    void selectFromRecord();

    bool previewOn_ = false;
};
