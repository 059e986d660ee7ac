/*
 * Lists a promised image among the formats before it exists, and runs the stored renderer at the
 * first read of it. The result is kept as ordinary mime data, which later reads get.
 */
#include "platform/host/delayed_dib_mime_data.h"

namespace JQ {

void DelayedDibMimeData::promiseDib(std::function<void(DelayedDibMimeData&)> renderer) {
    renderer_ = std::move(renderer);
}

void DelayedDibMimeData::setRenderedDib(const QByteArray& bmpFile) {
    renderer_ = nullptr;
    setData(kBmpMime, bmpFile);
}

QStringList DelayedDibMimeData::formats() const {
    QStringList list = QMimeData::formats();
    if (renderer_ && !list.contains(kBmpMime)) list.append(kBmpMime);
    return list;
}

QVariant DelayedDibMimeData::retrieveData(const QString& mime, QMetaType type) const {
    if (mime == kBmpMime && renderer_ && !rendering_) {
        rendering_ = true;
        // Rendering changes only the cached bytes, which a const reader may fill.
        auto* self = const_cast<DelayedDibMimeData*>(this);
        // Moved out before the call: setRenderedDib clears renderer_, which would otherwise
        // destroy the function while it runs.
        auto renderer = std::move(self->renderer_);
        self->renderer_ = nullptr;
        renderer(*self);
        rendering_ = false;
    }
    return QMimeData::retrieveData(mime, type);
}

}  // namespace JQ
