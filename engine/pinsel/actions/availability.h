#pragma once
// What the menu commands ask before they build an edit action. In path mode the questions go to
// the path drafter: whether its active path has segments, selected objects, selected points (for
// clear and cut) or selected segments (for copy and duplicate).

#include "engine/pinsel/engine.h"

namespace JQ::Pinsel {

bool canTransform(Engine& engine);
bool canSelectionOp(Engine& engine);
bool canSelectionOpOrPath(Engine& engine);
bool canSelectAll(Engine& engine);
bool canToFloat(Engine& engine);
bool canToFloatAsView(Engine& engine);
bool hasFloats(Engine& engine);
bool canEditWithTarget(Engine& engine);
bool canEditPixels(Engine& engine);
bool canClear(Engine& engine);
bool canCut(Engine& engine);
bool canCopy(Engine& engine);
bool canDuplicate(Engine& engine);
bool canPaste(Engine& engine, bool needTarget);
// A target outside path mode that holds pixels of its own (fill and fill again).
bool canFillTarget(Engine& engine);
// The selection's content could be copied into a new bitmap: the only float, or a target with
// a selection.
bool canCopySelectionImage(Engine& engine);

}  // namespace JQ::Pinsel
