#pragma once
// The dialogs that choose from lists, radio buttons and check boxes: outline extraction (a list
// of six types), scratch-noise removal (direction and whether to correct) and solarisation
// (which side); the last two have no reset button.

#include "ui/filter_dialogs/base/filter_spec_dialog.h"

template <>
const FilterDialogSpec& FilterSpecDialog<277>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<239>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<265>::dialogSpec();

class FilterOutlineSamplingDlg : public FilterSpecDialog<277> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterScratchnoiseDlg : public FilterSpecDialog<239> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterSolarizationDlg : public FilterSpecDialog<265> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
