// Fuzz target of the 8-bit tile readers (whole tiles and quarter records).

#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/bitmap/codec/tile_codec8.h"
#include "tile_decode_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzTileDecode<JQ::PixBlk8>(data, size, &JQ::readTileQuarter8);
}
