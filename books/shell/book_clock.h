#pragma once
// Milliseconds of a steady clock for undo record ages and the engine's clock hook; tests set their
// own clock so that ages and wrap-around are reproducible.

#include <cstdint>
#include <functional>

namespace books {

// 64-bit milliseconds: never wraps in a session, unlike a 32-bit tick count.
uint64_t clockMilliseconds();

// Replaces the clock; an empty function restores the steady clock.
void setClock(std::function<uint64_t()> clock);

}  // namespace books
