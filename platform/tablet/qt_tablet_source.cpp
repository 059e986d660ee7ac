/*
 * Turns tablet events into pressure packets, which nextPacket hands out oldest first.
 */
#include "platform/tablet/qt_tablet_source.h"

#include <algorithm>
#include <cmath>

#include <QPointingDevice>
#include <QTabletEvent>

namespace JQ {

void QtTabletSource::feed(const QTabletEvent& event) {
    // Events outside an open context are dropped, and both opening and closing empty the queue, so
    // no old pressure is carried over.
    if (!open_) return;
    // Keeps the scaled value on the axis: 0.5 gives 32768.
    const double pressure = std::clamp(event.pressure(), 0.0, 1.0);
    const bool eraser = event.pointerType() == QPointingDevice::PointerType::Eraser;
    if (queue_.size() >= kQueueLimit) queue_.pop_front();
    queue_.push_back({eraser ? kEraserCursor : kPenCursor,
                      static_cast<uint32_t>(std::lround(pressure * kAxis.maximum))});
}

void QtTabletSource::openContext(void*) {
    open_ = true;
    queue_.clear();
}

void QtTabletSource::closeContext() {
    open_ = false;
    queue_.clear();
}

bool QtTabletSource::nextPacket(TabletPacket& packet) {
    if (queue_.empty()) return false;
    packet = queue_.front();
    queue_.pop_front();
    return true;
}

}  // namespace JQ
