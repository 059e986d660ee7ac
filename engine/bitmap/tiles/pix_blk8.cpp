#include "engine/bitmap/tiles/pix_blk8.h"

namespace JQ {

PixBlk8::PixBlk8(const PixBlk16& src) : PixBlkOf(0) {
    // A failed conversion owns nothing yet; the base destructor releases any block taken.
    convertFrom16(src);
}

}  // namespace JQ
