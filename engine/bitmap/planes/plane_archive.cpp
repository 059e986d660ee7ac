// The pixel part of a plane in an archive: superCols, superRows, one record per super-tile
// (value u16, form u8, depth tag i8, int32 0 uniform / 1 tiles follow, then 16 sized tile
// records or 64 quarter records), and the closing marker. The reader checks every count and
// size against what remains and refuses anything else with JQ::Err 100005.

#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "engine/bitmap/codec/tile_codec16.h"
#include "engine/bitmap/codec/tile_codec8.h"
#include "engine/bitmap/planes/plane_archive.h"
#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/runtime/record_end.h"

namespace JQ {

namespace {

// Largest tile record a writer produces (raw 16-bit samples plus heads), with room to spare.
constexpr int32_t kMaxTileRecord = 16384;

// A tile record whose int32 at bytes 4-7 is not 0 carries samples; 0 is a uniform tile.
bool hasSamples(const uint8_t* record, int32_t length) {
    if (length < 8) return false;
    int32_t mode = 0;
    std::memcpy(&mode, record + 4, 4);
    return mode != 0;
}

// A 16-bit plane's quarters are 16-bit quarter records; 8- and 1-bit planes read 8-bit ones,
// which is what their writers put there.
template <class Tile>
struct QuarterOf {
    using Sample = uint8_t;
    static BufferPtr<uint8_t> read(ARCBase& arc, uint16_t& value) {
        return readTileQuarter8(arc, value);
    }
};
template <>
struct QuarterOf<PixBlk16> {
    using Sample = uint16_t;
    static BufferPtr<uint16_t> read(ARCBase& arc, uint16_t& value) {
        return readTileQuarter16(arc, value);
    }
};

void fromQuarters(PixBlk16& t, const uint16_t* const q[4], const uint16_t v[4]) {
    t.setFromQuarters(q, v);
    t.compact();
}
void fromQuarters(PixBlk8& t, const uint8_t* const q[4], const uint16_t v[4]) {
    t.setFromQuarters(q, v);
    t.compact();
}
void fromQuarters(PixBlk1& t, const uint8_t* const q[4], const uint16_t v[4]) {
    PixBlk8 eight;
    eight.setFromQuarters(q, v);
    PixBlk16 wide;
    wide.copyFrom(eight);
    t.fromThreshold(wide, 0x8000);
}

}  // namespace

template <class Tile, int N>
void FBitmapNBit<Tile, N>::savePixels(ARCBase& arc, Progress* progress) {
    const int32_t n = superCols * superRows;
    const int level = planeCompressionLevel(n);
    const bool tileForm = arc.formatLevel > 0;
    arc.writeInt(superCols);
    arc.writeInt(superRows);
    if (progress) progress->begin(n, nullptr);
    for (int32_t i = 0; i < n; ++i) {
        if (progress) progress->step(1);
        superTiles[i].save(arc, level, tileForm);
    }
    writeRecordEnd(arc);
    if (progress) progress->end();
}

template <class Tile, int N>
void loadPlanePixels(FBitmapNBit<Tile, N>& plane, ARCBase& arc, FBitmap::Progress* progress) {
    using Super = SuperTileOf<Tile>;
    int32_t cols = 0, rows = 0;
    arc.readInt(cols);
    arc.readInt(rows);
    if (cols != plane.superCols || rows != plane.superRows) throwError(errMalformed);
    std::unique_ptr<uint8_t[]> record;
    if (progress) progress->begin(cols * rows, nullptr);
    for (int32_t k = 0; k < cols * rows; ++k) {
        if (progress) progress->step(1);
        plane.superTiles[k].touch();
        uint16_t value = 0;
        uint8_t form = 0, tag = 0;
        int32_t present = 0;
        arc.readShort(value);
        arc.readByte(form);
        arc.readByte(tag);
        arc.readInt(present);
        // Bit 0 of the form byte is the area's modified bit, bit 1 its tile layout.
        const bool tileEntries = (form & 2) != 0;
        if ((form & ~3) != 0 || (present != 0 && present != 1)) throwError(errMalformed);
        // Decoded aside, so that a malformed record leaves the super-tile as it was.
        Tile tiles[16];
        // A tile entry with samples stays as stored until it is used; it is decoded here only
        // to refuse a malformed one while the file is being opened.
        std::vector<uint8_t> kept[16];
        if (present == 1) {
            if (tileEntries) {
                for (int i = 0; i < 16; ++i) {
                    int32_t length = 0;
                    arc.readInt(length);
                    if (length <= 0 || length > kMaxTileRecord) throwError(errMalformed);
                    arc.require(length);
                    if (!record) record = std::make_unique<uint8_t[]>(kMaxTileRecord);
                    arc.read(record.get(), length);
                    MemArc tileArc(static_cast<const void*>(record.get()), length);
                    TileTraits<Tile>::read(tiles[i], tileArc);
                    if (hasSamples(record.get(), length)) {
                        kept[i].assign(record.get(), record.get() + length);
                        TileTraits<Tile>::makeUniform(tiles[i], 0);
                    }
                }
            } else {
                plane.superTiles[k].touch();
                using Quarter = QuarterOf<Tile>;
                BufferPtr<typename Quarter::Sample> quarters[64];
                uint16_t values[64] = {};
                for (int q = 0; q < 64; ++q) quarters[q] = Quarter::read(arc, values[q]);
                for (int i = 0; i < 16; ++i) {
                    const int qx = (i % 4) * 2, qy = (i / 4) * 2;
                    const int at[4] = {qy * 8 + qx, qy * 8 + qx + 1, (qy + 1) * 8 + qx,
                                       (qy + 1) * 8 + qx + 1};
                    const typename Quarter::Sample* q[4];
                    uint16_t v[4];
                    for (int j = 0; j < 4; ++j) {
                        q[j] = quarters[at[j]].get();
                        v[j] = values[at[j]];
                    }
                    fromQuarters(tiles[i], q, v);
                }
            }
        }
        Super& s = plane.superTiles[k];
        s.setUniform(plane.quantize(value));
        if (present == 1) {
            s.expand();
            for (int i = 0; i < 16; ++i) {
                s.tiles[i] = tiles[i];
                if (!kept[i].empty()) s.keepPacked(i, kept[i]);
            }
            // With tiles the value is no sample, only what the area last held: kept as
            // stored, so that the area writes back the same record.
            s.setValueBits(value);
        }
        // The stored tag stays with the area: a 16-bit plane of a flat archive reads back as
        // an 8-bit plane whose areas still carry the 16-bit tag.
        s.setDepthTagBits(tag);
        if (form & 1) s.flags = static_cast<uint8_t>(s.flags | SuperTileBase::kChanged);
    }
    int32_t marker = 0;
    arc.readInt(marker);
    if (marker == kRecordBlockFollows) {
        int32_t length = 0;
        arc.readInt(length);
        arc.require(length);
        arc.skip(length);
    } else if (marker != kRecordEnd) {
        throwError(errMalformed);
    }
    plane.compact();
    if (progress) progress->end();
}

template class FBitmapNBit<PixBlk16, 16>;
template class FBitmapNBit<PixBlk8, 8>;
template class FBitmapNBit<PixBlk1, 1>;
template void loadPlanePixels(FBitmapNBit<PixBlk16, 16>&, ARCBase&, FBitmap::Progress*);
template void loadPlanePixels(FBitmapNBit<PixBlk8, 8>&, ARCBase&, FBitmap::Progress*);
template void loadPlanePixels(FBitmapNBit<PixBlk1, 1>&, ARCBase&, FBitmap::Progress*);

}  // namespace JQ
