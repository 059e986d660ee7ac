#pragma once
// Fill (33106), Fill again (33107) and Draw border (33108): dialog workers that paint the
// selection through a bitmap compositor set from the dialog's block.

#include <cstdint>

#include "ui/view/commands/view_command_table.h"

inline constexpr uint32_t kFillCommandId = 33106;
inline constexpr uint32_t kDrawBorderCommandId = 33108;

bool canFillCommand(CZudView& view);
// Fill again is the fill worker without its dialog; both record 33106.
int fillWorker(CZudView& view, const ViewWorkerCall& call);

// The border's width split at the selection's edge by the position (0 centred, 1 inside,
// 2 outside).
struct BorderSplit {
    int32_t outside = 0;
    int32_t inside = 0;
    friend bool operator==(const BorderSplit&, const BorderSplit&) = default;
};
BorderSplit borderSplit(int32_t width, int32_t position);
int drawBorderWorker(CZudView& view, const ViewWorkerCall& call);
