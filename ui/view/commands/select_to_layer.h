#pragma once
// The selection to a new layer (33516: its content as a float on a layer the layer book adds)
// and to a display mask (33517: replacing or adding to the current layer's mask, or a mask the
// channel book adds).

#include "ui/view/commands/view_command_table.h"

inline constexpr char kNothingSelectedText[] = "選択範囲に何もありません。";
inline constexpr char kNothingSelectedTitle[] = "ｴﾗｰ";

bool canSelectionToNewLayer(CZudView& view);
int selectionToNewLayerWorker(CZudView& view);
bool canSelectionToMask(CZudView& view);
int selectionToMaskWorker(CZudView& view);
