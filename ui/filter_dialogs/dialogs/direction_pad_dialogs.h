#pragma once
// The emboss and shading dialogs: a direction pad (a disc with ticks and a needle, drawn over
// a hidden static's rectangle) and a preview that waits 250 ms on the control clock, so a run
// of edits previews once. The pad's direction has no other control.

#include "ui/filter_dialogs/pads/direction_pad_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<254>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<253>::dialogTable();

// Pointer to direction over a pad centred at (cx, cy): t = atan2(cy - py, cx - px) in degrees,
// 0..360 (0: the pointer left of the centre, 90: above).
// Emboss: eight directions clockwise from up, the nearest multiple of 45 degrees.
int32_t embossPointToDirection(int cx, int cy, int px, int py);
// Shading: the quadrant, 0 upper left, 1 upper right, 2 lower right, 3 lower left.
int32_t shadingPointToDirection(int cx, int cy, int px, int py);

class FilterEmbossDlg : public DirectionPadDialog<254> {
  public:
    static constexpr int kPadId = 3208;
    FilterEmbossDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent = nullptr)
        : DirectionPadDialog(command, record, kPadId, parent) {}

  protected:
    void pointToDirection(QPoint at) override;
    QImage drawPad(int side) const override;
};

class FilterLightAndShadowDlg : public DirectionPadDialog<253> {
  public:
    static constexpr int kPadId = 3196;
    FilterLightAndShadowDlg(CFilterDialog& command, std::span<int32_t> record,
                            QWidget* parent = nullptr)
        : DirectionPadDialog(command, record, kPadId, parent) {}

  protected:
    void pointToDirection(QPoint at) override;
    QImage drawPad(int side) const override;
};
