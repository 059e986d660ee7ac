#pragma once
// The colour-matching tables: seven grids of 17 points an axis over the working RGB space (and a
// four-dimensional CMYK grid), read from and written to `.ycm` files or built from ICC profiles,
// then expanded into the cell tables of the lookups. Every table has its exact size once read,
// sized or built; the profile paths, intent and thresholds live only in memory.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/bitmap/runtime/aligned_buffer.h"
#include "engine/color/matching/color_vec3.h"

namespace JQ {

inline constexpr int32_t kGridPoints = 17;
inline constexpr int32_t kGrid3Nodes = 17 * 17 * 17;         // 4913
inline constexpr int32_t kGrid4Nodes = 17 * 17 * 17 * 17;    // 83521
inline constexpr int32_t kRgbToCmykBytes = kGrid3Nodes * 4;  // 19652
inline constexpr int32_t kGamutErrorBytes = kGrid3Nodes;     // 4913
inline constexpr int32_t kCmykToRgbBytes = kGrid4Nodes * 3;  // 250563
inline constexpr int32_t kRgbGridBytes = kGrid3Nodes * 3;    // 14739
inline constexpr int32_t kYcmFileBytes = 334184;

// Cell tables the lookups interpolate in (sizes in bytes).
inline constexpr int32_t kCells = 4096;
inline constexpr int32_t kRgbCellTableBytes = kCells * 24;   // eight corners of three channels
inline constexpr int32_t kCmykCellTableBytes = kCells * 32;  // eight corners of four channels
inline constexpr int32_t kGamutCellTableBytes = kCells * 8;
inline constexpr int32_t kCmykPlaneBytes = kGrid4Nodes * 4;  // one output channel's points

// A loaded profile as the grid builders sample it. Device values are 16-bit; XYZ has white Y = 1.
class ProfileTransforms {
  public:
    virtual ~ProfileTransforms() = default;
    virtual ColorVec3 deviceToXyz(const uint16_t device[3]) = 0;
    virtual void xyzToDevice(const ColorVec3& xyz, uint16_t device[3]) = 0;
    virtual ColorVec3 cmykToXyz(const uint16_t cmyk[4]) = 0;
    virtual void xyzToCmyk(const ColorVec3& xyz, uint16_t cmyk[4]) = 0;
};
// Loads a profile for an intent (-1: the profile's own); null when it cannot be read.
using ProfileLoader = std::unique_ptr<ProfileTransforms> (*)(const char* path, int32_t intent);
// Installed by the profile reader at start-up; until then every builder fails.
void setProfileLoader(ProfileLoader loader);
bool profileLoaderInstalled();

// Destinations of expandInto, each of the size named beside it.
struct ColorMatchCells {
    std::span<uint8_t> rgbToCmyk;   // kCmykCellTableBytes
    std::span<uint8_t> roundTrip;   // kRgbCellTableBytes (table 3, the preview)
    std::span<uint8_t> cmykPlanes;  // 3 * kCmykPlaneBytes: red, green, blue planes
    std::span<uint8_t> gamut;       // kGamutCellTableBytes
    std::span<uint8_t> monitor;     // kRgbCellTableBytes (table 5, the display)
    std::span<uint8_t> scanner;     // kRgbCellTableBytes (table 6)
    std::span<uint8_t> printer;     // kRgbCellTableBytes (table 7, drawing)
};

class ColorMatchTables {
  public:
    AlignedBuffer rgbToCmyk;     // 17^3 nodes: C, M, Y, K
    AlignedBuffer gamutError;    // 17^3 nodes: largest channel error of RGB -> CMYK -> RGB
    AlignedBuffer cmykToRgb;     // 17^4 nodes (K, Y, M, C; C innermost): R, G, B
    AlignedBuffer rgbRoundTrip;  // 17^3 nodes: RGB after RGB -> CMYK -> RGB
    AlignedBuffer monitorGrid;   // 17^3 nodes: R, G, B from the monitor profile
    AlignedBuffer scannerGrid;   // 17^3 nodes: R, G, B from the scanner profile
    AlignedBuffer printerGrid;   // 17^3 nodes: device R, G, B from the printer profile
    std::string monitorProfile;
    std::string scannerProfile;
    std::string printerProfile;
    std::string cmykProfile;
    int32_t renderingIntent = 0;   // 0 perceptual, 1 relative, 2 saturation, 3 absolute
    int32_t linearizeScanner = 0;  // scanner inputs raised to 2.2 before the profile
    double gamutThreshold = 0.15;
    int32_t gamutThreshold16 = 9830;  // trunc(gamutThreshold * 65535)

    // Defaults, then read(fileName); a null name leaves the tables unallocated.
    explicit ColorMatchTables(const char* fileName = nullptr);

    // Reads a `.ycm` file. False for a null name or no file to read (missing, a folder, not
    // opened). A short file or a chunk of the wrong length is refused whole with
    // JQ::errMalformed. Unless it reads, the tables keep what they held (tables given their size
    // just now are zero).
    bool read(const char* fileName);
    // The same from the file's bytes: refused whole with JQ::errMalformed.
    void readBytes(std::span<const uint8_t> bytes);
    bool write(const char* fileName) const;

    void setMonitorProfile(const char* path);
    void setScannerProfile(const char* path, bool linearize);
    void setPrinterProfile(const char* path);
    // intent -1 keeps the current one.
    void setCmykProfile(const char* path, int32_t intent, double threshold);

    // Builds each grid from its profile, or copies the fallback's; false when a grid has
    // neither. A profile that cannot be read leaves its grid as it was.
    bool build(const ColorMatchTables* fallback);

    // Gives every table its exact size; a table already of that size keeps its contents,
    // a new one is zero.
    void sizeTables();

    // Writes the grids into the lookups' cell and point layouts.
    void expandInto(const ColorMatchCells& cells) const;
    void expandGrids(const ColorMatchCells& cells) const { expandInto(cells); }
};

// The grid builders, each sampling a loaded profile into one or more tables.
void buildDeviceToWorkingGrid(ProfileTransforms& profile, uint8_t* grid);
void buildScannerGrid(ProfileTransforms& profile, bool linearize, uint8_t* grid);
void buildWorkingToDeviceGrid(ProfileTransforms& profile, uint8_t* grid);
void buildCmykGrids(ProfileTransforms& profile, ColorMatchTables& tables);

}  // namespace JQ
