#pragma once
// The dialog part every filter command shares: the remembered position and parameter block of
// every dialog base, and the filter hooks. A command class overrides apply, the last
// operation, to start its preview.

#include <cstdint>

#include "app/env/dialog_memory.h"

class CFilterDialog : public DialogMemory {
  public:
    // The tone curve dialog keeps no parameter block in the store.
    static constexpr int32_t kToneCurveTemplate = 162;

    explicit CFilterDialog(int32_t id) : DialogMemory(id) {}

    virtual void applyLast() {}
    virtual void hook(int32_t /*arg*/) {}
    virtual void apply(const void* /*record*/) {}

    // With restore, loads this template's stored parameters, storing the current ones when none
    // are kept; then clears the OK flag and sets the remember flag.
    void setUp(DialogDataList& store, bool restore, bool rememberOnClose);
};
