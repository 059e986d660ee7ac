#pragma once
// Clipboard data that promises "image/bmp" and renders it only when a reader asks for it,
// as the painting engine's Copy wants: the renderer calls the environment's copyImage2.

#include <functional>

#include <QMimeData>

namespace JQ {

class DelayedDibMimeData : public QMimeData {
  public:
    static constexpr const char* kBmpMime = "image/bmp";

    // Promises the image; renderer fills it through setRenderedDib (or leaves it empty).
    void promiseDib(std::function<void(DelayedDibMimeData&)> renderer);
    // The rendered image; also answers a promise made earlier.
    void setRenderedDib(const QByteArray& bmpFile);

    QStringList formats() const override;
    // Promised and not yet rendered.
    bool promisePending() const { return static_cast<bool>(renderer_); }

  protected:
    QVariant retrieveData(const QString& mime, QMetaType type) const override;

  private:
    std::function<void(DelayedDibMimeData&)> renderer_;
    mutable bool rendering_ = false;  // a renderer that reads its own data gets nothing
};

}  // namespace JQ
