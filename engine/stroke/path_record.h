#pragma once
// The path record reader. Records are outside data: every count and length is checked against
// the bytes left, each entry is read within its declared size, and references that name nothing
// or the wrong kind are dropped, so that no later walk over the links can loop.

#include <memory>

#include "engine/stroke/unit_bez.h"

namespace JQ::FStroke {

// A path from a record (its object header first); the caller owns it. Throws 100005 for a
// malformed record, leaving nothing behind. A well-formed record holding a point outside the
// range paths keep is read to its end and gives null: the path is dropped, the archive is at the
// next record.
std::unique_ptr<Basis> readPath(ARCBase& arc);

// Installs the reader behind Basis::clone, the maker of a text layer's empty path and the
// drawing of text layers from their paths. Calling it again changes nothing.
void installPathRecordReader();

}  // namespace JQ::FStroke
