#pragma once
// The backlight dialog: the light's intensity on a slider, the ghosts' shape in a list, and a
// square area showing the light source with its halo and the flare's end point. A press picks
// what it drags: the source, the end point (over the source) or the halo's rim (over both);
// points stay within the area, the halo grows without bound. Its preview waits 250 ms and for
// the end of a drag.

#include <QImage>
#include <QRect>

#include "ui/filter_dialogs/pads/waiting_preview_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<263>::dialogTable();

class FilterLensFlareDlg : public WaitingPreviewDialog<263> {
  public:
    static constexpr int kAreaId = 3248;
    enum class DragMode { None, Source, End, Halo };

    FilterLensFlareDlg(CFilterDialog& command, std::span<int32_t> record,
                       QWidget* parent = nullptr);

    QRect areaRect() const { return area_; }
    DragMode dragMode() const { return mode_; }
    // A percent position's pixel in the dialog, saturated far outside the area.
    QPoint pointOf(float xPercent, float yPercent) const;

  protected:
    void updateEnabling() override { update(area_); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void applyPointer(QPoint at);
    void endDrag(bool changed);
    float field(size_t index) const;
    void setField(size_t index, float value);

    QRect areaFrame_, area_;
    DragMode mode_ = DragMode::None;
};

// The backlight area for a side and a record (tag, flare set, intensity, shape, five floats).
QImage drawLensFlareArea(int side, std::span<const int32_t> record);
