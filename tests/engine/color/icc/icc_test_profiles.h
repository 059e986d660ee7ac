/*
 * Describes the test profiles by formulas instead of stored bytes. The printer and scanner
 * functions fill a LutSpec with curve and grid functions, lutTag samples these into a tag, and the
 * profile functions join the tags to a header with profile(). loadBytes then takes the finished
 * bytes to the reader. The colorant and white constants are also used by the tests to work out
 * their expected values.
 */
#pragma once
// Small profiles of each kind the reader serves, made by the test writer: a matrix/TRC monitor,
// a lut16 CMYK printer with L*a*b* connection space, and a lut8 RGB scanner.

#include <cmath>

#include "engine/color/icc/icc_profile.h"
#include "tests/engine/color/icc/icc_test_writer.h"

namespace icc_test {

// X, Y and Z of each primary. The three add up to 0.9643, 1.0, 0.8251, so full red, green and blue
// land on kD50 within rounding.
inline constexpr double kRed[3] = {0.4361, 0.2225, 0.0139};
inline constexpr double kGreen[3] = {0.3851, 0.7169, 0.0971};
inline constexpr double kBlue[3] = {0.1431, 0.0606, 0.7141};
inline constexpr double kD50[3] = {0.9642, 1.0, 0.8249};

// n must be at least 2, because positions are divided by n - 1. The first entry is 0 and the last
// 65535.
inline std::vector<uint16_t> sampledCurve(int n, double gamma) {
    std::vector<uint16_t> c(n);
    for (int i = 0; i < n; ++i)
        c[i] = uint16_t(std::lround(std::pow(double(i) / (n - 1), gamma) * 65535.0));
    return c;
}

// Red: a 256-entry gamma 2.2 table; green: gamma 0x0233 as one entry; blue: 1024 entries.
inline Bytes monitorProfile() {
    // The header tests compute their cuts from the 8 tags listed here, so adding or removing one
    // means changing those numbers as well.
    return profile({}, {{"desc", descTag("Test monitor")},
                        {"wtpt", xyzTag(kD50[0], kD50[1], kD50[2])},
                        {"rXYZ", xyzTag(kRed[0], kRed[1], kRed[2])},
                        {"gXYZ", xyzTag(kGreen[0], kGreen[1], kGreen[2])},
                        {"bXYZ", xyzTag(kBlue[0], kBlue[1], kBlue[2])},
                        {"rTRC", curveTag(sampledCurve(256, 2.2))},
                        {"gTRC", curveTag({0x0233})},
                        {"bTRC", curveTag(sampledCurve(1024, 1.8))}});
}

// L*a*b* values written in the version 2 lut16 encoding (L* 100 at 0xFF00).
inline void labToLut16(double l, double a, double b, double* out) {
    // The results are fractions of 65535, as lutTag expects: L* 100 gives 65280 / 65535, and a* 0
    // gives 32768 / 65535.
    out[0] = l * 652.80 / 65535.0;
    out[1] = (a + 128.0) * 256.0 / 65535.0;
    out[2] = (b + 128.0) * 256.0 / 65535.0;
}

// A paper white of L* 92 darkening with ink; shift varies the tables per intent.
inline LutSpec printerAToB(double shift, int grid = 9) {
    LutSpec s{.bits = 16,
              .inputs = 4,
              .outputs = 3,
              .grid = grid,
              .inputEntries = 256,
              .outputEntries = 256};
    s.inputCurve = [](int, double v) { return std::pow(v, 0.9); };
    // shift is captured by value because the function is called after printerAToB has returned.
    s.clut = [shift](const double* in, double* out) {
        const double c = in[0], m = in[1], y = in[2], k = in[3];
        // Without ink L* is 92 - shift. Full C, M and Y leave a factor of 0.15 and full K one of
        // 0.2, so at shift 0 all four inks give 92 * 0.15 * 0.2 = 2.76 and L* stays positive.
        const double l = (92.0 - shift) * (1.0 - 0.8 * k) * (1.0 - 0.35 * c - 0.4 * m - 0.1 * y);
        const double a = 45.0 * m - 25.0 * c - 8.0 * y + shift;
        const double b = 55.0 * y - 30.0 * c - 10.0 * m;
        labToLut16(l, a, b, out);
    };
    return s;
}

inline LutSpec printerBToA(double shift, int grid = 9) {
    LutSpec s{.bits = 16,
              .inputs = 3,
              .outputs = 4,
              .grid = grid,
              .inputEntries = 256,
              .outputEntries = 256};
    // The inputs are encoded values in 0 .. 1, not L*a*b* units. This is a smooth table but not
    // the inverse of printerAToB, so a round trip doesn't return the same ink. Slightly negative
    // results, such as -0.05 for l = 1 and a = 1, are clamped to 0 by lutTag.
    s.clut = [shift](const double* in, double* out) {
        const double l = in[0], a = in[1], b = in[2];
        out[0] = 0.9 * (1.0 - l) + 0.1 * (0.5 - a) + shift * 0.01;
        out[1] = 0.8 * (1.0 - l) + 0.2 * a;
        out[2] = 0.7 * (1.0 - l) + 0.3 * b;
        out[3] = 0.5 * (1.0 - l);
    };
    return s;
}

// The grid size sets the cost: four inputs take 9^4 = 6561 points at the default and 81 at grid 3.
// The two pairs differ by a shift of 4, and there is no saturation pair.
inline Bytes printerProfile(uint32_t headerIntent = 0, int grid = 9) {
    Header h{.deviceClass = "prtr",
             .colorSpace = "CMYK",
             .connectionSpace = "Lab ",
             .intent = headerIntent};
    return profile(h, {{"desc", descTag("Test printer")},
                       {"wtpt", xyzTag(0.85, 0.88, 0.72)},
                       {"A2B0", lutTag(printerAToB(0.0, grid))},
                       {"B2A0", lutTag(printerBToA(0.0, grid))},
                       {"A2B1", lutTag(printerAToB(4.0, grid))},
                       {"B2A1", lutTag(printerBToA(4.0, grid))}});
}

inline LutSpec scannerAToB(int grid = 9) {
    LutSpec s{.bits = 8, .inputs = 3, .outputs = 3, .grid = grid};
    s.inputCurve = [](int, double v) { return std::pow(v, 1.0 / 1.6); };
    s.clut = [](const double* in, double* out) {
        const double r = in[0], g = in[1], b = in[2];
        const double l = 100.0 * (0.25 * r + 0.65 * g + 0.1 * b);
        // The lut8 encoding: L* over 100, a* and b* offset by 128 over 255. Equal r, g and b give
        // 128 / 255, which is neutral.
        out[0] = l / 100.0;
        out[1] = (50.0 * (r - g) + 128.0) / 255.0;
        out[2] = (40.0 * (g - b) + 128.0) / 255.0;
    };
    return s;
}

inline Bytes scannerProfile(int grid = 9) {
    Header h{.deviceClass = "scnr", .colorSpace = "RGB ", .connectionSpace = "Lab "};
    return profile(h, {{"desc", descTag("Test scanner")},
                       {"wtpt", xyzTag(kD50[0], kD50[1], kD50[2])},
                       {"A2B0", lutTag(scannerAToB(grid))}});
}

// The default intent of -1 leaves the choice to the profile's header. The same p may be loaded
// again, as the tests do.
inline bool loadBytes(JQ::IccProfile& p, const Bytes& bytes, int32_t intent = -1) {
    JQ::IccMemorySource source(bytes);
    return p.load(source, intent);
}

}  // namespace icc_test
