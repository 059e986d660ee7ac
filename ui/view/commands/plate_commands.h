#pragma once
// The CMYK preview submenu: one mode per view (1 CMYK, 2 CMY, 3 to 6 the cyan, magenta, yellow
// and black plates); choosing the mode already shown switches the preview off.

#include <cstdint>
#include <span>

#include "ui/view/commands/view_command_table.h"

class CZudView;

// Whether the view's picture goes through the CMYK preview and the gamut warning: an RGB tree
// does; a grey or CMYK tree is shown as it is, so those items are greyed there.
bool viewShowsCmykSimulation(CZudView& view);

// The mode after choosing chosen while current is shown.
int32_t plateModeAfter(int32_t current, int32_t chosen);

std::span<const ViewCommandRow> plateCommandRows();
