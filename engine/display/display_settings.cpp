/*
 * Keeps the display settings and their correction tables in one shared state object. A setter
 * returns early when nothing changes; otherwise it updates the state and then notifies the views.
 * Tables are built at once by setDisplayGamma, or on demand by ensureDisplayTables when marked
 * stale. The table getters only hand out pointers, so ensureDisplayTables has to run before them.
 * The 8-bit curve is the source of the pair table and, without a chosen gamma, of the 16-bit curve
 * too.
 */
#include "engine/display/display_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/bitmap/runtime/aligned_buffer.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/color/display/display_registry.h"
#include "engine/color/matching/color_lookups.h"

namespace JQ {

namespace {

constexpr int32_t kLargeTableEntries = 65536;
constexpr float kStartGamma = 2.2f;

struct DisplayState {
    int32_t colorMode = displayModeTable;
    float gamma = kStartGamma;
    float contrast = 0.05f;
    bool gammaTables = false;
    bool dither = false;
    bool altConversion = false;
    // Set at start and by resetDisplayGamma, cleared only by ensureDisplayTables.
    bool tablesStale = true;
    bool checkerStale = true;
    uint8_t table8[256] = {};
    RowBuffer16 table16;
    RowBuffer16 pairTable;
};

// Constructed on the first call, so code running during static initialisation elsewhere can
// already use the settings.
DisplayState& state() {
    static DisplayState s;
    return s;
}

void sizeLargeTables(DisplayState& s) {
    s.table16.resize(kLargeTableEntries);
    s.pairTable.resize(kLargeTableEntries);
}

// Order matters: the large buffers need their size before they are filled, and the pair table
// reads the finished table8.
void buildFromGamma(DisplayState& s) {
    sizeLargeTables(s);
    buildGammaTables(s.gamma, s.table8, s.table16.data());
    buildPairTable(s.table8, s.pairTable.data());
}

// The sRGB-like transfer of b to the power g, as a 16-bit level. The threshold is 0.00304, not
// sRGB's 0.0031308: the curve must keep its shape where the two pieces meet in these tables.
int32_t gammaLevel(double b, double g) {
    const double c = b < 0.00304 ? 12.92 * b : 1.055 * std::pow(b, 0.4166666666666667) - 0.055;
    // The added 0.5 turns the truncating conversion below into rounding to the nearest level.
    const double v = std::pow(c, g) * 65535.0 + 0.5;
    // A gamma of 0 or less meets infinity at c = 0: clamp before the conversion.
    if (!(v > 0.0)) return 0;
    if (v >= 65535.0) return 65535;
    return static_cast<int32_t>(v);
}

}  // namespace

int32_t displayColorMode() {
    return state().colorMode;
}
float displayGamma() {
    return state().gamma;
}
float displayContrast() {
    return state().contrast;
}
bool displayGammaTablesInUse() {
    return state().gammaTables;
}
bool displayDither() {
    return state().dither;
}
bool displayAltConversion() {
    return state().altConversion;
}

void setDisplayColorMode(int32_t mode) {
    if (mode == state().colorMode) return;
    state().colorMode = mode;
    notifyDisplayViews();
}

void setDisplayGamma(float gamma) {
    DisplayState& s = state();
    // The gamma the program starts with still draws through the default curve: a first call with
    // that same gamma must switch to the gamma tables too, or one stored gamma would give two
    // displays depending on whether another gamma was tried before.
    if (std::isnan(gamma) || (gamma == s.gamma && s.gammaTables)) return;
    s.gammaTables = true;
    s.gamma = gamma;
    buildFromGamma(s);
    // Notified last, so that a redraw started from here finds the new gamma and its tables.
    notifyDisplayViews();
}

void resetDisplayGamma() {
    DisplayState& s = state();
    if (!s.gammaTables && s.gamma == kStartGamma) return;
    s.gamma = kStartGamma;
    s.gammaTables = false;
    // The default curve is not rebuilt here; the tables keep the old gamma until the next
    // ensureDisplayTables.
    s.tablesStale = true;
    notifyDisplayViews();
}

void setDisplayDither(bool on) {
    if (on == state().dither) return;
    state().dither = on;
    notifyDisplayViews();
}

void setDisplayAltConversion(bool on) {
    if (on == state().altConversion) return;
    state().altConversion = on;
    notifyDisplayViews();
}

void ensureDisplayTables() {
    DisplayState& s = state();
    if (!s.tablesStale) return;
    applyDisplayCacheSize(displayCacheSize());
    if (s.gammaTables) {
        buildFromGamma(s);
    } else {
        buildContrastTable(s.contrast, s.table8);
        sizeLargeTables(s);
        buildPairTable(s.table8, s.pairTable.data());
        // The 16-bit curve is the 8-bit one in steps of 256 inputs: inputs 0x4000 to 0x40FF all
        // give table8[0x40] * 257, which repeats that byte in both halves.
        for (int32_t i = 0; i < kLargeTableEntries; ++i)
            s.table16.data()[i] = static_cast<uint16_t>(s.table8[i >> 8] * 257);
    }
    s.tablesStale = false;
}

const uint8_t* displayTable8() {
    return state().table8;
}
const uint16_t* displayTable16() {
    return state().table16.data();
}
const uint16_t* displayPairTable() {
    return state().pairTable.data();
}

bool displayCorrectionActive() {
    const DisplayState& s = state();
    if (s.gammaTables) return s.gamma != 1.0f;
    // The negated comparison also counts a NaN contrast as active. The starting contrast of 0.05
    // is well above the limit.
    return !(std::fabs(s.contrast) < 0.001f);
}

void buildGammaTables(float g, uint8_t table8[256], uint16_t table16[65536]) {
    // Takes the high byte without rounding, so a level of 0x80FF becomes 0x80.
    for (int i = 0; i < 256; ++i) table8[i] = static_cast<uint8_t>(gammaLevel(i / 255.0, g) >> 8);
    for (int j = 0; j < 65536; ++j) table16[j] = static_cast<uint16_t>(gammaLevel(j / 65535.0, g));
}

void buildContrastTable(float p, uint8_t table[256]) {
    // Both inner control points coincide at (d, 1 - d), which for p = 0.05 is (0.45, 0.55). Their
    // two Bezier terms therefore merge into the single factor 3t(1 - t) below.
    const double d = 0.5 - double{p};
    // The curve gives x and y from t, so the table is filled by walking t finely. At p = 0.05 one
    // step moves 255x by at most about 0.41, so no index is skipped; where several samples share
    // an index, the last one stays.
    for (int i = 0; i < 1024; ++i) {
        const double t = i / 1023.0;
        const double s = 3.0 * t * (1.0 - t);
        const double x = t * t * t + d * s;
        const double y = t * t * t + (1.0 - d) * s;
        const int32_t index = std::clamp(static_cast<int32_t>(255.0 * x), 0, 255);
        const int32_t value = std::clamp(static_cast<int32_t>(65535.0 * y), 0, 65535);
        table[index] = static_cast<uint8_t>(value >> 8);
    }
}

void buildPairTable(const uint8_t t8[256], uint16_t pair[65536]) {
    for (int h = 0; h < 256; ++h)
        for (int l = 0; l < 256; ++l) pair[h * 256 + l] = static_cast<uint16_t>(t8[l] | t8[h] << 8);
}

uint32_t convertToDisplayRGB(uint32_t rgb, int32_t mode) {
    if (mode == displayModeCurrent) mode = displayColorMode();
    if (mode == displayModeTable) {
        ensureDisplayTables();
        const uint8_t* t = displayTable8();
        // Only three bytes are looked up, so the top byte of the result is 0, unlike the unchanged
        // return at the end.
        return uint32_t{t[rgb & 0xFF]} | uint32_t{t[(rgb >> 8) & 0xFF]} << 8 |
               uint32_t{t[(rgb >> 16) & 0xFF]} << 16;
    }
    if (mode == displayModeMatch) {
        // Multiplying by 257 spreads a byte over the full 16-bit range, 0xFF to 0xFFFF, and the
        // shift by 8 afterwards recovers a byte.
        uint16_t r = static_cast<uint16_t>((rgb & 0xFF) * 257);
        uint16_t g = static_cast<uint16_t>(((rgb >> 8) & 0xFF) * 257);
        uint16_t b = static_cast<uint16_t>(((rgb >> 16) & 0xFF) * 257);
        cmm::matchRgbTable5(&r, &g, &b);
        return uint32_t(r >> 8) | uint32_t(g >> 8) << 8 | uint32_t(b >> 8) << 16;
    }
    return rgb;
}

int32_t displayGammaValue(float gamma, uint8_t v) {
    // Zero leaves before the logarithm, which would be minus infinity.
    if (v == 0) return 0;
    // The power is formed through base-10 logarithms: v = 64 with gamma 2 gives about 127.75,
    // truncated to 127.
    const double level = 255.0 * std::pow(10.0, std::log10(v / 255.0) / gamma);
    if (!(level > 0.0)) return 0;
    return level >= 255.0 ? 255 : static_cast<int32_t>(level);
}

const RgbTiles& displayColorTables() {
    static RgbTiles checker;
    DisplayState& s = state();
    if (s.checkerStale) {
        for (PixBlk16* tile : {&checker.r, &checker.g, &checker.b})
            for (int y = 0; y < kTileSide; ++y)
                for (int x = 0; x < kTileSide; ++x) {
                    // At (0, 0) the sum is 0 and the row even, so grey; at (8, 0) the sum is 1, so
                    // white; at (0, 1) the odd row makes it white.
                    const bool grey = (x / 8 + y / 8) % 2 == 0 && y % 2 == 0;
                    const uint16_t v = grey ? 0xCC00 : 0xFFFF;
                    // While a tile has no block, its single value stands for every sample, so
                    // equal samples need no write. Once it has a block, each sample is set.
                    if (tile->hasBlock() || tile->value != v) tile->setSample(x, y, v);
                }
        s.checkerStale = false;
    }
    return checker;
}

}  // namespace JQ
