/*
 * Packs a record head into five bytes and back, value low byte first; reader and writer must keep
 * the same byte order.
 */
#include "engine/bitmap/codec/tile_codec_record.h"

#include "engine/bitmap/runtime/arc_base.h"

namespace JQ {

TileRecordHead readTileHead(ARCBase& arc) {
    uint8_t bytes[5];
    arc.read(bytes, 5);
    return {loadLE16(bytes), bytes[2], bytes[3], bytes[4]};
}

void writeTileHead(ARCBase& arc, const TileRecordHead& head) {
    uint8_t bytes[5];
    storeLE16(bytes, head.value);
    bytes[2] = head.dirty;
    bytes[3] = head.depth;
    bytes[4] = head.form;
    arc.write(bytes, 5);
}

}  // namespace JQ
