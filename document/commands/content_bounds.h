#pragma once
// The rectangle of a tree's pixels that are not white once the tree is flattened over white.

#include <cstdint>

#include "document/commands/doc_rect.h"

namespace JQ {
class FBitmap;
}

// Flattens the tree (its own width and height) onto a white 16-bit RGB layer.
// All 0 when every pixel is white.
DocRect computeContentBounds(JQ::FBitmap& tree);
// How many trees computeContentBounds has flattened so far: the checks that idle work never
// flattens a picture read it.
uint64_t contentBoundsFlattenCount();
