/*
 * Works on a block's share count through a pointer, so all tiles on the block see one number;
 * reaching zero frees nothing here.
 */
#include "engine/bitmap/pix_blk.h"

namespace JQ {

int32_t PixBlk::addShare() {
    return shareCountPtr ? ++*shareCountPtr : -1;
}

int32_t PixBlk::shareCount() const {
    return shareCountPtr ? *shareCountPtr : -1;
}

int32_t PixBlk::dropShare() {
    return shareCountPtr ? --*shareCountPtr : -1;
}

int32_t* PixBlk::setShareCount(int32_t n) {
    if (shareCountPtr) *shareCountPtr = n;
    return shareCountPtr;
}

}  // namespace JQ
