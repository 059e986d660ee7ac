#pragma once
// Shows one custom-tool chip, pressed or not, and tells the parent about clicks (bare
// notification, code 0). Without a chip the control is white.

#include <QWidget>
#include <cstdint>

namespace JQ {
class WDC;
}

// What the view needs of a custom-tool chip: drawing itself through the device-context wrapper,
// at (0, 0) or, with atOwnPosition, at the chip's own position.
class IconViewChip {
  public:
    virtual ~IconViewChip() = default;
    virtual void draw(JQ::WDC& dc, bool pressed, bool atOwnPosition) = 0;
};

class CcIconView : public QWidget {
  public:
    explicit CcIconView(QWidget* parent = nullptr, uint32_t controlId = 0);

    uint32_t controlId() const { return controlId_; }
    // The chip (not owned; none clears the view).
    void setChip(IconViewChip* chip);
    IconViewChip* chip() const { return chip_; }
    void setPressed(bool pressed);
    bool pressed() const { return pressed_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    uint32_t controlId_ = 0;
    IconViewChip* chip_ = nullptr;
    bool pressed_ = false;
};
