#pragma once
// What the 3D text wizard, the probe and the tests share without a window: the renderer's
// parameters from the settings, and the final picture for a document.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/values/fcolor16.h"
#include "tools3d/text/tool3d_string.h"
#include "tools3d/text/tool3d_string_data.h"

namespace JQ {
class FBitmapRGB;
}

// The renderer's parameters for the settings at a requested size; drawing is the wizard's
// drawing colour (the base colour unless the picture is the plain colour).
Tool3DStringParams buildParams(const Tool3DStringData& settings, JQ::FColor16 drawing,
                               int32_t requestedWidth, int32_t requestedHeight);

// The requested side for a larger side m: trunc(m x 0.8 x forwardBack / 100 + m x 0.2).
int32_t textRequestedSide(const Tool3DStringData& settings, int32_t largerSide);

// The final picture for a document: rendered at 2.5 x the requested side in fine quality,
// premultiplied, centred in the document and cropped to what was drawn, as an RGB layer with
// 8-bit planes and an opacity plane at its document offset. None when nothing was drawn or
// there is no document; a target that cannot be had throws the library's error. The rows
// copied into the layer advance progress (the painting engine's display) one step each.
std::unique_ptr<JQ::FBitmapRGB> renderStringPicture(Tool3DString& renderer,
                                                    const Tool3DStringData& settings,
                                                    JQ::FColor16 drawing, int32_t documentWidth,
                                                    int32_t documentHeight,
                                                    JQ::FBitmap::Progress* progress = nullptr);

// The plain-colour picture of the settings: 10 x 10 pixels of textureColor's upper bytes.
void makeStringColorPicture(Tool3DStringData& settings);
