#pragma once
// The mosaic and tile dialogs, plain platform dialogs: they keep no position and no block at
// close and start from the static records.
//
// The mosaic remembers one record per shape family (square; the three triangles together;
// hexagon; polygon; gradation): choosing a shape files the current record under its shape and
// shows the new shape's, relabelled and re-ranged. The tile takes the three drawing colours at
// each opening; they never preview on their own.

#include <array>
#include <cstdint>
#include <span>

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<233>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<234>::dialogTable();

class FilterMozaicDlg : public FilterTableDialog<233> {
  public:
    static constexpr int kFirstShapeButton = 3989;
    using ShapeRecord = std::array<int32_t, 6>;

    FilterMozaicDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent = nullptr);

    // Files the current record under its shape and shows the new shape's record.
    void selectShape(int shape);
    // The five per-shape records (square, triangles, hexagon, polygon, gradation).
    static std::span<ShapeRecord, 5> shapeRecords();
    // As at program start: the next dialog constructed sets the per-shape records again.
    static void forgetShapeRecords();

  protected:
    void onInitDialog() override;

  private:
    void onMosaicReset();
    void checkShapeButton();
};

class FilterTileDlg : public FilterTableDialog<234> {
  public:
    using FilterTableDialog::FilterTableDialog;
};
