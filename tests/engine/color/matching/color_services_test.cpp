// The start-up services of the colour tables: ICC profiles behind the grid builders, and the
// display registry told after every installation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "engine/color/display/display_registry.h"
#include "engine/color/icc/icc_profile.h"
#include "engine/color/matching/cmm_install.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "tests/engine/color/icc/icc_test_profiles.h"

namespace {

using JQ::ColorMatchTables;
using JQ::ColorVec3;

// Runs each test with the colour services installed and takes the profile loader and the display
// hook away afterwards, since both are global. Profiles go through real files, because the tables
// are given paths; the same bytes are also loaded directly to work out the expected grid values.
class ColorServices : public ::testing::Test {
  protected:
    void SetUp() override { JQ::installColorMatchServices(); }
    void TearDown() override {
        JQ::setProfileLoader(nullptr);
        JQ::cmm::setDisplayChangeHook(nullptr);
        for (const std::string& f : files) std::remove(f.c_str());
    }

    // The process id keeps parallel runs apart, but within one test each file needs its own name
    // or it overwrites the earlier one. The unnamed stream closes at the end of its statement, so
    // the file is complete before its path is handed out.
    std::string writeFile(const char* name, const icc_test::Bytes& bytes) {
        const std::string path =
            ::testing::TempDir() + "color_services_" + std::to_string(::getpid()) + "_" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        files.push_back(path);
        return path;
    }

    // Uses EXPECT because ASSERT returns without a value and cannot stand in a function that
    // returns a profile. After a failed load the caller carries on with that profile.
    static JQ::IccProfile load(const icc_test::Bytes& bytes, int32_t intent = -1) {
        JQ::IccProfile p;
        EXPECT_TRUE(icc_test::loadBytes(p, bytes, intent));
        return p;
    }

    std::vector<std::string> files;
};

// The 16-bit device input of grid step n: trunc(n / 16 x 65535).
uint16_t gridInput(int n) {
    // Step 8 gives 32767 and step 1 gives 4095, not the 4096 used for the CMYK grid steps further
    // down.
    return static_cast<uint16_t>(n / 16.0 * 65535);
}

// Clamps before the cast, since converting a double that is out of range for int is undefined. A
// rounded white, 255 + 0.5, also comes back to 255 here.
int clampByte(double v) {
    return static_cast<int>(std::clamp(v, 0.0, 255.0));
}

// The working-RGB bytes a device-to-XYZ result becomes, truncated or rounded.
void workingBytes(double x, double y, double z, bool rounded, int out[3]) {
    // A component of 0.5 scales to 127.5, which becomes 127 when truncated and 128 when rounded.
    // The monitor grid is checked with the first form, the scanner and CMYK-to-RGB grids with the
    // second.
    const ColorVec3 rgb = ColorVec3::xyzToWorkingRgb({x, y, z});
    const double add = rounded ? 0.5 : 0.0;
    out[0] = clampByte(rgb.x * 255 + add);
    out[1] = clampByte(rgb.y * 255 + add);
    out[2] = clampByte(rgb.z * 255 + add);
}

// A sample of grid nodes (i, j, k), k innermost: corners, the middle and off-diagonal points.
constexpr int kNodes[][3] = {{0, 0, 0},  {16, 16, 16}, {8, 8, 8},
                             {0, 5, 16}, {16, 3, 9},   {2, 15, 7}};

TEST_F(ColorServices, MonitorScannerAndPrinterGridsFollowTheProfilesTransforms) {
    const icc_test::Bytes monitorBytes = icc_test::monitorProfile();
    const icc_test::Bytes scannerBytes = icc_test::scannerProfile();
    const JQ::IccProfile monitor = load(monitorBytes);
    const JQ::IccProfile scanner = load(scannerBytes);
    ColorMatchTables fallback;
    fallback.sizeTables();
    ColorMatchTables t;
    t.setMonitorProfile(writeFile("monitor.icc", monitorBytes).c_str());
    t.setScannerProfile(writeFile("scanner.icc", scannerBytes).c_str(), false);
    // Reads the path stored by setMonitorProfile, so that call has to come first. One profile then
    // serves both directions: device to XYZ for the monitor grid and XYZ to device for the printer
    // grid.
    t.setPrinterProfile(t.monitorProfile.c_str());
    ASSERT_TRUE(t.build(&fallback));
    for (const auto& node : kNodes) {
        // B is the outermost axis and R the innermost. Node {0, 5, 16} gives (0 x 17 + 5) x 17 +
        // 16 = 101, so its three bytes start at 303, and its input is full red, green 20479 and no
        // blue.
        const int index = (node[0] * 17 + node[1]) * 17 + node[2];
        const uint16_t r = gridInput(node[2]), g = gridInput(node[1]), b = gridInput(node[0]);
        double x, y, z;
        int want[3];
        ASSERT_TRUE(monitor.transform16(r, g, b, &x, &y, &z));
        workingBytes(x, y, z, false, want);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(t.monitorGrid.data()[index * 3 + ch], want[ch], 1) << "monitor " << index;
        ASSERT_TRUE(scanner.transform16(r, g, b, &x, &y, &z));
        workingBytes(x, y, z, true, want);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(t.scannerGrid.data()[index * 3 + ch], want[ch], 1) << "scanner " << index;
        // This direction starts from the exact fractions n / 16, not from truncated 16-bit inputs,
        // and the expected byte is the high byte of the device value. The tolerance of 1 allows
        // for a different last rounding.
        const ColorVec3 xyz =
            ColorVec3::workingRgbToXyz({node[2] / 16.0, node[1] / 16.0, node[0] / 16.0});
        uint16_t device[3];
        ASSERT_TRUE(monitor.xyzToRgb(xyz.x, xyz.y, xyz.z, &device[0], &device[1], &device[2]));
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(t.printerGrid.data()[index * 3 + ch], device[ch] >> 8, 1)
                << "printer " << index;
    }
}

TEST_F(ColorServices, CmykGridsFollowTheProfileAtTheChosenIntent) {
    const icc_test::Bytes bytes = icc_test::printerProfile();
    // Loaded at the same intent as the one given to setCmykProfile, because the intent can select
    // other transforms in the profile and so other expected values.
    const JQ::IccProfile printer = load(bytes, JQ::iccRelativeColorimetric);
    ColorMatchTables fallback;
    fallback.sizeTables();
    ColorMatchTables t;
    t.setCmykProfile(writeFile("cmyk.icc", bytes).c_str(), JQ::iccRelativeColorimetric, 0.15);
    ASSERT_TRUE(t.build(&fallback));
    // Nodes (K, Y, M, C), C innermost; the 17th step is 65535.
    const int cmykNodes[][4] = {{0, 0, 0, 0}, {16, 16, 16, 16}, {3, 8, 12, 1}, {0, 16, 0, 7}};
    for (const auto& n : cmykNodes) {
        // 16 x 4096 is 65536, which would wrap to 0 in a uint16_t and turn full ink into none.
        auto step = [](int v) { return static_cast<uint16_t>(v == 16 ? 65535 : v * 4096); };
        double x, y, z;
        // The node lists K first while the call takes C first, hence the reversed indices. Node
        // {3, 8, 12, 1} means C 4096, M 49152, Y 32768 and K 12288, at grid index 17256.
        ASSERT_TRUE(printer.cmykToXyz(step(n[3]), step(n[2]), step(n[1]), step(n[0]), &x, &y, &z));
        int want[3];
        workingBytes(x, y, z, true, want);
        const int index = ((n[0] * 17 + n[1]) * 17 + n[2]) * 17 + n[3];
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(t.cmykToRgb.data()[index * 3 + ch], want[ch], 1) << "cmyk node " << index;
    }
    for (const auto& node : kNodes) {
        const int index = (node[0] * 17 + node[1]) * 17 + node[2];
        const ColorVec3 xyz =
            ColorVec3::workingRgbToXyz({node[2] / 16.0, node[1] / 16.0, node[0] / 16.0});
        uint16_t c, m, yy, k;
        ASSERT_TRUE(printer.xyzToCmyk(xyz.x, xyz.y, xyz.z, &c, &m, &yy, &k));
        const uint16_t want[4] = {c, m, yy, k};
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_NEAR(t.rgbToCmyk.data()[index * 4 + ch], want[ch] >> 8, 1) << "node " << index;
    }
}

// A profile that cannot be used does not make build fail. The grid is sized and filled with 77
// beforehand, so an overwrite at its first or last byte would show.
TEST_F(ColorServices, ARefusedProfileLeavesItsGridAsItWas) {
    ColorMatchTables fallback;
    fallback.sizeTables();
    ColorMatchTables t;
    t.sizeTables();
    std::fill_n(t.monitorGrid.data(), t.monitorGrid.size, uint8_t{77});
    t.setMonitorProfile(writeFile("not_a_profile.icc", icc_test::Bytes(300, 0x41)).c_str());
    ASSERT_TRUE(t.build(&fallback));
    EXPECT_EQ(t.monitorGrid.data()[0], 77);
    EXPECT_EQ(t.monitorGrid.data()[JQ::kRgbGridBytes - 1], 77);
}

struct CountingView final : JQ::DisplayView {
    int heard = 0;
    void displayChanged() override { ++heard; }
};

// Installing the same tables twice must notify twice: views are told of each installation, not
// only of changed contents. The view is a local object registered by address, so it has to be
// removed before it goes out of scope.
TEST_F(ColorServices, EveryTableInstallationTellsTheRegisteredViews) {
    CountingView view;
    JQ::addDisplayView(&view);
    ColorMatchTables t;
    t.sizeTables();
    JQ::cmm::initColorMatchTables(t);
    EXPECT_EQ(view.heard, 1);
    JQ::cmm::initColorMatchTables(t);
    EXPECT_EQ(view.heard, 2);
    JQ::removeDisplayView(&view);
}

}  // namespace
