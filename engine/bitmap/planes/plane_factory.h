#pragma once
// The plane factory behind FBitmap::createPlane: bits 16, 8 and 1 give FBitmap16Bit,
// FBitmap8Bit and FBitmap1Bit. Installed when the plane code is linked; start-up may call
// installPlaneFactory explicitly as well.

#include <cstdint>

namespace JQ {

class FBitmap;

FBitmap* makePlane(int32_t width, int32_t height, uint8_t tag, int32_t bits);
void installPlaneFactory();

}  // namespace JQ
