#pragma once
// The path mover of the whole-document transforms: every point of a path transformed with undo,
// its texts scaled, and the points kept within what a native file can hold.

namespace JQ::FStroke {

// Installs the mover for the tree's document transforms (setPathMover).
void installPathMover();

}  // namespace JQ::FStroke
