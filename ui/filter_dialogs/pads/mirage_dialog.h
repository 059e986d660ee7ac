#pragma once
// The mirage dialog: angle, width, density and count on sliders, the condition in a list, and a
// pad whose knob sets the angle and the width together (the copies drawn between the centre and
// the knob). The angle edit wraps round instead of clamping. Its preview waits 250 ms and for
// the end of a drag.

#include "ui/filter_dialogs/pads/direction_pad_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<260>::dialogTable();

class FilterMirrageDlg : public DirectionPadDialog<260> {
  public:
    static constexpr int kPadId = 3232;

    FilterMirrageDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent = nullptr)
        : DirectionPadDialog(command, record, kPadId, parent) {}

  protected:
    void onFieldChanged(const FilterField& field) override;
    void pointToDirection(QPoint at) override;
    QImage drawPad(int side) const override;
};

// The mirage pad for an angle, a width and a count of copies.
QImage drawMiragePad(int side, int32_t angle, int32_t width, int32_t count);
