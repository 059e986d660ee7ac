#include "engine/tree/multi/fbitmap_mlt.h"

namespace JQ {

void FBitmapMLT::putSpan16(IntPoint p, int32_t length, const uint16_t* samples, bool invalidateIt) {
    if (opequePlane == nullptr) return;
    // The plane's row write does not change the samples; the row interface is not const.
    uint16_t* rows[1] = {const_cast<uint16_t*>(samples)};
    opequePlane->putRowChecked(p, length, rows, invalidateIt);
}

}  // namespace JQ
