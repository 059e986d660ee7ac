#pragma once
// The effect engines' random numbers: one generator per thread, so a preview thread and the
// final run draw the same sequence. Every new thread starts at state 1; an engine that wants
// another sequence seeds it (from the time, a counter or its record) when its run starts.

#include <cstdint>

// The next number, 0..32767: state = state * 214013 + 2531011 (mod 2^32), bits 16..30.
int32_t runtimeRandom();
// Sets this thread's state.
void seedRuntimeRandom(uint32_t state);
// This thread's state (tests and the probe compare runs with it).
uint32_t runtimeRandomState();
// The state threads started from now on begin with (1 unless a test or the probe says
// otherwise, to repeat a run whose worker thread it does not start itself).
void setRuntimeRandomFirstState(uint32_t state);
