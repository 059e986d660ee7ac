#pragma once
// The option box's picture push buttons: a sub-tool button that the box latches down while its
// sub-tool is current, and a captioned command button that springs back. Each draws the bitmap
// of its id, left half up, right half down.

#include <QAbstractButton>
#include <cstdint>

namespace options {

class OptionPictureButton : public QAbstractButton {
  public:
    OptionPictureButton(int32_t bitmapId, QWidget* parent);

    int32_t bitmapId() const { return bitmapId_; }
    // Latched: drawn down until the box releases it.
    bool isLatched() const { return latched_; }
    void setLatched(bool latched);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int32_t bitmapId_;
    bool latched_ = false;
};

}  // namespace options
