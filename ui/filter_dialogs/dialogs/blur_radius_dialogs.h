#pragma once
// The dialogs of one blur radius with one decimal: Gaussian blur, edges only, except edges and
// unsharp mask. All but except-edges also take the older 8-byte block (tag, whole-pixel radius).

#include "ui/filter_dialogs/base/filter_spec_dialog.h"

template <>
const FilterDialogSpec& FilterSpecDialog<270>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<271>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<272>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<275>::dialogSpec();

class FilterShadingGaussDlg : public FilterSpecDialog<270> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterShadingEdgeDlg : public FilterSpecDialog<271> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterShadingNoEdgeDlg : public FilterSpecDialog<272> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterUnSharpMaskDlg : public FilterSpecDialog<275> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
