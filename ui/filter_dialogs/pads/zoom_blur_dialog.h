#pragma once
// The zoom-blur dialog: strength, centre clear rate, precision, mode and angle, and a square
// area that draws the blur pattern; pointing in it sets the clear rate by the distance from the
// centre. The angle's range follows the mode (radial -45..45, circular 1..90). Its preview
// waits 250 ms and for the end of a drag.

#include "ui/filter_dialogs/pads/direction_pad_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<262>::dialogTable();

class FilterDashDlg : public DirectionPadDialog<262> {
  public:
    static constexpr int kAreaId = 3243;

    FilterDashDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent = nullptr);

  protected:
    void onFieldChanged(const FilterField& field) override;
    void updateEnabling() override;
    void pointToDirection(QPoint at) override;
    QImage drawPad(int side) const override;
    bool padIsDisc() const override { return false; }

  private:
    // Slider range, edit length and the shown angle for the record's mode.
    void setUpAngleControls();

    int32_t shownMode_ = 0;
};

// The clear rate of a pointer `distance` pixels from the centre of an area of side `side`.
int32_t zoomClearRateAt(double distance, int side);
// The blur pattern for the record (tag, strength, clear rate, precision, mode, angle).
QImage drawZoomPattern(int side, std::span<const int32_t> record);
