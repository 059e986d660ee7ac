#pragma once
// The camera-shake dialog: angle, width and density on sliders and a dial whose line shows the
// shake's direction and length; pressing or dragging on the dial sets both. Its preview waits
// 250 ms (and for the end of a drag). The angle edit wraps round instead of clamping.

#include <QRect>

#include "ui/filter_dialogs/pads/waiting_preview_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<259>::dialogTable();

class FilterBlurDlg : public WaitingPreviewDialog<259> {
  public:
    static constexpr int kDialFrameId = 3219;

    FilterBlurDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent = nullptr);

    QRect dialFrameRect() const { return dialFrame_; }
    QRect dialRect() const { return dial_; }

  protected:
    void onFieldChanged(const FilterField& field) override;
    void updateEnabling() override { update(); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void shakeFromPointer(QPoint at);
    void endDrag();

    QRect dialFrame_, dial_;
};

// A typed angle taken round into 0..359: -1 is 359, 720 is 0.
int32_t wrapShakeAngle(int32_t typed);
