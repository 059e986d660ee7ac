#pragma once
// The View menu's zoom commands: one step in or out about the window's centre, fitting the
// document's width or height, the fixed factors of the zoom box, a custom factor and the
// previous zoom. None of them files an undo step.

#include <span>

#include "ui/view/commands/view_command_table.h"

std::span<const ViewCommandRow> zoomCommandRows();
