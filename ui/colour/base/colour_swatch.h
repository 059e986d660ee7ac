#pragma once
// A framed area filled with one 24-bit colour (0x00BBGGRR) as the display shows it, or left
// empty while its colour does not apply.

#include <QFrame>
#include <cstdint>

class ColourSwatch : public QFrame {
  public:
    explicit ColourSwatch(QWidget* parent);

    void setColorRef(uint32_t rgb);
    void setPainted(bool painted);
    uint32_t colorRef() const { return rgb_; }
    bool painted() const { return painted_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    uint32_t rgb_ = 0;
    bool painted_ = true;
};

// 0x00BBGGRR through the current display correction, as a Qt colour.
QColor displayColour(uint32_t rgb);
