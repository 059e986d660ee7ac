#pragma once
// What the option box is given by the window that makes it: the tool box hears of sub-tools the
// option box picks, and the path buttons run in the panel's engine when their condition holds.
// The connect and re-edit buttons stay greyed: their dialog and drafter action are not built.

#include <cstdint>

#include "ui/panel/boxes/cp_option_box.h"

class CpToolBox;

namespace JQ::Pinsel {
class Engine;
}

// Whether a path fill, trace or selection (mode 0, 1, 2) can run: a target layer with pixels of
// its own (not a group, not a text layer) and a drafter whose current path holds an object.
bool panelPathCommandReady(JQ::Pinsel::Engine* pinsel, int32_t mode);

// The hooks of the window's boxes; engine answers the panel's engine (null: none yet).
OptionBoxHooks panelOptionBoxHooks(CpToolBox& toolBox, JQ::CommandPanelEngine& engine);
