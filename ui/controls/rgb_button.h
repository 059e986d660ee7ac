#pragma once
// A button that shows a colour in a sunken well, or a white well crossed by both diagonals while
// it has no colour. The well's edge lies 4 pixels inside the client rectangle (one pixel further
// right and down while pressed).

#include <QAbstractButton>
#include <cstdint>

class CRGBButton : public QAbstractButton {
  public:
    explicit CRGBButton(QWidget* parent = nullptr);

    // 16-bit channels; the well shows their high bytes.
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    uint8_t hasColor = 0;

    // Stores the colour, marks the button as having one, and repaints.
    void setColor(uint16_t r, uint16_t g, uint16_t b);
    void setHasColor(uint8_t flag);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
