#pragma once
// Growing and shrinking a selection mask by whole pixels, and the border band between the two.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// A new mask (owned by the caller) grown, or with shrink set shrunk, by `pixels` four-neighbour
// steps. Each step keeps a sample only where it and its four neighbours are set (shrinking; a
// one-pixel hole stays a hole), or sets it where it or a neighbour is set (growing; an isolated
// pixel stays and gains its neighbours). The outside of the mask's bounds counts as unselected.
// pixels 0 gives a copy at the source's offset; the stepped results lie at offset (0, 0).
FBitmap* growMask(FBitmap& mask, int32_t pixels, bool shrink, FBitmap::Progress* progress);

// The band reaching `outward` pixels outside the selection and `inward` pixels inside it: the
// grown mask with the shrunk mask erased from it. Null when either mask cannot be made.
FBitmap* borderMask(FBitmap& mask, int32_t outward, int32_t inward, FBitmap::Progress* progress);

}  // namespace JQ
