/*
 * Runs per-pixel colour conversions over whole tiles. Each conversion has a short path for inputs
 * that are all uniform, which converts one pixel and stores uniform results, and a loop over all
 * samples otherwise. The previews build on the same functions: a grid lookup in place, or a pass
 * through temporary CMYK plates and back.
 */
#include "engine/color/tiles/tile_color_convert.h"

#include "engine/color/matching/color_lookups.h"
#include "engine/color/tiles/cmyk_method.h"

namespace JQ {

namespace {

bool uniform(const PixBlk16& t) {
    return !t.hasBlock();
}

// Samples of a tile to read: its block, or scratch filled with its uniform value.
class TileReader {
  public:
    explicit TileReader(const PixBlk16& tile) : samples_(tile.readData(scratch_)) {}
    const uint16_t* samples() const { return samples_; }

  private:
    // Filled while samples_ is initialised and possibly pointed to by it, so it has to be declared
    // first. A copied reader could still point into the scratch of its source.
    uint16_t scratch_[kTileSamples];
    const uint16_t* samples_;
};

// Samples the caller overwrites whole; the tile ends marked modified.
uint16_t* overwrite(PixBlk16& tile) {
    // For outputs whose old samples are not needed; code that reads the samples it replaces uses
    // writableData instead.
    uint16_t* out = tile.overwritableData();
    tile.dirty = 1;
    return out;
}

using Convert3To4 = void (*)(uint16_t, uint16_t, uint16_t, uint16_t*, uint16_t*, uint16_t*,
                             uint16_t*);
using Convert4To3 = void (*)(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t*, uint16_t*,
                             uint16_t*);

}  // namespace

void rgbToCmykTiles(const PixBlk16& r, const PixBlk16& g, const PixBlk16& b, PixBlk16& c,
                    PixBlk16& m, PixBlk16& y, PixBlk16& k) {
    // The depth is read once per call, so a tile never mixes coarse and fine results.
    const Convert3To4 convert = fineCmykMethod() ? cmm::rgbToCmyk16Fine : cmm::rgbToCmyk16;
    if (uniform(r) && uniform(g) && uniform(b)) {
        uint16_t out[4];
        convert(r.value, g.value, b.value, &out[0], &out[1], &out[2], &out[3]);
        c.setUniform(out[0]);
        m.setUniform(out[1]);
        y.setUniform(out[2]);
        k.setUniform(out[3]);
        return;
    }
    const TileReader rs(r), gs(g), bs(b);
    uint16_t* cs = overwrite(c);
    uint16_t* ms = overwrite(m);
    uint16_t* ys = overwrite(y);
    uint16_t* ks = overwrite(k);
    for (int i = 0; i < kTileSamples; ++i)
        convert(rs.samples()[i], gs.samples()[i], bs.samples()[i], &cs[i], &ms[i], &ys[i], &ks[i]);
}

void cmykToRgbTiles(const PixBlk16& c, const PixBlk16& m, const PixBlk16& y, const PixBlk16& k,
                    PixBlk16& r, PixBlk16& g, PixBlk16& b) {
    const Convert4To3 convert = fineCmykMethod() ? cmm::cmykToRgb16Fine : cmm::cmykToRgb16;
    if (uniform(c) && uniform(m) && uniform(y) && uniform(k)) {
        uint16_t out[3];
        convert(c.value, m.value, y.value, k.value, &out[0], &out[1], &out[2]);
        r.setUniform(out[0]);
        g.setUniform(out[1]);
        b.setUniform(out[2]);
        return;
    }
    const TileReader cs(c), ms(m), ys(y), ks(k);
    uint16_t* rs = overwrite(r);
    uint16_t* gs = overwrite(g);
    uint16_t* bs = overwrite(b);
    for (int i = 0; i < kTileSamples; ++i)
        convert(cs.samples()[i], ms.samples()[i], ys.samples()[i], ks.samples()[i], &rs[i], &gs[i],
                &bs[i]);
}

// The lookup reads and replaces the three samples through the same pointers, so the tiles serve as
// input and output. If even one tile has a block, all three are made writable in full.
void transformRGBTiles(const uint8_t* grid, RgbPixelLookup lookup, PixBlk16& r, PixBlk16& g,
                       PixBlk16& b) {
    if (uniform(r) && uniform(g) && uniform(b)) {
        uint16_t rv = r.value, gv = g.value, bv = b.value;
        lookup(grid, &rv, &gv, &bv);
        r.setUniform(rv);
        g.setUniform(gv);
        b.setUniform(bv);
        return;
    }
    uint16_t* rs = r.writableData();
    uint16_t* gs = g.writableData();
    uint16_t* bs = b.writableData();
    for (int i = 0; i < kTileSamples; ++i) lookup(grid, &rs[i], &gs[i], &bs[i]);
    r.dirty = g.dirty = b.dirty = 1;
}

void matchDisplayTiles(PixBlk16& r, PixBlk16& g, PixBlk16& b) {
    transformRGBTiles(cmm::rgbGrid(cmm::RgbTable::display), cmm::matchRgb16, r, g, b);
}

// Uses the same grid as matchDrawTiles16 but the coarse lookup; the caller picks the precision, as
// cmykMethod is not consulted.
void matchDrawTiles8(PixBlk16& r, PixBlk16& g, PixBlk16& b) {
    transformRGBTiles(cmm::rgbGrid(cmm::RgbTable::drawing), cmm::matchRgb16, r, g, b);
}

void matchDrawTiles16(PixBlk16& r, PixBlk16& g, PixBlk16& b) {
    transformRGBTiles(cmm::rgbGrid(cmm::RgbTable::drawing), cmm::matchRgb16Fine, r, g, b);
}

void cmykPreviewTiles(PixBlk16& r, PixBlk16& g, PixBlk16& b, int32_t kind) {
    if (kind == 1) {
        // The preview table is read coarse at either depth.
        transformRGBTiles(cmm::rgbGrid(cmm::RgbTable::preview), cmm::matchRgb16, r, g, b);
        return;
    }
    // Other kinds leave the tiles untouched.
    if (kind < 2 || kind > 6) return;
    PixBlk16 plates[4];
    rgbToCmykTiles(r, g, b, plates[0], plates[1], plates[2], plates[3]);
    if (kind == 2) {
        // Kind 2 shows the colour without its black plate.
        plates[3].setUniform(0);
        cmykToRgbTiles(plates[0], plates[1], plates[2], plates[3], r, g, b);
        return;
    }
    // Kinds 3 to 6 select plate 0 to 3, so 3 is cyan and 6 is black. The plate is shown inverted
    // as a grey image: no ink, 0, becomes white, 65535.
    PixBlk16& plate = plates[kind - 3];
    if (uniform(plate)) {
        r.setUniform(static_cast<uint16_t>(0xFFFF - plate.value));
    } else {
        const TileReader source(plate);
        uint16_t* out = overwrite(r);
        for (int i = 0; i < kTileSamples; ++i)
            out[i] = static_cast<uint16_t>(0xFFFF - source.samples()[i]);
    }
    g = r;
    b = r;
}

// The mask is 0xFFFF where the colour lies inside the CMYK gamut and 0 elsewhere.
void gamutMaskTile(const PixBlk16& r, const PixBlk16& g, const PixBlk16& b, PixBlk16& mask) {
    if (uniform(r) && uniform(g) && uniform(b)) {
        mask.setUniform(cmm::isInCmykGamut(r.value, g.value, b.value) ? 0xFFFF : 0);
        return;
    }
    const TileReader rs(r), gs(g), bs(b);
    uint16_t* out = overwrite(mask);
    for (int i = 0; i < kTileSamples; ++i)
        out[i] = cmm::isInCmykGamut(rs.samples()[i], gs.samples()[i], bs.samples()[i]) ? 0xFFFF : 0;
    // A mask whose samples all came out equal need not keep its block.
    mask.compact();
}

// Writes two bytes per sample into separate halves of out, which must hold 2 * kTileSamples bytes:
// the top four bits go first, the next four a whole row later. 0xABCD gives 10 and 11; its low
// byte is dropped.
void gridSplitRow(uint8_t* out, const uint16_t* samples) {
    for (int i = 0; i < kTileSamples; ++i) {
        out[i] = static_cast<uint8_t>(samples[i] >> 12);
        out[kTileSamples + i] = static_cast<uint8_t>((samples[i] >> 8) & 15);
    }
}

}  // namespace JQ
