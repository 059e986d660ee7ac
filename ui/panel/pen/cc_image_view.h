#pragma once
// The image hose preview: one frame fitted into the view, centred on white. A press and release
// drops a copy of the frame at the release point: on a document view it is pasted there, on
// the empty workspace it becomes a new document, elsewhere it is discarded.

#include <QWidget>

namespace JQ {
class FBitmap;
}

class CcImageView : public QWidget {
  public:
    CcImageView(QWidget* parent, int controlId);
    // The frame shown (not owned); null shows white.
    void setFrame(JQ::FBitmap* frame);
    JQ::FBitmap* frame() const { return frame_; }
    // The client as painted.
    QImage renderClient() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    JQ::FBitmap* frame_ = nullptr;
    bool dragging_ = false;
};
