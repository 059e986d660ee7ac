#pragma once
// Copying or compositing one bitmap's composite into another over their common tiles, with
// stencil planes (a selection) that limit the area, and its common uses.

#include <cstdint>
#include <span>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

using StencilList = std::span<FBitmap* const>;

// Transfer modes besides the compose modes (1 and up).
enum TransferMode : int32_t {
    transferReplace = -2,  // the source replaces the target under the coverage
    transferErase = -1,    // the coverage is taken out of the target's opacity
};

// Writes source's composite into target (visible and editable, else nothing happens) by mode,
// where every visible stencil covers, within limit when one is given. withOpeque makes the
// target's opacity plane receive the coverage. The conversion depth follows the target's
// samples for the duration and is restored, also when an error passes through.
void transferFrom(FBitmap& target, int32_t mode, FBitmap& source, StencilList stencils,
                  bool withOpeque, bool invalidate, int32_t reserved, const BoundRect* limit);

// transferFrom without stencils or limit, invalidating.
void composeFrom(FBitmap& target, int32_t mode, FBitmap& source, bool withOpeque);

// Composites the node into its parent by its compose mode (opacity, opacity plane and mask
// taking effect); a hidden parent is shown for the duration. Nothing for a hidden node.
void mergeIntoParent(FBitmap& node);

}  // namespace JQ
