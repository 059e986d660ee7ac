#pragma once
// Joins the document transforms and the undo records: the transforms make their records through
// the undo code, and the turn and mirror records replay through the transforms.

namespace JQ {

void installTransformUndo();

}  // namespace JQ
