#pragma once
// ICC profiles (version 2 layout) of RGB and CMYK monitors, printers and scanners: what the
// colour-matching tables builder needs from a profile, and the transforms between device colours
// and CIE XYZ (white Y = 1). Profiles are untrusted input: every count and size is checked
// against the bytes that remain and the format's limits before anything is allocated, and a tag
// that fails to read counts as absent.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/color/icc/byte_source.h"
#include "engine/color/matching/color_vec3.h"

namespace JQ {

// Header codes. The numbers are the ones the settings store and the tables builder pass around.
enum IccDeviceClass : int32_t { iccMonitor = 0, iccPrinter = 1, iccScanner = 2 };
enum IccColorSpace : int32_t { iccSpaceRgb = 2, iccSpaceCmyk = 3 };
enum IccConnectionSpace : int32_t { iccPcsXyz = 0, iccPcsLab = 1 };
enum IccIntent : int32_t {
    iccChooseIntent = -1,  // as an argument: let the profile decide
    iccPerceptual = 0,
    iccRelativeColorimetric = 1,
    iccSaturation = 2,
    iccAbsoluteColorimetric = 3
};

// The tags the reader keeps, in the order of IccParseState's slots.
enum class IccTag : int32_t {
    A2B0,
    A2B1,
    A2B2,
    B2A0,
    B2A1,
    B2A2,
    rTRC,
    gTRC,
    bTRC,
    rXYZ,
    gXYZ,
    bXYZ,
    wtpt,
    gamt,
    desc,
    count
};

struct IccTagSlot {
    int32_t signature = -1;  // -1: the tag is absent
    uint32_t offset = 0;     // from the start of the file
    uint32_t size = 0;
    bool present() const { return signature != -1; }
};

// What one header read gives: codes, the header's intent and illuminant, and the tag table.
struct IccParseState {
    std::array<uint8_t, 128> header{};
    int32_t deviceClass = -1;
    int32_t colorSpace = -1;
    int32_t connectionSpace = -1;
    int32_t headerIntent = 0;
    ColorVec3 illuminant;
    std::array<IccTagSlot, static_cast<size_t>(IccTag::count)> slots{};

    const IccTagSlot& slot(IccTag tag) const { return slots[static_cast<size_t>(tag)]; }
};

// One lut8 ('mft1') or lut16 ('mft2') tag. Entries are kept as read (8 or 16 bits each).
struct IccLut {
    int32_t bits = 0;                // 8, 16, or 0 when nothing was read
    int32_t inputTableLength = 0;    // lut8: 256 * inputs; lut16: entries of one input table
    int32_t outputTableLength = 0;   // lut8: 256 * outputs; lut16: entries of one output table
    int32_t clutValues = 0;          // outputs * gridPoints^inputs
    std::array<double, 9> matrix{};  // e00 .. e22, applied to three-input luts only
    int32_t inputs = 0;
    int32_t outputs = 0;
    int32_t gridPoints = 0;
    double gridStep = 0.0;  // 1 / (gridPoints - 1)
    std::vector<uint16_t> inputTables;
    std::vector<uint16_t> clut;
    std::vector<uint16_t> outputTables;

    static constexpr int32_t kMaxChannels = 15;

    // Replaces this lut by the tag in slot; false (this emptied) when it is absent, short,
    // not a lut8 or lut16, or its counts are outside the format's limits or the file.
    bool read(IccByteSource& source, const IccTagSlot& slot);
    int32_t inputEntries() const { return bits == 8 ? 256 : inputTableLength; }
    int32_t outputEntries() const { return bits == 8 ? 256 : outputTableLength; }
    // out receives one value in 0 .. 1 per output; false unless the lut has 3 (4) inputs.
    bool evaluate3(const double in[3], std::span<double, kMaxChannels> out) const;
    bool evaluate4(const double in[4], std::span<double, kMaxChannels> out) const;
};

// Tone curve of one RGB channel and its inverse, entries 0 .. 65535.
struct IccCurve {
    std::vector<uint16_t> entries;
    std::vector<uint16_t> inverse;
    double gamma = 1.0;  // a one-entry curve's exponent
    int32_t count() const { return static_cast<int32_t>(entries.size()); }
};

class IccProfile {
  public:
    struct Flags {
        bool mediaWhite = false;
        bool colorant[3] = {false, false, false};  // red, green, blue
        bool curve[3] = {false, false, false};
        bool aToB = false;
        bool bToA = false;
        bool gamut = false;
    };

    int32_t deviceClass = -1;
    int32_t colorSpace = -1;
    int32_t connectionSpace = -1;
    Flags flags;
    ColorVec3 illuminant;
    ColorVec3 mediaWhite;
    std::array<ColorVec3, 3> colorants;
    // Inverse of the matrix whose rows are the colorants; valid only when all three were read
    // and the matrix is not singular.
    std::array<double, 9> inverseColorants{};
    bool inverseColorantsValid = false;
    std::array<IccCurve, 3> curves;
    IccLut aToB;
    IccLut bToA;
    IccLut gamut;  // read and flagged; nothing evaluates it
    int32_t renderingIntent = 0;

    // False when the file cannot be opened or its header is refused. Luts whose channel counts
    // do not fit their role (device side in, connection space out, or the reverse) are dropped.
    bool load(const char* path, int32_t intent);
    bool load(IccByteSource& source, int32_t intent);

    // Device colours to and from XYZ; false (nothing written) for a profile of the other colour
    // space, a lut transform without its lut or a matrix transform without a usable matrix.
    bool transform16(uint16_t r, uint16_t g, uint16_t b, double* x, double* y, double* z) const;
    bool xyzToRgb(double x, double y, double z, uint16_t* r, uint16_t* g, uint16_t* b) const;
    bool cmykToXyz(uint16_t c, uint16_t m, uint16_t y, uint16_t k, double* x, double* yy,
                   double* z) const;
    bool xyzToCmyk(double x, double y, double z, uint16_t* c, uint16_t* m, uint16_t* yy,
                   uint16_t* k) const;
};

struct IccProfileInfo {
    int32_t deviceClass = 0;
    int32_t colorSpace = 0;
    int32_t connectionSpace = 0;
    bool usable = false;
    int32_t headerIntent = 0;
    bool perceptual = false;            // A2B0 and B2A0
    bool relativeColorimetric = false;  // A2B1 and B2A1
    bool saturation = false;            // A2B2 and B2A2
    bool absoluteColorimetric = false;  // A2B1, B2A1 and wtpt
    bool gamut = false;                 // gamt
};

// Header and tag table; false for a short header or table or a class, space or connection
// space outside the accepted sets.
bool readIccHeader(IccByteSource& source, IccParseState& state);
// The XYZ numbers of an XYZ tag.
bool readXyzTag(IccByteSource& source, const IccTagSlot& slot, ColorVec3& out);
// A curve tag's entries and their inverse; a curve of no entries fails.
bool readCurveTag(IccByteSource& source, const IccTagSlot& slot, IccCurve& out);
// The inverse of a curve sampled at the same number of points.
std::vector<uint16_t> invertCurve(std::span<const uint16_t> curve);

// Whether the settings dialog may offer the profile; info is cleared first.
bool probeIccProfile(const char* path, IccProfileInfo& info);
bool probeIccProfile(IccByteSource& source, IccProfileInfo& info);
// The desc tag's text, always terminated, or null.
std::unique_ptr<char[]> readIccDescription(const char* path);
std::unique_ptr<char[]> readIccDescription(IccByteSource& source);

// Helpers of the transforms.
double interpolateCurve(double x, std::span<const uint16_t> table, int32_t bits);
ColorVec3 decodeLab(double x, double y, double z, int32_t bits);
ColorVec3 encodeLab(const ColorVec3& lab, int32_t bits);

}  // namespace JQ
