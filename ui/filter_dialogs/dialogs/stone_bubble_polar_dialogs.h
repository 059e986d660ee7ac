#pragma once
// The dialogs of stone pavement, pastel, blot, bubbles and polar coordinates. Their OK leaves
// the OK flag clear, so each reopens with the record kept at its first opening while repeating
// the filter uses the confirmed one. The polar dialog's reset previews the defaults like the
// others, so the picture, the record and the recorder agree on the mode.

#include "ui/filter_dialogs/base/filter_spec_dialog.h"

template <>
const FilterDialogSpec& FilterSpecDialog<350>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<351>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<352>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<353>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<354>::dialogSpec();

class FilterStonePavementDlg : public FilterSpecDialog<350> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterPaleColorDlg : public FilterSpecDialog<351> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterBlotDlg : public FilterSpecDialog<352> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
// The reserved field (no control) is carried along with any value.
class FilterBubbleDlg : public FilterSpecDialog<353> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterKyokuZahyoDlg : public FilterSpecDialog<354> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
