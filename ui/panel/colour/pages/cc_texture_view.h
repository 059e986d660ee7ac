#pragma once
// The texture pages' preview: the texture on mid grey, reduced to fit with its aspect kept when
// larger than the view, else at its own size, centred either way. Holding the right button over
// a preview that shows a picture pops up the panel's texture as it paints (the pattern resampled
// at the record's scale) at its own size beside the cursor, while the panel's colour (or tone)
// is a texture; releasing the button closes it.

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/panel/colour/frames/popup_color_dlg.h"

namespace JQ {
class FBitmap;
}

class CcTextureView : public QWidget {
  public:
    // The pattern the panel's colour or tone repeats; null when it is not a texture.
    using PatternSource = std::function<const JQ::FBitmap*()>;

    CcTextureView(bool tone, QWidget* parent);
    ~CcTextureView() override;

    // Rebuilds the display picture; null leaves the view mid grey.
    void setBitmap(JQ::FBitmap* bitmap);
    bool isTone() const { return tone_; }
    bool hasPicture() const { return !display_.isNull(); }
    void setPatternSource(PatternSource source) { pattern_ = std::move(source); }
    bool hasPatternSource() const { return bool(pattern_); }

    // Opens the pop-up at the global point when there is something to show; never twice.
    void showPatternPopup(QPoint globalPos);
    void closePatternPopup();
    CPopupColorDlg* popup() const { return popup_; }

    // Where a texture of that size lands in a view of that size.
    static QRect fitRect(QSize texture, QSize view);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage display_;  // the view's size, or null
    bool tone_;
    PatternSource pattern_;
    QPointer<CPopupColorDlg> popup_;
    // The pop-up's own copy of the pattern, so a rebuild of the record while the button is
    // held cannot pull the picture away under it.
    std::unique_ptr<JQ::FBitmap> shown_;
};
