#pragma once
// The View menu's display settings (selection outline, grid, snap, gamut warning), quick mask
// from the Edit menu, and fitting the child window to the zoomed image.

#include <cstdint>
#include <span>

#include "ui/view/commands/view_command_table.h"

struct DisplayFrameRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const DisplayFrameRect&, const DisplayFrameRect&) = default;
};

// Where the child frame goes: wanted (the zoomed image with the frame's decoration) limited to
// the room; kept at its top-left when it then ends inside the room, else centred in it.
// The room's right and bottom are exclusive edges measured from (0, 0).
DisplayFrameRect fitChildFrameRect(int32_t x, int32_t y, int32_t wantedWidth, int32_t wantedHeight,
                                   int32_t roomRight, int32_t roomBottom);

std::span<const ViewCommandRow> displayCommandRows();
