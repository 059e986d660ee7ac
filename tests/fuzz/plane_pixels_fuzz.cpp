// Fuzz target of the plane pixel reader and the one-bit tile record: byte 0 picks the depth
// (0 16 bits, 1 8 bits, 2 1 bit; 3 the one-bit tile record alone) and, in bit 7, an archive that
// hides its length; byte 1 picks a plane of 1 or 2 super-tile columns and rows. Every input
// either loads or raises JQ::Err 100005, never reads past the data, and a plane that loaded
// answers every sample.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/bitmap/planes/fbitmap1.h"
#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/tiles/pix_blk1_ops.h"
#include "engine/bitmap/planes/plane_archive.h"
#include "tests/fuzz/hidden_length_arc.h"

namespace {

using fuzz::HiddenLengthArc;

template <class P>
void loadInto(JQ::ARCBase& arc, int32_t w, int32_t h) {
    P plane(w, h, 0);
    JQ::loadPlanePixels(plane, arc);
    for (int32_t y = 0; y < h; y += 37)
        for (int32_t x = 0; x < w; x += 29) (void)plane.getPixel({x, y});
}

void readAll(JQ::ARCBase& arc, int depth, int32_t w, int32_t h) {
    switch (depth) {
        case 0:
            loadInto<JQ::FBitmap16Bit>(arc, w, h);
            break;
        case 1:
            loadInto<JQ::FBitmap8Bit>(arc, w, h);
            break;
        case 2:
            loadInto<JQ::FBitmap1Bit>(arc, w, h);
            break;
        default: {
            JQ::PixBlk1 tile;
            JQ::PixBlk1Ops::read(tile, arc);
            if (tile.value != 0 && tile.value != 0xFFFF) std::abort();
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1 << 18)) return 0;
    const int depth = data[0] & 3;
    const bool hidden = (data[0] & 0x80) != 0;
    const int32_t w = ((data[1] & 1) + 1) * 256 - 7;
    const int32_t h = (((data[1] >> 1) & 1) + 1) * 256 - 13;
    const auto n = static_cast<int32_t>(size - 2);
    try {
        JQ::MemArc arc(static_cast<const void*>(data + 2), n);
        if (hidden) {
            HiddenLengthArc arcHidden(arc);
            readAll(arcHidden, depth, w, h);
        } else {
            readAll(arc, depth, w, h);
        }
        if (arc.position < 0 || arc.position > n) std::abort();
    } catch (JQ::Err e) {
        if (e != JQ::errMalformed) std::abort();
    }
    return 0;
}
