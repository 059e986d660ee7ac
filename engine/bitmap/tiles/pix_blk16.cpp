/*
 * Gives sample-level access to a 16-bit tile in either form, leaving blocks shared until a write
 * needs its own.
 */
#include "engine/bitmap/tiles/pix_blk16.h"

#include <cstring>

#include "engine/bitmap/tiles/tile_chunk.h"

namespace JQ {

uint16_t* PixBlk16::unsharedData() {
    unshare();
    return data;
}

// The result may point into scratch, which must hold 4096 samples and stay untouched while the
// pointer is in use.
const uint16_t* PixBlk16::readData(uint16_t* scratch) const {
    if (data) return data;
    if (value == 0) return zeroBlock16();
    if (value == 0xFFFF) return fullBlock16();
    fillBlock16(scratch, value);
    return scratch;
}

void PixBlk16::setSample(int x, int y, uint16_t v) {
    if (!chunk && value == v) return;
    writableData()[y * kTileSide + x] = v;
    dirty = 1;
}

void PixBlk16::load(const uint16_t* samples, uint16_t v) {
    value = v;
    if (!samples) {
        dirty = 0;
        release();
        return;
    }
    // The old samples are replaced whole, so overwritableData spares the copy that unsharing would
    // make.
    copyTile16Data(overwritableData(), samples);
    dirty = 1;
}

bool PixBlk16::equals(const PixBlk16& other) const {
    if (data && other.data)
        return std::memcmp(data, other.data, kTileSamples * sizeof(uint16_t)) == 0;
    return !data && !other.data && value == other.value;
}

const PixBlk16& PixBlk16::emptyTile() {
    static const PixBlk16 empty(0);
    return empty;
}

}  // namespace JQ
