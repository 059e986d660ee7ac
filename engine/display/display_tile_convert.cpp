// The display conversions of whole 64 x 64 tiles: ordered dithers and the colour mode.
#include <algorithm>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/color/tiles/tile_color_convert.h"
#include "engine/display/display_settings.h"

namespace JQ {

namespace {

// The 4 x 4 Bayer matrix of the 16-to-8-bit dither (row y mod 4, column x mod 4).
constexpr uint8_t kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
// Thresholds of the 32-level dither.
constexpr uint8_t kLevelThresholds[4][4] = {{0, 4, 1, 5}, {6, 2, 7, 3}, {1, 5, 0, 4}, {7, 3, 6, 2}};

// Per 8-bit value: bits 10..14 the level q = floor(31 v / 255), bits 5..9 the fraction
// f = ceil((31 v - 255 q) / 31), bits 0..4 the low field 7 (0 for v = 0).
struct LevelEntry {
    int q, f, low;
};

LevelEntry levelEntryOf(int v) {
    // Black gets a low field of 0 as well, so it stays exactly 0 instead of becoming 7.
    if (v == 0) return {0, 0, 0};
    // For v = 100, q is 12 with remainder 40, so f = 70 / 31 = 2. Thresholds 0 and 1 then raise
    // the level to 13, and the others leave it at 12.
    const int q = 31 * v / 255;
    const int f = (31 * v - 255 * q + 30) / 31;
    return {q, f, 7};
}

int resolvedMode(int32_t mode) {
    return mode == displayModeCurrent ? displayColorMode() : mode;
}

// The plain conversion: the high byte of every sample; uniform stays uniform.
void plainTo8(const PixBlk16& src, PixBlk8& dst) {
    dst.convertFrom16(src);
}

// Reads the 16-bit curve directly, so ensureDisplayTables must have run first.
uint8_t tableHigh(uint16_t v) {
    return static_cast<uint8_t>(displayTable16()[v] >> 8);
}

}  // namespace

void convertPlane16To8Dithered(const uint16_t* src, uint8_t* dst, int32_t width, int32_t rows) {
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint16_t v = src[y * width + x];
            const int h = v >> 8;
            const int l = v & 0xFF;
            // For 0x8050 the low byte is 80: threshold 0 gives 129, while threshold 8 asks for
            // more than 128 and leaves 128. A low byte of 0 never rounds up, and one above 240
            // does so everywhere.
            const bool up = l > 16 * kBayer4[y & 3][x & 3];
            dst[y * width + x] = static_cast<uint8_t>(up ? std::min(255, h + 1) : h);
        }
}

void convertTile16To8Dithered(const PixBlk16& src, PixBlk8& dst) {
    uint16_t scratch[kTileSamples];
    const uint16_t* samples = src.readData(scratch);
    // Every sample of dst is written, so its former content is not needed.
    convertPlane16To8Dithered(samples, dst.overwritableData(), kTileSide, kTileSide);
    dst.dirty = 1;
}

void convertRgbTiles16To8Dithered(const PixBlk16 src[3], PixBlk8 dst[3]) {
    for (int c = 0; c < 3; ++c) convertTile16To8Dithered(src[c], dst[c]);
}

void ditherPlaneTo5Bits(uint8_t* plane, int32_t width, int32_t rows) {
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t& v = plane[y * width + x];
            const LevelEntry e = levelEntryOf(v);
            // The level cannot pass 31: q reaches 31 only at v = 255, where f is 0. Level 13 is
            // stored as 13 * 8 + 7 = 111.
            const int q = e.f > kLevelThresholds[y & 3][x & 3] ? e.q + 1 : e.q;
            v = static_cast<uint8_t>((q * 8) | e.low);
        }
}

void ditherTileTo5Bits(PixBlk8& tile) {
    // The dither reads each old sample before replacing it, hence writableData here and not
    // overwritableData.
    ditherPlaneTo5Bits(tile.writableData(), kTileSide, kTileSide);
    tile.dirty = 1;
}

void ditherRgbTilesTo5Bits(PixBlk8 rgb[3]) {
    for (int c = 0; c < 3; ++c) ditherTileTo5Bits(rgb[c]);
}

void correctRgbTiles8(PixBlk8 rgb[3], int32_t mode) {
    mode = resolvedMode(mode);
    if (mode == displayModeNone) return;
    if (mode == displayModeMatch) {
        // Matching works on 16-bit tiles, so the samples are widened, matched in place and
        // narrowed again.
        PixBlk16 wide[3];
        for (int c = 0; c < 3; ++c) wide[c].copyFrom(rgb[c]);
        matchDisplayTiles(wide[0], wide[1], wide[2]);
        for (int c = 0; c < 3; ++c) rgb[c].convertFrom16(wide[c]);
        return;
    }
    ensureDisplayTables();
    if (!displayCorrectionActive()) return;
    // Three uniform tiles need one lookup each and stay uniform. A single tile with a block sends
    // all three through the sample loop.
    if (!rgb[0].hasBlock() && !rgb[1].hasBlock() && !rgb[2].hasBlock()) {
        for (int c = 0; c < 3; ++c)
            rgb[c].setUniform(static_cast<uint16_t>(tableHigh(rgb[c].value) * 257));
        return;
    }
    const uint16_t* pair = displayPairTable();
    for (int c = 0; c < 3; ++c) {
        uint8_t* bytes = rgb[c].writableData();
        // Stepping by two leaves no sample over, since a 64 x 64 tile has an even number of them.
        for (int i = 0; i < kTileSamples; i += 2) {
            // One lookup corrects the pair: the entry of (second byte, first byte).
            const uint16_t out = pair[(bytes[i + 1] << 8) | bytes[i]];
            bytes[i] = static_cast<uint8_t>(out);
            bytes[i + 1] = static_cast<uint8_t>(out >> 8);
        }
        rgb[c].dirty = 1;
    }
}

void convertRgbTiles16To8Corrected(const PixBlk16 src[3], PixBlk8 dst[3], int32_t mode) {
    mode = resolvedMode(mode);
    if (mode == displayModeMatch) {
        // matchDisplayTiles changes its arguments, so it gets copies and the const source tiles
        // stay as they were.
        PixBlk16 copies[3] = {src[0], src[1], src[2]};
        matchDisplayTiles(copies[0], copies[1], copies[2]);
        for (int c = 0; c < 3; ++c) plainTo8(copies[c], dst[c]);
        return;
    }
    // Both the uniform path and the sample loop below read the tables, so they are brought up to
    // date first.
    if (mode == displayModeTable) ensureDisplayTables();
    // Any mode value other than matching or the table, and a table without effect, ends in the
    // plain high-byte conversion.
    if (mode != displayModeTable || !displayCorrectionActive()) {
        for (int c = 0; c < 3; ++c) plainTo8(src[c], dst[c]);
        return;
    }
    if (!src[0].hasBlock() && !src[1].hasBlock() && !src[2].hasBlock()) {
        for (int c = 0; c < 3; ++c)
            dst[c].setUniform(static_cast<uint16_t>(tableHigh(src[c].value) * 257));
        return;
    }
    const uint8_t* t8 = displayTable8();
    uint16_t scratch[kTileSamples];
    // One scratch buffer serves all three channels because each is fully converted before the next
    // is read.
    for (int c = 0; c < 3; ++c) {
        const uint16_t* in = src[c].readData(scratch);
        uint8_t* out = dst[c].overwritableData();
        // Only the high byte selects the entry, so 0x8000 and 0x80FF give the same result.
        for (int i = 0; i < kTileSamples; ++i) out[i] = t8[in[i] >> 8];
        dst[c].dirty = 1;
    }
}

}  // namespace JQ
