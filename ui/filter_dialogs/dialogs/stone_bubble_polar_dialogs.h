#pragma once
// The dialogs of stone pavement, pastel, blot, bubbles and polar coordinates. Their OK leaves
// the OK flag clear, so each reopens with the record kept at its first opening while repeating
// the filter uses the confirmed one. The polar dialog's reset previews the defaults like the
// others, so the picture, the record and the recorder agree on the mode.

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<350>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<351>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<352>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<353>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<354>::dialogTable();

class FilterStonePavementDlg : public FilterTableDialog<350> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterPaleColorDlg : public FilterTableDialog<351> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterBlotDlg : public FilterTableDialog<352> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
// The reserved field (no control) is carried along with any value.
class FilterBubbleDlg : public FilterTableDialog<353> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterKyokuZahyoDlg : public FilterTableDialog<354> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
