#pragma once
// The gradation picker's strip: the ramp from colour A at the left to colour B at the right in a
// colour space, to pick a colour from by clicking or dragging. A drag that leaves the strip
// stops picking until the pointer comes back; the release ends it wherever it happens.

#include <QImage>
#include <QWidget>
#include <functional>

#include "engine/bitmap/values/fcolor16.h"
#include "tools/params/color_value.h"

class CcGrPickerView : public QWidget {
  public:
    explicit CcGrPickerView(QWidget* parent) : QWidget(parent) {}

    // Renders the strip at the view's size and picks its left end.
    void setGradient(const JQ::ColorSpec& a, const JQ::ColorSpec& b, int32_t colorSpace);
    // The strip's 16-bit colour at a client point (alpha 0xFFFF); black outside the strip.
    JQ::FColor16 colorAt(int x, int y) const;
    const JQ::FColor16& picked() const { return picked_; }
    bool picking() const { return picking_; }

    // A pick happened (the strip's notification code 1).
    std::function<void()> onPick;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void pickAt(QPoint p);

    std::vector<JQ::FColor16> columns_;  // one colour per client column
    QImage strip_;
    JQ::FColor16 picked_{0, 0, 0, 0xFFFF};
    bool picking_ = false;
};
