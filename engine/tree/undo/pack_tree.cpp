/*
 * Packs a bitmap and what hangs below it by recursion, parent first, skipping empty mask, opacity
 * and plane slots.
 */
#include "engine/tree/undo/pack_tree.h"

namespace JQ {

void packTree(FBitmap& bitmap) {
    bitmap.pack();
    if (bitmap.mask) packTree(*bitmap.mask);
    if (bitmap.opequePlane) packTree(*bitmap.opequePlane);
    const int32_t planes = bitmap.planeCount();
    for (int32_t i = 0; i < planes; ++i) {
        if (FBitmap* p = bitmap.plane(i)) packTree(*p);
    }
    for (FBitmap* child : bitmap.children()) packTree(*child);
}

}  // namespace JQ
