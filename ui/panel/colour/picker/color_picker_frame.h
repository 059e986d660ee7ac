#pragma once
// The picker's colour plane: two components of a model over its width and height with the third
// fixed; a press or drag picks the two and tells the parent (control 2433, code 0).

#include <QImage>
#include <QWidget>

#include "tools/params/color_value.h"
#include "ui/panel/colour/picker/picker_math.h"

class CcColorPickerFrame : public QWidget {
  public:
    static constexpr int kControlId = 2433;

    explicit CcColorPickerFrame(QWidget* parent);

    // The mode follows model and component (either out of range keeps it); all ten components
    // are taken (HSV truncated); repainted with a rebuilt plane.
    void setColor(JQ::ColorSpec colour, int32_t model, int32_t component);
    void refresh();
    // A pick at the point, the other models recomputed; the parent is told.
    void pick(QPoint point);

    int32_t mode() const { return mode_; }
    const PickerComponents& components() const { return values_; }
    const QImage& plane() const { return plane_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void rebuild();
    // The two models other than the mode's, from the mode's model.
    void recomputeOthers();

    int32_t mode_ = 1;
    PickerComponents values_;
    QImage plane_;
    bool capturing_ = false;
};
