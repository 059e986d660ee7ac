#pragma once
// A 16-bit plane filled with one value, the starting point of the scan and fill tests.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"

namespace scanstest {

inline std::unique_ptr<JQ::FBitmap> filledPlane(int32_t w, int32_t h, uint16_t fill) {
    std::unique_ptr<JQ::FBitmap> p(JQ::FBitmap::createPlane(w, h, 0, 16, nullptr));
    p->fill(JQ::PixVec(fill), 0);
    return p;
}

}  // namespace scanstest
