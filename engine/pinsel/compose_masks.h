#pragma once
// What the compositors' applies share: the mask list, float tests and the softened copy of a
// coverage.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"

class DocImageState;

namespace JQ {
class FBitmapRoot;
}

namespace JQ::Pinsel {

class Engine;

// The layer is one of the root's floats (a layer being edited).
bool isFloat(FBitmapRoot* root, const FBitmap* layer);

// The root's selection channels that exist, unless dest is a float.
std::vector<FBitmap*> rootPlaneMasks(FBitmapRoot* root, const FBitmap* dest);

// A copy of coverage r pixels larger on every side, softened by featherMask, placed at the
// coverage's offset minus (r, r); null when softening failed.
std::unique_ptr<FBitmap> featheredCoverage(DocImageState* doc, FBitmap& coverage, int32_t r);

}  // namespace JQ::Pinsel
