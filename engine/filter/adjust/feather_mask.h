#pragma once
// The softening of coverage and selection bitmaps: a round blur of the radius over the
// bitmap's content, grown by the radius, through the engine's filter run.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/pinsel/engine.h"

namespace JQ::Pinsel {

// Blurs bitmap in place with the Gaussian blur's settings (radius r, grid steps r / 10); false
// when a library error stopped it. The engine's target, form and compose are restored.
bool featherMaskWith(Engine& engine, DocImageState* doc, FBitmap& bitmap, int32_t radius);

// The engine's softening seam, served by featherMaskWith on a private engine.
bool featherMaskBlur(DocImageState* doc, FBitmap& bitmap, int32_t radius);
void installFeatherMaskBlur();

}  // namespace JQ::Pinsel
