#pragma once
// A push button whose face shows a colour swatch inside two 3D frames; pressed, the frames turn
// round and the swatch moves one pixel right and down.

#include <QPushButton>

#include "tools/params/color_value.h"

class CcColorSelectBtn : public QPushButton {
  public:
    explicit CcColorSelectBtn(QWidget* parent = nullptr) : QPushButton(parent) {}

    // Stores the colour and repaints the button; answers true.
    bool setColor(JQ::ColorSpec color);
    const JQ::ColorSpec& color() const { return color_; }

    // The swatch's rectangle (its sunken frame included) on a button of that size.
    static QRect swatchRect(const QRect& client, bool pressed);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    JQ::ColorSpec color_;  // black after construction
};

// A 3D frame as the host draws it: the top-left colour along the top and left edges without
// their last pixel, the bottom-right colour along the whole right and bottom edges.
void draw3dFrame(QPainter& painter, const QRect& rect, const QColor& topLeft,
                 const QColor& bottomRight);
