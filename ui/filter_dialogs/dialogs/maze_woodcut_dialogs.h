#pragma once
// The dialogs of maze, line gradation, plaster and woodcut. The maze greys its colour ratio
// while only the drawing colour is used and always writes opaque black as its wall colour; the
// woodcut's ink follows its choice among black and the three drawing colours, taken again at
// each opening.

#include "ui/filter_dialogs/base/filter_spec_dialog.h"

template <>
const FilterDialogSpec& FilterSpecDialog<310>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<309>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<308>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<307>::dialogSpec();

class FilterMazeDlg : public FilterSpecDialog<310> {
  public:
    using FilterSpecDialog::FilterSpecDialog;

  protected:
    void onInitDialog() override;
    void updateEnabling() override;
};
class FilterLineGradationDlg : public FilterSpecDialog<309> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterBumpyDlg : public FilterSpecDialog<308> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterWoodcutDlg : public FilterSpecDialog<307> {
  public:
    static constexpr bool kTakesDrawingColours = true;
    using FilterSpecDialog::FilterSpecDialog;

  protected:
    void onInitDialog() override;
    void onFieldChanged(const FilterField& field) override;
};
