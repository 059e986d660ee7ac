#pragma once
// The dialogs of one value set by a slider and its edit: minimum and maximum of brightness, oil
// paint, outline emphasis, posterisation, scratch, sharp edges, soft focus and diffusion.

#include "ui/filter_dialogs/base/filter_spec_dialog.h"

template <>
const FilterDialogSpec& FilterSpecDialog<243>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<249>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<278>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<247>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<250>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<276>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<258>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<242>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<248>::dialogSpec();

class FilterMinOfLightDlg : public FilterSpecDialog<243> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
// The variant field (0..2, no control) goes to the engine and survives every edit.
class FilterOilpictureDlg : public FilterSpecDialog<249> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterOutlineEmphasisDlg : public FilterSpecDialog<278> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterPostalizationDlg : public FilterSpecDialog<247> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
// The third field has no control and nothing reads it; reset writes 3.
class FilterScratchDlg : public FilterSpecDialog<250> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterSharpEdgeDlg : public FilterSpecDialog<276> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterSoftDlg : public FilterSpecDialog<258> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterMaxOfLightDlg : public FilterSpecDialog<242> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
// The slider runs to 400 while the edit takes three characters.
class FilterDiffusionDlg : public FilterSpecDialog<248> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
