#pragma once
// The dialogs that choose from lists, radio buttons and check boxes: outline extraction (a list
// of six types), scratch-noise removal (direction and whether to correct) and solarisation
// (which side); the last two have no reset button.

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<277>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<239>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<265>::dialogTable();

class FilterOutlineSamplingDlg : public FilterTableDialog<277> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterScratchnoiseDlg : public FilterTableDialog<239> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterSolarizationDlg : public FilterTableDialog<265> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
