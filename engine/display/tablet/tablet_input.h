#pragma once
// Pen pressure of a graphics tablet for the painting tools, one per document view. Without a
// tablet, or once the pen has sent nothing for more than 100 ms, the pressure is full (65535),
// so mouse painting paints at full pressure.

#include <cstdint>

#include "engine/display/tablet/tablet_packet_source.h"

class TabletInput {
  public:
    // Millisecond tick count; the default reads JQGlobal::clock.
    using Clock = int32_t (*)();

    static constexpr uint16_t kFullPressure = 0xFFFF;
    static constexpr uint32_t kPauseForFullPressure = 100;  // ms of silence before full pressure

    explicit TabletInput(Clock clock = nullptr);
    ~TabletInput();
    TabletInput(const TabletInput&) = delete;
    TabletInput& operator=(const TabletInput&) = delete;

    // Closes any earlier context and binds the source (null: no driver). True when a context
    // was opened for the window.
    bool open(TabletPacketSource* source, void* window);
    // Drains the queue: true when at least one packet was read in this call. pressure gets the
    // newest pressure (shared by every view), cursor2 whether any packet came from cursor 2.
    bool readPressure(uint16_t* pressure, bool* cursor2);
    // Closes an open context and lets go of the source; reads then answer the shared pressure
    // without draining anything. Safe to call when nothing is open.
    void close();

    // Raw pressure scaled to 0..65535 over the axis; an empty or inverted axis gives full
    // pressure, values outside the axis are clamped to it.
    static uint16_t scalePressure(uint32_t raw, TabletPressureAxis axis);
    // The pressure shared by every view; full until a tablet packet sets it.
    static uint16_t lastPressure();
    static void setLastPressure(uint16_t pressure);

  private:
    Clock clock_;
    TabletPacketSource* source_ = nullptr;
    bool usable_ = false;
    bool cursor2Detection_ = false;
    bool pressureEnabled_ = false;
    TabletPressureAxis axis_;
    bool waiting_ = false;
    uint32_t waitStart_ = 0;  // tick count of the first empty poll after packets stopped
};
