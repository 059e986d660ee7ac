#pragma once
// The path code's side of the path views: the handle rebuild every view runs before drawing
// and when its changed area is taken.

#include "engine/bitmap/node/stroke_view.h"

namespace JQ::FStroke {

// The path's handles rebuilt (with the view's style as the chain-units flag) and copied into
// the view; the areas of the handles that changed join the view's changed area.
void rebuildViewHandles(View& view);

// Installs rebuildViewHandles behind View::rebuild. Calling it again changes nothing.
void installPathViews();

}  // namespace JQ::FStroke
