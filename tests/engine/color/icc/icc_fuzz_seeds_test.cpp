// Writes the fuzz seeds of the ICC reader when LUMICRAFT_ICC_SEED_DIR names a folder:
//   LUMICRAFT_ICC_SEED_DIR=tests/fuzz/seeds/icc_profile build/tests/engine/color/test_engine_color
// Every seed also has to load, so a change of the writer that breaks one shows here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/engine/color/icc/icc_test_profiles.h"

using namespace icc_test;

namespace {

// Builds a small table with a 3-point grid and 2-entry curves, which keeps the seeds short even
// with four inputs (3 x 3 x 3 x 3 = 81 grid points).
LutSpec smallLut(int bits, int inputs, int outputs) {
    LutSpec s{.bits = bits,
              .inputs = inputs,
              .outputs = outputs,
              .grid = 3,
              .inputEntries = 2,
              .outputEntries = 2};
    // Captures the count by value, since the function outlives this call. Inputs of 0 to 1 map to
    // 0.2 to 0.8; a fourth output reuses the first input, so at least three inputs are needed.
    s.clut = [outputs](const double* in, double* out) {
        for (int o = 0; o < outputs; ++o) out[o] = 0.2 + 0.6 * in[o % 3];
    };
    return s;
}

std::vector<std::pair<std::string, Bytes>> seeds() {
    // ICC signatures are four characters long, so shorter names carry a trailing space.
    const Header printer{.deviceClass = "prtr", .colorSpace = "CMYK", .connectionSpace = "Lab "};
    const Header scanner{.deviceClass = "scnr", .colorSpace = "RGB ", .connectionSpace = "Lab "};
    // The monitor seed mixes curve forms: 16 samples, a single entry that ICC reads as a gamma
    // (0x0233 / 256 is about 2.2), and a curve with a flat step, where two inputs share one
    // output.
    return {
        {"monitor_matrix.icc", profile({}, {{"desc", descTag("monitor")},
                                            {"wtpt", xyzTag(0.9642, 1.0, 0.8249)},
                                            {"rXYZ", xyzTag(0.4361, 0.2225, 0.0139)},
                                            {"gXYZ", xyzTag(0.3851, 0.7169, 0.0971)},
                                            {"bXYZ", xyzTag(0.1431, 0.0606, 0.7141)},
                                            {"rTRC", curveTag(sampledCurve(16, 2.2))},
                                            {"gTRC", curveTag({0x0233})},
                                            {"bTRC", curveTag({0, 0x8000, 0x8000, 0xFFFF})}})},
        {"printer_lut16.icc", profile(printer, {{"desc", descTag("printer", false)},
                                                {"wtpt", xyzTag(0.85, 0.88, 0.72)},
                                                {"A2B0", lutTag(smallLut(16, 4, 3))},
                                                {"B2A0", lutTag(smallLut(16, 3, 4))},
                                                {"A2B1", lutTag(smallLut(16, 4, 3))},
                                                {"B2A1", lutTag(smallLut(16, 3, 4))},
                                                {"gamt", lutTag(smallLut(16, 3, 1))}})},
        {"scanner_lut8.icc",
         profile(scanner, {{"desc", descTag("scanner")}, {"A2B0", lutTag(smallLut(8, 3, 3))}})},
    };
}

}  // namespace

TEST(IccFuzzSeeds, SeedsLoadAndAreWrittenOnRequest) {
    const char* folder = std::getenv("LUMICRAFT_ICC_SEED_DIR");
    for (const auto& [name, bytes] : seeds()) {
        JQ::IccProfile p;
        EXPECT_TRUE(loadBytes(p, bytes)) << name;
        // Loading is not enough: colours must be convertible through a table or through an
        // invertible colorant matrix. The monitor seed has no tables and depends on the second.
        EXPECT_TRUE(p.flags.aToB || p.inverseColorantsValid) << name;
        if (folder == nullptr) continue;
        // The stream creates no folders, so the named one has to exist. Binary mode keeps the
        // bytes unchanged, and a file of the same name is replaced.
        std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
}
