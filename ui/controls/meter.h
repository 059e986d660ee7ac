#pragma once
// The ruler controls inside the document window's ruler bars: CmeterH counts along its width,
// CmeterV along its height, in pixels or millimetres from a document origin at a zoom.

#include <cstdint>

#include <QWidget>

#include "ui/controls/ruler_ticks.h"

class Cmeter : public QWidget {
  public:
    // unit 0 pixels, 1 millimetres. Nothing happens when all four equal the stored values; a zoom
    // that is not finite or not above 0 is refused.
    void setScale(int32_t unit, float origin, float zoom, int32_t resolution);
    const RulerScale& scale() const { return scale_; }
    // The ticks of the current scale over this control's length.
    std::vector<RulerTick> ticks() const;

  protected:
    Cmeter(Qt::Orientation orientation, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;

  private:
    int length() const;
    int thickness() const;

    Qt::Orientation orientation_;
    RulerScale scale_;
};

class CmeterH : public Cmeter {
  public:
    explicit CmeterH(QWidget* parent = nullptr) : Cmeter(Qt::Horizontal, parent) {}
};

class CmeterV : public Cmeter {
  public:
    explicit CmeterV(QWidget* parent = nullptr) : Cmeter(Qt::Vertical, parent) {}
};

// The label font for a ruler thickness: the substituted "ＭＳ Ｐゴシック" at 3/4 of it.
QFont meterLabelFont(int thickness);
