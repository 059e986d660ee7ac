#pragma once
// What the pressure state needs of a pen tablet driver: whether one answers, its pressure axis,
// and its packet queue. The platform layer feeds one from the window system's tablet events;
// tests use a fake.

#include <cstdint>

struct TabletPacket {
    uint32_t cursor = 0;          // 2 is the pen's eraser end
    uint32_t normalPressure = 0;  // raw value on the device's pressure axis
};

struct TabletPressureAxis {
    int32_t minimum = 0;
    int32_t maximum = 0;
};

class TabletPacketSource {
  public:
    virtual ~TabletPacketSource() = default;
    // Whether a driver is present and answers; an unusable source is never read.
    virtual bool usable() = 0;
    virtual TabletPressureAxis pressureAxis() = 0;
    // Opens the packet queue for a window (null for none); the source stays open until close.
    virtual void openContext(void* window) = 0;
    virtual void closeContext() = 0;
    // Takes the oldest queued packet; false when the queue is empty.
    virtual bool nextPacket(TabletPacket& packet) = 0;
};
