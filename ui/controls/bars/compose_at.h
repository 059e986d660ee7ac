#pragma once
// Placing one bitmap into another at a position: the chip faces and the icon cells are cut out
// of their sheets and put together this way.

#include "engine/bitmap/geometry/bound_rect.h"

namespace JQ {
class FBitmap;
}

// Composes source, its origin put at position, into target (normal mode); withOpeque makes the
// target's opacity plane take the coverage. The source's own offset is kept, also when the
// library throws.
void composeAt(JQ::FBitmap& target, JQ::FBitmap& source, IntPoint position, bool withOpeque);
