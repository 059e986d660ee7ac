#pragma once
// Tablet packets from Qt's tablet events: the view hands each QTabletEvent to feed, and its
// TabletInput drains them on the next pointer event. Pressure comes on an axis 0..65535; the
// pen's eraser end is cursor 2.

#include <cstddef>
#include <deque>

#include "engine/display/tablet/tablet_packet_source.h"

class QTabletEvent;

namespace JQ {

class QtTabletSource : public TabletPacketSource {
  public:
    static constexpr TabletPressureAxis kAxis{0, 65535};
    static constexpr uint32_t kPenCursor = 1;
    static constexpr uint32_t kEraserCursor = 2;
    // Packets beyond this are dropped oldest first: only the newest pressure matters.
    static constexpr size_t kQueueLimit = 256;

    void feed(const QTabletEvent& event);

    bool usable() override { return true; }
    TabletPressureAxis pressureAxis() override { return kAxis; }
    void openContext(void* window) override;
    void closeContext() override;
    bool nextPacket(TabletPacket& packet) override;

  private:
    bool open_ = false;
    std::deque<TabletPacket> queue_;
};

}  // namespace JQ
