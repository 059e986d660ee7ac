#pragma once
// The dialogs of mesh, cellophane, pen drawing and neon light. All four end OK through the
// platform's own handling, so they reopen with the record kept at their first opening. Mesh's
// size slider runs on the size scale; neon light's record carries the runner's first two
// colours, taken again at each opening and never previewed on their own.

#include "ui/filter_dialogs/base/filter_spec_dialog.h"

template <>
const FilterDialogSpec& FilterSpecDialog<359>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<360>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<361>::dialogSpec();
template <>
const FilterDialogSpec& FilterSpecDialog<362>::dialogSpec();

class FilterMeshDlg : public FilterSpecDialog<359> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterCellophaneDlg : public FilterSpecDialog<360> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterGPenDlg : public FilterSpecDialog<361> {
  public:
    using FilterSpecDialog::FilterSpecDialog;
};
class FilterNeonLightDlg : public FilterSpecDialog<362> {
  public:
    static constexpr bool kTakesDrawingColours = true;
    using FilterSpecDialog::FilterSpecDialog;
};
