#pragma once
// What the mapping wizard, the probe and the tests share without a window: the renderer's
// scene from the settings, and the final picture for a document.

#include <cstdint>
#include <memory>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/values/fcolor16.h"
#include "tools3d/render/tool3d_mapping.h"
#include "tools3d/scene/tool3d_mapping_data.h"

namespace JQ {
class FBitmapRGB;
}

// The set-up's arguments from the settings (primitive, angles, tiles, colour, light, picture)
// and the set-up on the renderer. drawing is the wizard's drawing colour.
void prepareScene(Tool3DMapping& renderer, const Tool3DMappingData& settings, JQ::FColor16 drawing,
                  IntPoint requested);

// The light's position for the settings' position and depth angles (degrees).
Vector3 mappingLightPosition(double positionDegrees, double depthDegrees);

// The side of the final picture's square for a document (the larger side scaled by
// forwardBack).
int32_t finalSide(const Tool3DMappingData& settings, int32_t documentWidth, int32_t documentHeight);

// The final picture for a document: rendered at the final side, the band of drawn rows centred
// in the document, cropped to the visible object, as an RGB layer with 8-bit planes and an
// opacity plane at its document offset. None when nothing was drawn. The drawn rows, taken
// into the picture one at a time, advance progress (the painting engine's display) one step
// each.
std::unique_ptr<JQ::FBitmapRGB> renderFinalPicture(Tool3DMapping& renderer,
                                                   const Tool3DMappingData& settings,
                                                   JQ::FColor16 drawing, int32_t documentWidth,
                                                   int32_t documentHeight,
                                                   JQ::FBitmap::Progress* progress = nullptr);
