#pragma once
// Matte removal on every float: the matte colour's share is taken out of the float's pixels,
// over the whole float, over its semi-transparent samples or over a band inside its edge.

#include <cstdint>

#include "engine/bitmap/values/pix_vec.h"
#include "engine/pinsel/actions/aid_edit.h"

namespace JQ::Pinsel {

class AidFloatRemoveMat : public AidFloat {
  public:
    enum EdgeMode : int32_t { wholeFloat = 0, semiTransparent = 1, innerBand = 2 };
    PixVec matte;
    int32_t edgeMode;
    int32_t edgeWidth;  // samples, for the inner band
    AidFloatRemoveMat(DocImageState* doc, const PixVec& colour, int32_t mode, int32_t width)
        : AidFloat(doc), matte(colour), edgeMode(mode), edgeWidth(width) {}
    const char* title() override { return "Mat除去"; }
    void run(Engine& engine, FBitmap& floatLayer, FBitmap& opacity) override;
};

// The matte is one level in every channel of the float's format.
class AidFloatRemoveMatGray : public AidFloatRemoveMat {
  public:
    uint16_t level;
    AidFloatRemoveMatGray(DocImageState* doc, uint16_t matteLevel, int32_t mode, int32_t width)
        : AidFloatRemoveMat(doc, PixVec(), mode, width), level(matteLevel) {}
    void run(Engine& engine, FBitmap& floatLayer, FBitmap& opacity) override;
};

class AidFloatRemoveMatBlack : public AidFloatRemoveMatGray {
  public:
    AidFloatRemoveMatBlack(DocImageState* doc, int32_t mode, int32_t width)
        : AidFloatRemoveMatGray(doc, 0, mode, width) {}
};

class AidFloatRemoveMatWhite : public AidFloatRemoveMatGray {
  public:
    AidFloatRemoveMatWhite(DocImageState* doc, int32_t mode, int32_t width)
        : AidFloatRemoveMatGray(doc, 0xFFFF, mode, width) {}
};

}  // namespace JQ::Pinsel
