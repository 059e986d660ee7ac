#pragma once
// The effect engines' random numbers. Each thread draws from its own state, so the
// user-interface thread's draws never disturb a run on the filter worker. A thread takes up the
// state the last thread that drew left behind, and hands its own back when it ends: every run
// starts on a new worker thread, and an engine that does not seed continues the sequence of the
// run before it, so two runs differ. At program start the state is 1. An engine that wants its
// own sequence seeds it (from the time, a counter or its record) when its run starts. An engine
// whose runs repeat asks for the sequence a thread of its own starts with instead.

#include <cstdint>

// The next number, 0..32767: state = state * 214013 + 2531011 (mod 2^32), bits 16..30.
int32_t runtimeRandom();
// Sets this thread's state.
void seedRuntimeRandom(uint32_t state);
// On a thread that has not drawn or seeded yet, as a run's new worker has not: its sequence
// starts at state 1, not where the last thread left it, so every such run draws the same
// numbers, and the thread hands nothing on, so the runs of the others still go on where they
// stopped. Once the thread has a sequence it is left alone, so a run may ask at every step.
void startRuntimeRandomAsNewThread();
// This thread's state (tests and the probe compare runs with it).
uint32_t runtimeRandomState();
// The state the next thread to draw starts from, and the one startRuntimeRandomAsNewThread
// gives (tests and the probe repeat a run whose worker thread they do not start themselves).
void setRuntimeRandomFirstState(uint32_t state);
