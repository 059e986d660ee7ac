#include "engine/bitmap/planes/plane_factory.h"

#include <memory>

#include "engine/bitmap/planes/fbitmap1.h"
#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/planes/fbitmap8.h"

namespace JQ {

FBitmap16Bit::~FBitmap16Bit() = default;
FBitmap8Bit::~FBitmap8Bit() = default;
FBitmap1Bit::~FBitmap1Bit() = default;

FBitmap* makePlane(int32_t width, int32_t height, uint8_t tag, int32_t bits) {
    switch (bits) {
        case 16:
            return std::make_unique<FBitmap16Bit>(width, height, tag).release();
        case 8:
            return std::make_unique<FBitmap8Bit>(width, height, tag).release();
        case 1:
            return std::make_unique<FBitmap1Bit>(width, height, tag).release();
        default:
            return nullptr;
    }
}

void installPlaneFactory() {
    FBitmap::services().createPlane = &makePlane;
}

}  // namespace JQ
