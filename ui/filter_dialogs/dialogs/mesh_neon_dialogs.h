#pragma once
// The dialogs of mesh, cellophane, pen drawing and neon light. All four end OK through the
// platform's own handling, so they reopen with the record kept at their first opening. Mesh's
// size slider runs on the size scale; neon light's record carries the runner's first two
// colours, taken again at each opening and never previewed on their own.

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<359>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<360>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<361>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<362>::dialogTable();

class FilterMeshDlg : public FilterTableDialog<359> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterCellophaneDlg : public FilterTableDialog<360> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterGPenDlg : public FilterTableDialog<361> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
class FilterNeonLightDlg : public FilterTableDialog<362> {
  public:
    static constexpr bool kTakesDrawingColours = true;
    using FilterTableDialog::FilterTableDialog;
};
