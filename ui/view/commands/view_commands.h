#pragma once
// The recorder's playback of a view step: the row's worker with the step's flags and block.

#include <cstdint>

#include "ui/view/commands/view_command_table.h"

// The row of a recorder code among the view's rows, or null.
const ViewCommandRow* viewCommandRowOfCode(int32_t code);
const ViewCommandRow* viewCommandRowOfId(uint32_t id);

// Runs the worker of the code; a code without a worker and a worker answering not applicable show
// "処理を続行できません。中断します。" and answer kCommandNotApplicable.
int playViewMacroStep(CZudView& view, int32_t code, const ViewWorkerCall& call);
