/*
 * Turns the queued packets of a pen into one pressure value for the painting tools. A successful
 * open binds a source and reads its axis, readPressure drains the queue through scalePressure, and
 * close drops the binding. The pressure itself sits in a file-level variable and outlasts any
 * single object, while the axis and the silence timer belong to each instance.
 */
#include "engine/display/tablet/tablet_input.h"

#include <algorithm>

#include "engine/bitmap/runtime/jq_global.h"

namespace {

// Process-wide: the views share one pen.
uint16_t tabletSharedPressure = TabletInput::kFullPressure;

int32_t tabletLibraryClock() {
    return JQ::JQGlobal::clock();
}

}  // namespace

TabletInput::TabletInput(Clock clock) : clock_(clock ? clock : tabletLibraryClock) {}

TabletInput::~TabletInput() {
    close();
}

void TabletInput::close() {
    // usable_ stays false when open stopped at an unusable source, so closeContext is not called
    // for a context that was never opened.
    if (usable_ && source_) source_->closeContext();
    usable_ = false;
    source_ = nullptr;
}

bool TabletInput::open(TabletPacketSource* source, void* window) {
    close();
    if (!source) return false;
    source_ = source;
    usable_ = source->usable();
    if (!usable_) return false;
    cursor2Detection_ = true;
    pressureEnabled_ = true;
    axis_ = source->pressureAxis();
    source->openContext(window);
    return true;
}

uint16_t TabletInput::scalePressure(uint32_t raw, TabletPressureAxis axis) {
    if (axis.maximum <= axis.minimum) return kFullPressure;
    // 64-bit: the raw value times 65535 overflows 32 bits on axes above 65536.
    const int64_t minimum = axis.minimum;
    const int64_t maximum = axis.maximum;
    const int64_t value = std::clamp<int64_t>(raw, minimum, maximum);
    // On an axis of 0 to 1023, a raw 512 gives 512 * 65535 / 1023 = 32799, rounded down.
    return static_cast<uint16_t>((value - minimum) * 65535 / (maximum - minimum));
}

uint16_t TabletInput::lastPressure() {
    return tabletSharedPressure;
}

void TabletInput::setLastPressure(uint16_t pressure) {
    tabletSharedPressure = pressure;
}

bool TabletInput::readPressure(uint16_t* pressure, bool* cursor2) {
    bool sawCursor2 = false;
    bool read = false;
    if (usable_) {
        TabletPacket packet;
        while (source_->nextPacket(packet)) {
            read = true;
            if (cursor2Detection_ && packet.cursor == 2) sawCursor2 = true;
            tabletSharedPressure =
                pressureEnabled_ ? scalePressure(packet.normalPressure, axis_) : kFullPressure;
        }
        if (read) {
            waiting_ = false;
        } else {
            // Unsigned, so that now - waitStart_ still gives the elapsed time when the tick count
            // wraps.
            const uint32_t now = static_cast<uint32_t>(clock_());
            // The first empty poll only starts the timer and keeps the last pressure, so short
            // gaps between packets don't jump to full. With empty polls at 1000, 1100 and 1101,
            // only the last one sets full pressure.
            if (!waiting_) {
                waiting_ = true;
                waitStart_ = now;
            } else if (now - waitStart_ > kPauseForFullPressure) {
                tabletSharedPressure = kFullPressure;
            }
        }
    }
    if (pressure) *pressure = tabletSharedPressure;
    if (cursor2) *cursor2 = sawCursor2;
    return read;
}
