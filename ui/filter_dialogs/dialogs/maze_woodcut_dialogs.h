#pragma once
// The dialogs of maze, line gradation, plaster and woodcut. The maze greys its colour ratio
// while only the drawing colour is used and always writes opaque black as its wall colour; the
// woodcut's ink follows its choice among black and the three drawing colours, taken again at
// each opening.

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<310>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<309>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<308>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<307>::dialogTable();

class FilterMazeDlg : public FilterTableDialog<310> {
  public:
    using FilterTableDialog::FilterTableDialog;

  protected:
    void onInitDialog() override;
    void updateEnabling() override;
};
class FilterLineGradationDlg : public FilterTableDialog<309> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterBumpyDlg : public FilterTableDialog<308> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterWoodcutDlg : public FilterTableDialog<307> {
  public:
    static constexpr bool kTakesDrawingColours = true;
    using FilterTableDialog::FilterTableDialog;

  protected:
    void onInitDialog() override;
    void onFieldChanged(const FilterField& field) override;
};
