#pragma once
// Colour-matching lookups on 16-bit values through the process-wide cell tables that
// initColorMatchTables fills from a ColorMatchTables object. Coarse forms interpolate in 1/16
// cell steps through precomputed weights (results are multiples of 257); fine forms in 1/4096
// steps. Grid point n of an axis stands for the value n * 4096. The lookups need a prior
// initColorMatchTables (the library's start-up installs the tables).

#include <cstdint>

namespace JQ {
class ColorMatchTables;
}

namespace JQ::cmm {

// The four RGB-to-RGB cell tables, by the number of their `.ycm` chunk.
enum class RgbTable { preview = 3, display = 5, scanner = 6, drawing = 7 };

// (Re)fills every cell table and both weight tables, sets the gamut threshold, installs the
// lookups as the library's RGB <-> CMYK converters and tells the display that colours changed.
void initColorMatchTables(const ColorMatchTables& tables);
inline void installColorMatchTables(const ColorMatchTables& tables) {
    initColorMatchTables(tables);
}
// Called after every initColorMatchTables; the display registry installs it.
void setDisplayChangeHook(void (*hook)());
bool displayChangeHookInstalled();
// True once initColorMatchTables has run (the lookups may be used).
bool tablesInstalled();
// Back to the state before the first initColorMatchTables, as a new process starts: for tests
// of the start-up installation.
void resetTablesForTesting();

void rgbToCmyk16(uint16_t r, uint16_t g, uint16_t b, uint16_t* c, uint16_t* m, uint16_t* y,
                 uint16_t* k);
void rgbToCmyk16Fine(uint16_t r, uint16_t g, uint16_t b, uint16_t* c, uint16_t* m, uint16_t* y,
                     uint16_t* k);
void cmykToRgb16(uint16_t c, uint16_t m, uint16_t y, uint16_t k, uint16_t* r, uint16_t* g,
                 uint16_t* b);
void cmykToRgb16Fine(uint16_t c, uint16_t m, uint16_t y, uint16_t k, uint16_t* r, uint16_t* g,
                     uint16_t* b);

// An RGB-to-RGB cell table (null before the first initColorMatchTables).
const uint8_t* rgbGrid(RgbTable table);
// Replaces R, G, B by their lookup in a cell table of 24-byte cells.
void matchRgb16(const uint8_t* grid, uint16_t* r, uint16_t* g, uint16_t* b);
void matchRgb16Fine(const uint8_t* grid, uint16_t* r, uint16_t* g, uint16_t* b);
void matchRgbTable3(uint16_t* r, uint16_t* g, uint16_t* b);
void matchRgbTable5(uint16_t* r, uint16_t* g, uint16_t* b);
void matchRgbTable7(uint16_t* r, uint16_t* g, uint16_t* b);
void matchRgbTable6Fine(uint16_t* r, uint16_t* g, uint16_t* b);
void matchRgbTable7Fine(uint16_t* r, uint16_t* g, uint16_t* b);

// The interpolated round-trip error (16-bit) and the printable test: strictly below the threshold.
uint16_t rgbGamutError16(uint16_t r, uint16_t g, uint16_t b);
bool isInCmykGamut(uint16_t r, uint16_t g, uint16_t b);
// trunc(gamut limit * 65535) of the last tables installed; 10000 before the first.
int32_t gamutThreshold();

// Weight entry z * 256 + y * 16 + x of the RGB (x = R's fraction) and CMY (x = C's) tables:
// eight bytes per entry (null before the first initColorMatchTables).
const uint8_t* rgbWeights();
const uint8_t* cmyWeights();

}  // namespace JQ::cmm
