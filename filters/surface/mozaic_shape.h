#pragma once
// The cell shapes of the polygon and gradation mosaics, read from Env/Polygon.moz and
// Env/Grad.moz: a map of region numbers (1..49, 0 outside the cell) with a lattice pitch A x B,
// and for gradation cells a signed shade per map position.
//
// File: int32 count; count int32 offsets from the end of that table; at each, an int32 record
// size and the record: int32 W, H, A, B; W x H region bytes; (gradation) W x H shade bytes.
// All integers little-endian. A file is outside input: every count, offset and size is checked
// against the file, and anything that does not fit gives the one-region 1 x 1 fallback.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

struct MozShape {
    static constexpr int32_t kMaxSide = 1024;
    static constexpr int32_t kRegions = 50;  // accumulators 0..49; 0 marks no region
    int32_t width = 1;
    int32_t height = 1;
    int32_t pitchA = 1;
    int32_t pitchB = 1;
    std::vector<uint8_t> regions{1};  // W x H, row by row
    std::vector<int8_t> shades{0};    // W x H; all 0 for polygon cells

    static MozShape fallback() { return MozShape{}; }
    bool isFallback() const { return width == 1 && height == 1 && regions[0] == 1; }
};

enum class MozFileKind { kPolygon, kGradation };

// Shape `index` (0-based) of a file's bytes; the fallback for anything malformed or missing.
// Region numbers of 50 and more read as 0.
MozShape parseMozShape(std::span<const uint8_t> file, int32_t index, MozFileKind kind);
// The number of shapes the file's header announces and its table holds; 0 when malformed.
int32_t mozShapeCount(std::span<const uint8_t> file);
// Reads the file and parses shape `index`; the fallback when it does not read.
MozShape loadMozShape(const std::filesystem::path& file, int32_t index, MozFileKind kind);
// Env/Polygon.moz or Env/Grad.moz in the program's Env folder.
std::filesystem::path mozShapeFile(MozFileKind kind);
