// Fuzz target of the 16-bit tile readers (whole tiles and quarter records).

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/codec/tile_codec16.h"
#include "tile_decode_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzTileDecode<JQ::PixBlk16>(data, size, &JQ::readTileQuarter16);
}
