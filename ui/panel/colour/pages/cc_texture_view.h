#pragma once
// The texture pages' preview: the texture on mid grey, reduced to fit with its aspect kept when
// larger than the view, else at its own size, centred either way.

#include <QImage>
#include <QWidget>

namespace JQ {
class FBitmap;
}

class CcTextureView : public QWidget {
  public:
    CcTextureView(bool tone, QWidget* parent) : QWidget(parent), tone_(tone) {}

    // Rebuilds the display picture; null leaves the view mid grey.
    void setBitmap(JQ::FBitmap* bitmap);
    bool isTone() const { return tone_; }
    bool hasPicture() const { return !display_.isNull(); }

    // Where a texture of that size lands in a view of that size.
    static QRect fitRect(QSize texture, QSize view);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage display_;  // the view's size, or null
    bool tone_;
};
