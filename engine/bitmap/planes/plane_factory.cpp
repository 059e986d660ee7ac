// The plane factory behind FBitmap::createPlane. It lives with the plane kinds it makes, so a
// program that calls createPlane links them with it; nothing has to register it at start-up.
#include <memory>

#include "engine/bitmap/planes/fbitmap1.h"
#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/planes/fbitmap8.h"

namespace JQ {

FBitmap16Bit::~FBitmap16Bit() = default;
FBitmap8Bit::~FBitmap8Bit() = default;
FBitmap1Bit::~FBitmap1Bit() = default;

FBitmap* FBitmap::createPlane(int32_t w, int32_t h, uint8_t t, int32_t bits, const FBitmap* model) {
    if (bits == 0 && model) {
        const int32_t k = model->kind();
        bits = k == kind1Bit ? 1 : k == kind16Bit ? 16 : 8;
    }
    switch (bits) {
        case 16:
            return std::make_unique<FBitmap16Bit>(w, h, t).release();
        case 8:
            return std::make_unique<FBitmap8Bit>(w, h, t).release();
        case 1:
            return std::make_unique<FBitmap1Bit>(w, h, t).release();
        default:
            return nullptr;
    }
}

}  // namespace JQ
