#pragma once
// The motion-blur and wind dialogs: a strength on a slider and a direction pad, the only control
// of the direction (motion blur: whole degrees, wind: one of four). Their previews wait 250 ms
// and for the end of a drag.

#include "ui/filter_dialogs/pads/direction_pad_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<261>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<255>::dialogTable();

// Direction in whole degrees, 0 with the needle left, 90 up.
class FilterMotionBlurDlg : public DirectionPadDialog<261> {
  public:
    static constexpr int kPadId = 3236;
    FilterMotionBlurDlg(CFilterDialog& command, std::span<int32_t> record,
                        QWidget* parent = nullptr)
        : DirectionPadDialog(command, record, kPadId, parent) {}

  protected:
    void pointToDirection(QPoint at) override;
    QImage drawPad(int side) const override;
};

// Direction 0 left, 1 up, 2 right, 3 down.
class FilterWindDlg : public DirectionPadDialog<255> {
  public:
    static constexpr int kPadId = 3200;
    FilterWindDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent = nullptr)
        : DirectionPadDialog(command, record, kPadId, parent) {}

  protected:
    void pointToDirection(QPoint at) override;
    QImage drawPad(int side) const override;
};

// The pointer's whole degrees about the centre (0 left, 90 above), 360 taken as 0.
int32_t motionBlurDirectionAt(QPoint centre, QPoint pointer);
// The pointer's quarter turn about the centre, halves up, 4 taken as 0.
int32_t windDirectionAt(QPoint centre, QPoint pointer);
