#pragma once
// The dialogs of one blur radius with one decimal: Gaussian blur, edges only, except edges and
// unsharp mask. All but except-edges also take the older 8-byte block (tag, whole-pixel radius).

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<270>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<271>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<272>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<275>::dialogTable();

class FilterShadingGaussDlg : public FilterTableDialog<270> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterShadingEdgeDlg : public FilterTableDialog<271> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterShadingNoEdgeDlg : public FilterTableDialog<272> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterUnSharpMaskDlg : public FilterTableDialog<275> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
