#pragma once
// The rulers of a child frame: bars along the top (CGaugeH) and the left (CGaugeV), each hosting
// a ruler control and a thin black marker that follows the mouse.

#include <cstdint>

#include <QWidget>

#include "ui/controls/meter.h"

// The bars' fixed thickness.
inline constexpr int kGaugeThickness = 20;

class CGauge : public QWidget {
  public:
    // Passes the values to the ruler control (unit 0 pixels, 1 millimetres).
    void setScale(int32_t unit, float origin, float zoom, int32_t resolution);
    // Moves the marker to the mouse cursor and updates the ruler at once.
    void trackCursor();
    Cmeter& meter() const { return *meter_; }
    QWidget& marker() const { return *marker_; }
    uint32_t id() const { return id_; }

  protected:
    CGauge(Qt::Orientation orientation, uint32_t id, Cmeter* meter, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;

  private:
    Qt::Orientation orientation_;
    uint32_t id_;
    Cmeter* meter_;
    QWidget* marker_;
    QWidget* corner_ = nullptr;  // the vertical bar's extra box
};

class CGaugeH : public CGauge {
  public:
    explicit CGaugeH(QWidget* parent);
};

class CGaugeV : public CGauge {
  public:
    explicit CGaugeV(QWidget* parent);
};
