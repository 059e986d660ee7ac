#pragma once
// The flood forms: the magic wand and the bucket fill fill the area of similar colour around a
// click (or around every point of a lasso); the lasso selection limits that to the lasso.

#include <cstdint>
#include <memory>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/pinsel/coverage/ref_bitmap.h"
#include "engine/pinsel/forms/form_polygon.h"

namespace JQ::Pinsel {

class FormFlood : public FormBaseSingle, public FormPolygon {
  public:
    enum SeedMode : int32_t {
        seedAlways = 0,
        seedPaperWhite = 1,
        seedTransparent = 2,
        seedTransparentOrWhite = 3,
    };

    int32_t opacityThreshold = 2048;  // seeds at most this opaque count as transparent
    int32_t rangeExtension = 0;       // pixels the result is grown by afterwards
    int32_t seedMode = seedAlways;
    bool clipToLasso = false;
    bool selectGlobally = false;  // lasso mode: the first vertex's colour range, unconnected
    int32_t tolerance = 8192;
    int32_t softness = 2048;
    int32_t edgeWidth = 2;
    RefBitmap referenceLayer;  // examined instead of the target when it has a parent

    void coverageAt(DocImageState* doc, Engine& engine, const TmpPoint& p,
                    std::unique_ptr<FBitmap>& out) override;
    // The lasso fill: from every point of the lasso path.
    void coverage(DocImageState* doc, Engine& engine, std::unique_ptr<FBitmap>& out) override;

    // The region around p as a plane of the examined layer's size; null when the seed mode
    // refuses, p lies outside the layer or the fill was cancelled.
    void fillAt(Engine& engine, const TmpPoint& p, std::unique_ptr<FBitmap>& out,
                const BoundRect* clip, const PixVec* referenceColour,
                const uint16_t* referenceOpacity);
    // Grows the coverage by the range extension when it is at least 1.
    void extendRange(Engine& engine, std::unique_ptr<FBitmap>& inOut);

  private:
    bool seedAccepted(FBitmap& layer, IntPoint p);
};

// The lasso selection: the flood fills limited to the inside of the lasso.
class FormFloodLassoClip : public FormFlood {
  public:
    FormFloodLassoClip() { clipToLasso = true; }
};

}  // namespace JQ::Pinsel
