#pragma once
// The line-drawing dialog: line length and number of directions on sliders, and a dial of hue
// wedges turned by dragging for the base angle, which is never reduced (two turns go beyond
// 360). A click alone does not turn it. Its preview waits 250 ms and for the end of a drag.

#include <QImage>
#include <QRect>

#include "ui/filter_dialogs/pads/waiting_preview_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<256>::dialogTable();

class FilterByLineDlg : public WaitingPreviewDialog<256> {
  public:
    static constexpr int kDialFrameId = 3206;

    FilterByLineDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent = nullptr);

    QRect dialFrameRect() const { return dialFrame_; }
    QRect dialRect() const { return dial_; }

  protected:
    void updateEnabling() override { update(); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int32_t pointerTurn(QPoint at) const;

    QRect dialFrame_, dial_;
    int32_t offset_ = 0;  // base angle minus the pointer's at the press
};

// The pure hue of `degrees` (0 red, 120 green, 240 blue), channels rounded.
QRgb pureHue(int degrees);
// The line-drawing dial for a side, a base angle and a number of directions.
QImage drawLineDial(int side, int32_t baseAngle, int32_t divisions);
