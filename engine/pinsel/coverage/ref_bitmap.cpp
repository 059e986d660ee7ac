/*
 * Keeps the held pointer and the listener registration in step, so both change together.
 */
#include "engine/pinsel/coverage/ref_bitmap.h"

#include "engine/bitmap/node/fbitmap.h"

namespace JQ::Pinsel {

RefBitmap::~RefBitmap() {
    set(nullptr);
}

void RefBitmap::set(FBitmap* b) {
    // Leaving before joining keeps a single registration when the same bitmap is set again.
    if (bitmap) bitmap->removeListener(this);
    if (b) b->addListener(this);
    bitmap = b;
}

void RefBitmap::event(int32_t code, FBitmap* source, void*, int32_t, int32_t, int32_t) {
    if ((code != evDestroyed && code != evTakenOut) || source != bitmap || !bitmap) return;
    bitmap->removeListener(this);
    bitmap = nullptr;
}

}  // namespace JQ::Pinsel
