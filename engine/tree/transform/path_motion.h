#pragma once
// How a whole-document transform moves a vector path: mirror flags, scale factors and an angle
// applied about a centre, then a shift. The path code (engine/stroke) installs the mover that
// applies it to every point of a path; the tree only says what each operation asks for.

#include "engine/bitmap/geometry/tmp_point.h"
#include "engine/bitmap/node/fbitmap_links.h"

namespace JQ {

struct PathMotion {
    bool flipX = false;
    bool flipY = false;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float angle = 0.0f;  // radians; positive turns counter-clockwise on screen
    TmpPoint shift;
    TmpPoint centre;
};

// Moves every point of the path (and scales its texts) and answers the path's undo list,
// owned by the caller.
using PathMover = FStroke::Undo* (*)(FStroke::Basis& path, const PathMotion& motion);

// Null until the path code installs its mover; a document transform that meets a path without
// one raises errNoTileBuffer.
void setPathMover(PathMover mover);
PathMover pathMover();

}  // namespace JQ
