#pragma once
// Progress_t: one transfer's progress towards an iUI; the engine sets the step's
// range and totals, the filter stages advance it (iFLT::progress).
#include <cstdint>

class iUI;

struct Progress_t {
    static constexpr int NONE_SENT = INT32_MIN;
    iUI* ui = nullptr;  // null: no reports
    int lastSent = NONE_SENT;
    int low = 0;
    int high = 100;
    int done = 0;   // rows done in the step
    int total = 0;  // rows of the step
};
