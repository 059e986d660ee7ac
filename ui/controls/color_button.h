#pragma once
// A push button whose face is a colour swatch: a sunken inner rectangle in the colour, inset by the
// margins, on the face colour.

#include <QImage>
#include <QPushButton>
#include <cstdint>
#include <optional>

class FColorButton : public QPushButton {
  public:
    explicit FColorButton(QWidget* parent = nullptr);

    // Takes the button over as control id under parent (the parent it already has when null) and
    // builds the swatch at the button's size; false without any parent.
    virtual bool attach(uint32_t controlId, QWidget* parent);
    // Stores the colour (0x00BBGGRR) and repaints the swatch once there is one.
    void setColor(uint32_t colorref);

    uint32_t color() const { return color_; }
    uint32_t controlId() const { return controlId_; }
    // The swatch bitmap; none before attach.
    const std::optional<QImage>& swatch() const { return swatch_; }

    int horizontalMargin = 6;
    int verticalMargin = 6;

  private:
    void paintSwatch();

    uint32_t color_ = 0xFFFFFF;
    uint32_t controlId_ = 0;
    std::optional<QImage> swatch_;
};
