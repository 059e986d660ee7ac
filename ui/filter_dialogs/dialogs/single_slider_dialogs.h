#pragma once
// The dialogs of one value set by a slider and its edit: minimum and maximum of brightness, oil
// paint, outline emphasis, posterisation, scratch, sharp edges, soft focus and diffusion.

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<243>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<249>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<278>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<247>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<250>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<276>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<258>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<242>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<248>::dialogTable();

class FilterMinOfLightDlg : public FilterTableDialog<243> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
// The variant field (0..2, no control) goes to the engine and survives every edit.
class FilterOilpictureDlg : public FilterTableDialog<249> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterOutlineEmphasisDlg : public FilterTableDialog<278> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterPostalizationDlg : public FilterTableDialog<247> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
// The third field has no control and nothing reads it; reset writes 3.
class FilterScratchDlg : public FilterTableDialog<250> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterSharpEdgeDlg : public FilterTableDialog<276> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterSoftDlg : public FilterTableDialog<258> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterMaxOfLightDlg : public FilterTableDialog<242> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
// The slider runs to 400 while the edit takes three characters.
class FilterDiffusionDlg : public FilterTableDialog<248> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
