#pragma once
// The compose-mode codes of a layer and of every composite or transfer: the numbers are stored
// with each layer in files. On masks and selections the same codes combine coverages: multiply
// intersects, inverse multiply takes away, screen joins.

#include <cstdint>

namespace JQ {

enum BlendMode : int32_t {
    kBlendNone = 0,
    kBlendNormal = 1,
    kBlendMultiply = 2,
    kBlendInverseMultiply = 3,
    kBlendScreen = 4,
    kBlendLighten = 5,
    kBlendDarken = 6,
    kBlendAdd = 7,
    kBlendSubtract = 8,
    kBlendOverlay = 9,
    kBlendMultiplyDimmed = 10,
    kBlendGrey = 1024,
    kBlendHue = 1025,
    kBlendSaturation = 1026,
    kBlendHueAndSaturation = 1027,
    kBlendLuminosity = 1028,
    kBlendDodge = 1029,
    kBlendBurn = 1030,
    kBlendHardLight = 1031,
    kBlendSoftLight = 1032,
};

}  // namespace JQ
