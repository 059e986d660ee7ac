#pragma once
// Where an edit action finds its document, shared by every action family.

#include "engine/pinsel/engine.h"
#include "engine/tree/root/fbitmap_root.h"

namespace JQ::Pinsel {

// The document root of the engine's target: the root of the target's tree, else (without a
// target) the root the engine holds; null otherwise.
FBitmapRoot* actionRoot(Engine& engine);
// The document root of a layer that hangs under the root or a group; null otherwise.
FBitmapRoot* layerRoot(FBitmap* layer);

// Whether a channel holds one value everywhere, and which.
bool channelUniform(FBitmap& channel, uint16_t& value);

// The number of visible floats of the root.
int32_t visibleFloatCount(FBitmapRoot& root);

// Union of the visible floats' content bounds (against 0), in root coordinates.
BoundRect floatsContentBounds(FBitmapRoot& root);

// Union of the visible floats' whole bounds, in root coordinates.
BoundRect floatsBounds(FBitmapRoot& root);

}  // namespace JQ::Pinsel
