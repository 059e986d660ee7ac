#pragma once
// The rulers of a child frame: a horizontal one along the top and a vertical one at the left.
// Each shows document units (pixels or millimetres) from the view's client corner at the view's
// zoom, and a marker line at the mouse cursor.

#include <cstdint>

#include <QWidget>

// The ruler's thickness in pixels.
inline constexpr int kGaugeThickness = 16;

// The step between labelled ticks, in document units, chosen from 1, 2, 5 times a power of ten
// so that labels stand at least minSpacing screen pixels apart. pixelsPerUnit: screen pixels of
// one unit (zoom for pixels, zoom x dpi / 25.4 for millimetres).
double gaugeLabelStep(double pixelsPerUnit, double minSpacing);

class CGauge : public QWidget {
  public:
    CGauge(Qt::Orientation orientation, uint32_t id, QWidget* parent);

    // unit flag (millimetres when set), document coordinate of the view client's corner, zoom,
    // document resolution in dpi.
    void setValues(bool millimetres, float origin, float zoom, int32_t dpi);
    // Moves the marker line to the mouse cursor (relative to this ruler).
    void trackCursor();
    int markerPosition() const { return marker_; }
    uint32_t id() const { return id_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Qt::Orientation orientation_;
    uint32_t id_;
    bool millimetres_ = false;
    float origin_ = 0.0f;
    float zoom_ = 1.0f;
    int32_t dpi_ = 72;
    int marker_ = -1;
};

class CGaugeH : public CGauge {
  public:
    explicit CGaugeH(QWidget* parent) : CGauge(Qt::Horizontal, 114, parent) {}
};

class CGaugeV : public CGauge {
  public:
    explicit CGaugeV(QWidget* parent) : CGauge(Qt::Vertical, 112, parent) {}
};
