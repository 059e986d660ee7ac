#pragma once
// What the option box is given by the window that makes it: the tool box hears of sub-tools the
// option box picks, and the path buttons run in the panel's engine when their condition holds.

#include <cstdint>
#include <functional>
#include <optional>

#include "ui/panel/boxes/cp_option_box.h"

class CpToolBox;

namespace JQ::Pinsel {
class Engine;
}

// Whether a path fill, trace or selection (mode 0, 1, 2) can run: a target layer with pixels of
// its own (not a group, not a text layer) and a drafter whose current path holds an object.
bool panelPathCommandReady(JQ::Pinsel::Engine* pinsel, int32_t mode);

// Whether two paths can be joined: the target, if any, is no text layer, the engine edits paths
// and the path drafter's selection holds exactly two open ends.
bool panelConnectReady(JQ::Pinsel::Engine* pinsel);

// How the user wants the join: 0 straight, 1 curve; nothing when cancelled.
using PanelConnectChoice = std::function<std::optional<int32_t>()>;

// Asks only when the join can run, then joins over the active document as one undo step.
// Answers whether a join ran.
bool panelConnectPaths(JQ::Pinsel::Engine* pinsel, const PanelConnectChoice& ask);

// Hands the selected text-along-path chains to the path drafter's text dialog; false without a
// path drafter.
bool panelReEditText(JQ::Pinsel::Engine* pinsel);

// The hooks of the window's boxes; engine answers the panel's engine (null: none yet).
OptionBoxHooks panelOptionBoxHooks(CpToolBox& toolBox, JQ::CommandPanelEngine& engine);
