#pragma once
// Process-wide display settings (colour mode, gamma, the two dither switches), the correction
// tables behind them and the conversions that bring 16-bit RGB tiles to the screen's 8 bits.
// Every change of a setting makes every registered view cache redraw. User-interface thread only.

#include <cstdint>

namespace JQ {

class PixBlk8;
class PixBlk16;
struct RgbTiles;

// 0 no correction, 1 table correction, 2 colour matching.
enum DisplayColorMode : int32_t {
    displayModeNone = 0,
    displayModeTable = 1,
    displayModeMatch = 2,
    displayModeCurrent = -1,  // as an argument: the current displayColorMode
};

int32_t displayColorMode();
float displayGamma();
float displayContrast();
bool displayGammaTablesInUse();  // set by the first setDisplayGamma, never cleared
bool displayDither();            // high-colour screens: dither to 32 levels per channel
bool displayAltConversion();     // true-colour screens: 16 to 8 bits with an ordered dither

void setDisplayColorMode(int32_t mode);
// Draws mode 1 through the gamma tables of this gamma. NaN changes nothing, and so does the
// current gamma once the gamma tables are in use.
void setDisplayGamma(float gamma);
void setDisplayDither(bool on);
void setDisplayAltConversion(bool on);

// The gamma and the default curve as at program start (the tables built again on their next
// use), so that a start of the program in a process that ran it before begins from the same
// display.
void resetDisplayGamma();

// Builds the tables on first use; afterwards only setDisplayGamma rebuilds them.
void ensureDisplayTables();
// The 256-entry 8-bit curve, the 65536-entry 16-bit curve and the pair table (entry h * 256 + l
// corrects the two bytes l, h of a little-endian word at once). Valid after ensureDisplayTables.
const uint8_t* displayTable8();
const uint16_t* displayTable16();
const uint16_t* displayPairTable();
// Mode 1 corrects only when this holds (gamma not 1, or the default curve's contrast not ~0).
bool displayCorrectionActive();

// The gamma curve (sRGB-like transfer to the power g) into both curves.
void buildGammaTables(float g, uint8_t table8[256], uint16_t table16[65536]);
// The default curve: a cubic Bezier through (0, 0) and (1, 1) whose inner control points lie at
// (0.5 - p, 0.5 + p).
void buildContrastTable(float p, uint8_t table[256]);
void buildPairTable(const uint8_t t8[256], uint16_t pair[65536]);

// 0x00BBGGRR through the display mode (-1: current); modes other than 1 and 2 leave it whole.
uint32_t convertToDisplayRGB(uint32_t rgb, int32_t mode);
// trunc(255 (v / 255)^(1 / gamma)), 0 for v = 0; a gamma of 0 or less (or NaN) clamps the
// result into 0 .. 255 instead of meeting infinity.
int32_t displayGammaValue(float gamma, uint8_t v);
// The checker drawn behind transparent areas: 8 x 8 squares, grey 0xCC00 on even rows of the
// squares whose column and row add up even, white elsewhere. Built on the first call.
const RgbTiles& displayColorTables();

// --- tile conversions (plain forms) ---
// 16 to 8 bits: h + 1 (at most 255) where the low byte exceeds 16 x the Bayer threshold.
void convertPlane16To8Dithered(const uint16_t* src, uint8_t* dst, int32_t width, int32_t rows);
void convertTile16To8Dithered(const PixBlk16& src, PixBlk8& dst);
void convertRgbTiles16To8Dithered(const PixBlk16 src[3], PixBlk8 dst[3]);
// 8-bit samples to 32 levels in place, by a 4 x 4 threshold matrix.
void ditherPlaneTo5Bits(uint8_t* plane, int32_t width, int32_t rows);
void ditherTileTo5Bits(PixBlk8& tile);
void ditherRgbTilesTo5Bits(PixBlk8 rgb[3]);
// The display mode applied in place to 8-bit tiles, and 16 to 8 bits with the mode in one pass.
void correctRgbTiles8(PixBlk8 rgb[3], int32_t mode);
void convertRgbTiles16To8Corrected(const PixBlk16 src[3], PixBlk8 dst[3], int32_t mode);

}  // namespace JQ
