#pragma once
// The custom matrix dialog: a 5 x 5 matrix of weights, a scale and an offset, all typed (no
// sliders). "全て0" and "全て1" fill the matrix; a refresh of the 27 edits previews once, from the
// first edit whose change finds a difference.

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<281>::dialogTable();

class FilterCustumDlg : public FilterTableDialog<281> {
  public:
    static constexpr int kFirstCellId = 3320;  // row r, column c: kFirstCellId + 5 r + c
    static constexpr int kScaleId = 3345;
    static constexpr int kOffsetId = 3346;
    static constexpr int kAllZeroId = 3347;
    static constexpr int kAllOneId = 3348;

    FilterCustumDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent = nullptr);

  private:
    void fillMatrix(int32_t weight);
};
