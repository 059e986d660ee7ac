#pragma once
// The Filter menu's one-shot commands (invert, automatic levels, grey, sharpen, noise removal,
// white to transparent): each runs a fixed pixel filter at once on the view's target, leaves one
// undo step and is recorded without a block. They are view command rows, so the menu, the
// repeat command and the recorder's playback run the same worker.

#include <cstdint>
#include <span>

#include "ui/view/commands/view_command_table.h"

class CZudView;

// The six rows, in menu order.
std::span<const ViewCommandRow> oneShotFilterRows();
// Whether the id is one of the one-shot commands.
bool isOneShotFilterCommand(int32_t id);
// Whether the view's document is busy: a filter run was handed over to its worker.
bool viewDocumentBusy(const CZudView& view);
