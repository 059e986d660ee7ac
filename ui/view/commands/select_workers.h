#pragma once
// The plain commands of the Select menu (select all, deselect, invert, grow, similar, floats) and
// its dialog commands that reshape the selection (feather, border, expand, contract).

#include <cstdint>
#include <functional>

#include "ui/view/commands/view_command_table.h"

// The magic-wand tool's tolerance (16-bit scale) and its second flood setting, which Grow and
// Similar read when they start. The command panel installs its record's; until then a new
// record's values stand in.
struct MagicWandFlood {
    int32_t tolerance = 0;
    int32_t second = 0;
};
void setMagicWandFloodSource(std::function<MagicWandFlood()> source);
bool magicWandFloodSourceInstalled();
MagicWandFlood magicWandFlood();

int selectAllWorker(CZudView& view);
int deselectWorker(CZudView& view);
int invertSelectionWorker(CZudView& view);
int growSelectionWorker(CZudView& view);
int similarColourWorker(CZudView& view);
int selectionToFloatWorker(CZudView& view);
int selectionToPiercedFloatWorker(CZudView& view);
int floatToSelectionWorker(CZudView& view);

int featherWorker(CZudView& view, const ViewWorkerCall& call);
int selectionBorderWorker(CZudView& view, const ViewWorkerCall& call);
// Expand (33513, template 155) and contract (33514, template 620).
int extendSelectionWorker(CZudView& view, const ViewWorkerCall& call, bool shrink);
