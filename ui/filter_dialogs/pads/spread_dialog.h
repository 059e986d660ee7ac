#pragma once
// The picture tiling dialog: the reduction rate on a slider, a square that draws the tile grid
// (not the picture) and a dial for the tiling's direction, dragged with the mouse. The grid
// follows the drag; the preview runs once, at the release.

#include <QImage>
#include <QRect>

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<312>::dialogTable();

class FilterSpreadDlg : public FilterTableDialog<312> {
  public:
    static constexpr int kGridFrameId = 3562;
    static constexpr int kDialFrameId = 3563;

    FilterSpreadDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent = nullptr);

    // The grid's drawing area and the dial's square, in dialog pixels.
    QRect gridRect() const { return grid_; }
    QRect dialRect() const { return dial_; }
    QRect dialFrameRect() const { return dialFrame_; }

  protected:
    void updateEnabling() override { update(); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void angleFromPointer(QPoint at);

    QRect gridFrame_, grid_, dialFrame_, dial_;
    bool dragging_ = false;
};

// The tile grid of a square of side `side` at `rate` percent, turned by `angle` degrees
// clockwise: black lines on white.
QImage drawTileGrid(int side, int32_t rate, int32_t angle);
