#include "engine/storage/storage_services.h"

#include "engine/bitmap/node/fbitmap.h"
#include "engine/storage/region/outline_mask.h"
#include "engine/storage/resample/create_resized.h"

namespace JQ {

void installStorageServices() {
    FBitmapServices& s = FBitmap::services();
    s.createResized = &createResized;
    s.create1BitMask = &create1BitMask;
}

}  // namespace JQ
