/*
 * Interpolates 16-bit colours in process-wide byte tables. Initialisation expands the tables into
 * shared buffers, builds the weights, sets the threshold and installs the converters; lookups then
 * read that state through one global pointer. The top four bits of a value select a cell and the
 * bits below give the fraction inside it. Coarse lookups use four fraction bits and stored
 * weights, fine ones all twelve and weights worked out per call. A new installation refills the
 * same buffers, so grid pointers handed out earlier show the new contents.
 */
#include "engine/color/matching/color_lookups.h"

#include "engine/bitmap/runtime/aligned_buffer.h"
#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/color/matching/color_match_tables.h"

namespace JQ::cmm {

namespace {

// Bytes from a CMYK point to the same point one K level up (17^3 points of 4 bytes).
constexpr int32_t kNextKLevel = kGrid3Nodes * 4;

struct Grids {
    AlignedBuffer rgbToCmyk{kCmykCellTableBytes};
    AlignedBuffer table3{kRgbCellTableBytes};
    AlignedBuffer table5{kRgbCellTableBytes};
    AlignedBuffer table6{kRgbCellTableBytes};
    AlignedBuffer table7{kRgbCellTableBytes};
    AlignedBuffer gamut{kGamutCellTableBytes};
    // One plane for each of R, G and B, indexed by CMYK point.
    AlignedBuffer cmykPlanes{3 * kCmykPlaneBytes};
    AlignedBuffer rgbWeights{kCells * 8};
    AlignedBuffer cmyWeights{kCells * 8};
};

// Allocated on the first init, released at exit.
Grids* g_grids = nullptr;
int32_t g_gamutThreshold = 10000;
void (*g_displayChangeHook)() = nullptr;

// The buffers are created once, but the pointer is set on each call, so an initialisation after
// resetTablesForTesting finds them again.
Grids& grids() {
    static Grids instance;
    g_grids = &instance;
    return instance;
}

// Byte k (corner bits: 4 first axis, 2 second, 1 third) of an entry is the product of one
// factor per axis over 16; byte 0 takes 256 minus the others, modulo 256.
void buildWeights(uint8_t* table, int firstBit, int secondBit, int thirdBit) {
    for (int z = 0; z < 16; ++z) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                uint8_t* entry = table + (z * 256 + y * 16 + x) * 8;
                int sum = 0;
                for (int k = 1; k < 8; ++k) {
                    // x, y, z are fractions of the axes whose bits are firstBit, secondBit,
                    // thirdBit.
                    const int fx = (k & firstBit) ? x : 16 - x;
                    const int fy = (k & secondBit) ? y : 16 - y;
                    const int fz = (k & thirdBit) ? z : 16 - z;
                    // At least one factor is a fraction of at most 15 because k is not 0, so the
                    // product is at most 15 * 16 * 16 / 16 = 240 and fits a byte.
                    entry[k] = static_cast<uint8_t>(fx * fy * fz / 16);
                    sum += entry[k];
                }
                // Takes up the truncation losses: for x = y = z = 15 the others sum to 252 and
                // this becomes 4. For x = y = z = 0 the weight 256 wraps to 0, so lookups must
                // handle that entry themselves.
                entry[0] = static_cast<uint8_t>((256 - sum) & 0xFF);
            }
        }
    }
}

int cellOf(uint16_t r, uint16_t g, uint16_t b) {
    return (b >> 12) * 256 + (g >> 12) * 16 + (r >> 12);
}

// Keeps bits 8 to 11 and drops the low byte: 0x1880 lies in cell 1 with fraction 8.
int fractionEntry(uint16_t first, uint16_t second, uint16_t third) {
    return ((third >> 8) & 15) * 256 + ((second >> 8) & 15) * 16 + ((first >> 8) & 15);
}

// Coarse lookup of channels outputs in a cell table of channels x 8 bytes per cell.
template <int Channels>
void coarseLookup(const uint8_t* table, uint16_t r, uint16_t g, uint16_t b, uint16_t* out) {
    const uint8_t* cell = table + cellOf(r, g, b) * Channels * 8;
    const int e = fractionEntry(r, g, b);
    // On a grid point the stored weights are all 0, so the corner is read directly. Multiplying by
    // 257 repeats the byte in both halves, taking 255 to 65535.
    if (e == 0) {
        for (int ch = 0; ch < Channels; ++ch) out[ch] = static_cast<uint16_t>(cell[ch * 8] * 257);
        return;
    }
    const uint8_t* w = g_grids->rgbWeights.data() + e * 8;
    for (int ch = 0; ch < Channels; ++ch) {
        const uint8_t* corners = cell + ch * 8;
        uint32_t sum = 0;
        for (int k = 0; k < 8; ++k) sum += uint32_t{corners[k]} * w[k];
        // The weights total 256, so the shifted sum stays within a byte. Corners 100 and 200 at
        // fraction 8 along one axis give (12800 + 25600) >> 8 = 150, stored as 38550.
        out[ch] = static_cast<uint16_t>((sum >> 8) * 257);
    }
}

// The 1/4096 weights of the eight corners of an RGB cell (corner 4 dr + 2 dg + db); the far
// corner takes what the others leave of 4096.
void fineWeights3(uint16_t r, uint16_t g, uint16_t b, uint32_t w[8]) {
    const uint32_t fr = r & 4095;
    const uint32_t fg = g & 4095;
    const uint32_t fb = b & 4095;
    uint32_t sum = 0;
    for (int k = 0; k < 7; ++k) {
        const uint32_t a = (k & 4) ? fr : 4096 - fr;
        const uint32_t c = (k & 2) ? fg : 4096 - fg;
        const uint32_t d = (k & 1) ? fb : 4096 - fb;
        // Dividing between the multiplications keeps each product within 4096 * 4096; multiplying
        // all three at once could reach 2^36 and overflow.
        w[k] = ((a * c) / 4096) * d / 4096;
        sum += w[k];
    }
    w[7] = 4096 - sum;
}

template <int Channels>
void fineLookup(const uint8_t* table, uint16_t r, uint16_t g, uint16_t b, uint16_t* out) {
    const uint8_t* cell = table + cellOf(r, g, b) * Channels * 8;
    uint32_t w[8];
    fineWeights3(r, g, b, w);
    for (int ch = 0; ch < Channels; ++ch) {
        const uint8_t* corners = cell + ch * 8;
        uint32_t sum = 0;
        // Cannot overflow: the weights total 4096, so the sum is at most 65535 * 4096, below 2^32.
        for (int k = 0; k < 8; ++k) sum += uint32_t{corners[k]} * 257u * w[k];
        out[ch] = static_cast<uint16_t>(sum / 4096);
    }
}

// C varies fastest, then M, Y and K. Each index is at most 15, which leaves the neighbour at 16
// inside the 17 points of an axis.
int32_t cmykPoint(uint16_t c, uint16_t m, uint16_t y, uint16_t k) {
    return (((k >> 12) * kGridPoints + (y >> 12)) * kGridPoints + (m >> 12)) * kGridPoints +
           (c >> 12);
}

const uint8_t* cmykPlane(int ch) {
    return g_grids->cmykPlanes.data() + static_cast<size_t>(ch) * kCmykPlaneBytes;
}

void installedCmykToRgb(uint16_t c, uint16_t m, uint16_t y, uint16_t k, uint16_t& r, uint16_t& g,
                        uint16_t& b) {
    cmykToRgb16(c, m, y, k, &r, &g, &b);
}

void installedRgbToCmyk(uint16_t r, uint16_t g, uint16_t b, uint16_t& c, uint16_t& m, uint16_t& y,
                        uint16_t& k) {
    rgbToCmyk16(r, g, b, &c, &m, &y, &k);
}

}  // namespace

// The display hook runs last, so views that redraw from it meet finished tables, weights and
// converters.
void initColorMatchTables(const ColorMatchTables& tables) {
    Grids& gr = grids();
    tables.expandInto({.rgbToCmyk = {gr.rgbToCmyk.data(), gr.rgbToCmyk.bytes()},
                       .roundTrip = {gr.table3.data(), gr.table3.bytes()},
                       .cmykPlanes = {gr.cmykPlanes.data(), gr.cmykPlanes.bytes()},
                       .gamut = {gr.gamut.data(), gr.gamut.bytes()},
                       .monitor = {gr.table5.data(), gr.table5.bytes()},
                       .scanner = {gr.table6.data(), gr.table6.bytes()},
                       .printer = {gr.table7.data(), gr.table7.bytes()}});
    buildWeights(gr.rgbWeights.data(), 4, 2, 1);  // R 4, G 2, B 1
    buildWeights(gr.cmyWeights.data(), 4, 1, 2);  // C 4, M 1, Y 2
    g_gamutThreshold = static_cast<int32_t>(tables.gamutThreshold * 65535);
    setColorConverters(installedCmykToRgb, installedRgbToCmyk);
    if (g_displayChangeHook) g_displayChangeHook();
}

void setDisplayChangeHook(void (*hook)()) {
    g_displayChangeHook = hook;
}

bool displayChangeHookInstalled() {
    return g_displayChangeHook != nullptr;
}

bool tablesInstalled() {
    return g_grids != nullptr;
}

// Only the pointer is cleared; the buffers stay allocated.
void resetTablesForTesting() {
    g_grids = nullptr;
    g_gamutThreshold = 10000;
    setColorConverters(nullptr, nullptr);
}

void rgbToCmyk16(uint16_t r, uint16_t g, uint16_t b, uint16_t* c, uint16_t* m, uint16_t* y,
                 uint16_t* k) {
    uint16_t out[4];
    coarseLookup<4>(g_grids->rgbToCmyk.data(), r, g, b, out);
    *c = out[0];
    *m = out[1];
    *y = out[2];
    *k = out[3];
}

void rgbToCmyk16Fine(uint16_t r, uint16_t g, uint16_t b, uint16_t* c, uint16_t* m, uint16_t* y,
                     uint16_t* k) {
    uint16_t out[4];
    fineLookup<4>(g_grids->rgbToCmyk.data(), r, g, b, out);
    *c = out[0];
    *m = out[1];
    *y = out[2];
    *k = out[3];
}

void cmykToRgb16(uint16_t c, uint16_t m, uint16_t y, uint16_t k, uint16_t* r, uint16_t* g,
                 uint16_t* b) {
    uint16_t* out[3] = {r, g, b};
    const int32_t at = cmykPoint(c, m, y, k) * 4;
    // Entry of the CMY fractions: C 4, M 1, Y 2 in the corner bits, as the point bytes lie.
    const int h = fractionEntry(c, m, y);
    const uint32_t kf = (k >> 8) & 15;
    if (kf == 0 && h == 0) {
        for (int ch = 0; ch < 3; ++ch) *out[ch] = static_cast<uint16_t>(cmykPlane(ch)[at] * 257);
        return;
    }
    uint32_t lower[8];
    uint32_t upper[8];
    const uint8_t* w = g_grids->cmyWeights.data() + h * 8;
    for (int i = 0; i < 8; ++i) {
        // Entry 0 stores 0 for its first corner, so the full weight is restored here when only K
        // has a fraction.
        const uint32_t weight = (i == 0 && h == 0) ? 256 : w[i];
        // Splits each weight between two K levels without losing any of it: 256 with kf = 4
        // becomes 64 above and 192 below.
        upper[i] = (weight * kf) >> 4;
        lower[i] = weight - upper[i];
    }
    for (int ch = 0; ch < 3; ++ch) {
        // A point's four bytes cover its M and Y corners. C varies fastest, so bytes 4 to 7 belong
        // to the next C point, and eight consecutive bytes give the whole CMY cell.
        const uint8_t* point = cmykPlane(ch) + at;
        uint32_t sum = 0;
        for (int i = 0; i < 8; ++i) sum += lower[i] * point[i] + upper[i] * point[kNextKLevel + i];
        *out[ch] = static_cast<uint16_t>((sum / 256) * 257);
    }
}

void cmykToRgb16Fine(uint16_t c, uint16_t m, uint16_t y, uint16_t k, uint16_t* r, uint16_t* g,
                     uint16_t* b) {
    uint16_t* out[3] = {r, g, b};
    const int32_t at = cmykPoint(c, m, y, k) * 4;
    const uint32_t fc = c & 4095;
    const uint32_t fm = m & 4095;
    const uint32_t fy = y & 4095;
    const uint32_t fk = k & 4095;
    // Corner bits: 1 M, 2 Y, 4 C (the byte within the point's eight), 8 K (the next level).
    uint32_t w[16];
    uint32_t sum = 0;
    for (int i = 0; i < 15; ++i) {
        const uint32_t cm = (((i & 4) ? fc : 4096 - fc) * ((i & 1) ? fm : 4096 - fm)) / 4096;
        const uint32_t yk = (((i & 2) ? fy : 4096 - fy) * ((i & 8) ? fk : 4096 - fk)) / 4096;
        // Working in pairs keeps the products within 32 bits. What truncation loses goes to corner
        // 15, so the total stays 4096.
        w[i] = cm * yk / 4096;
        sum += w[i];
    }
    w[15] = 4096 - sum;
    for (int ch = 0; ch < 3; ++ch) {
        const uint8_t* point = cmykPlane(ch) + at;
        uint32_t total = 0;
        for (int i = 0; i < 16; ++i) {
            const uint8_t v = point[(i & 8) ? kNextKLevel + (i & 7) : i];
            total += uint32_t{v} * 257u * w[i];
        }
        *out[ch] = static_cast<uint16_t>(total / 4096);
    }
}

const uint8_t* rgbGrid(RgbTable table) {
    if (!g_grids) return nullptr;
    switch (table) {
        case RgbTable::preview:
            return g_grids->table3.data();
        case RgbTable::display:
            return g_grids->table5.data();
        case RgbTable::scanner:
            return g_grids->table6.data();
        case RgbTable::drawing:
            return g_grids->table7.data();
    }
    return nullptr;
}

// The weights come from the shared tables even when the caller supplies the grid, so
// initColorMatchTables must have run. The fine form computes its own weights.
void matchRgb16(const uint8_t* grid, uint16_t* r, uint16_t* g, uint16_t* b) {
    uint16_t out[3];
    coarseLookup<3>(grid, *r, *g, *b, out);
    *r = out[0];
    *g = out[1];
    *b = out[2];
}

void matchRgb16Fine(const uint8_t* grid, uint16_t* r, uint16_t* g, uint16_t* b) {
    uint16_t out[3];
    fineLookup<3>(grid, *r, *g, *b, out);
    *r = out[0];
    *g = out[1];
    *b = out[2];
}

void matchRgbTable3(uint16_t* r, uint16_t* g, uint16_t* b) {
    matchRgb16(g_grids->table3.data(), r, g, b);
}
void matchRgbTable5(uint16_t* r, uint16_t* g, uint16_t* b) {
    matchRgb16(g_grids->table5.data(), r, g, b);
}
void matchRgbTable7(uint16_t* r, uint16_t* g, uint16_t* b) {
    matchRgb16(g_grids->table7.data(), r, g, b);
}
void matchRgbTable6Fine(uint16_t* r, uint16_t* g, uint16_t* b) {
    matchRgb16Fine(g_grids->table6.data(), r, g, b);
}
void matchRgbTable7Fine(uint16_t* r, uint16_t* g, uint16_t* b) {
    matchRgb16Fine(g_grids->table7.data(), r, g, b);
}

uint16_t rgbGamutError16(uint16_t r, uint16_t g, uint16_t b) {
    uint16_t out = 0;
    coarseLookup<1>(g_grids->gamut.data(), r, g, b, &out);
    return out;
}

// Errors come in steps of 257, so with the initial threshold of 10000, byte 38 (9766) passes and
// byte 39 (10023) does not.
bool isInCmykGamut(uint16_t r, uint16_t g, uint16_t b) {
    return static_cast<int32_t>(rgbGamutError16(r, g, b)) < g_gamutThreshold;
}

int32_t gamutThreshold() {
    return g_gamutThreshold;
}

const uint8_t* rgbWeights() {
    return g_grids ? g_grids->rgbWeights.data() : nullptr;
}
const uint8_t* cmyWeights() {
    return g_grids ? g_grids->cmyWeights.data() : nullptr;
}

}  // namespace JQ::cmm
