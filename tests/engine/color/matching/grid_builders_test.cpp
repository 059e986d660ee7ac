/*
 * Checks how 17-per-axis colour grids are built from profiles, with a fake profile whose results
 * can be worked out by hand. A test installs loadFake as the loader, names the profile paths and
 * calls build; the fake converts each node and logs its device and CMYK inputs in g_seen under
 * that path. Grids are then compared with the node values, and the logs show the order in which
 * nodes were visited. The linearising test skips the loader and hands a profile straight to one
 * builder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/grid_reference.h"

namespace {

using JQ::ColorMatchTables;
using JQ::ColorVec3;

// A profile whose device space is the working space itself: device values / 65535 are working
// R, G, B (and CMYK the complement rule without black). It records the inputs it was given.
struct Inputs {
    std::vector<std::vector<uint16_t>> device;
    std::vector<std::vector<uint16_t>> cmyk;
};

// Keeps only a reference to its log, so the log must outlive the profile. With black at zero, the
// conversions to and from each space undo one another, which is why identity grids and a zero
// gamut error can be expected.
class WorkingSpaceProfile : public JQ::ProfileTransforms {
  public:
    explicit WorkingSpaceProfile(Inputs& seen) : seen_(seen) {}

    ColorVec3 deviceToXyz(const uint16_t d[3]) override {
        seen_.device.push_back({d[0], d[1], d[2]});
        return ColorVec3::workingRgbToXyz({d[0] / 65535.0, d[1] / 65535.0, d[2] / 65535.0});
    }
    void xyzToDevice(const ColorVec3& xyz, uint16_t d[3]) override {
        const ColorVec3 rgb = ColorVec3::xyzToWorkingRgb(xyz);
        d[0] = static_cast<uint16_t>(std::lround(rgb.x * 65535));
        d[1] = static_cast<uint16_t>(std::lround(rgb.y * 65535));
        d[2] = static_cast<uint16_t>(std::lround(rgb.z * 65535));
    }
    ColorVec3 cmykToXyz(const uint16_t c[4]) override {
        seen_.cmyk.push_back({c[0], c[1], c[2], c[3]});
        // The ink and black each scale the light that is left: C = 0 with K = 0 gives 1, and full
        // K gives 0 in all three channels.
        auto ink = [&](int i) { return (65535 - c[i]) / 65535.0 * (65535 - c[3]) / 65535.0; };
        return ColorVec3::workingRgbToXyz({ink(0), ink(1), ink(2)});
    }
    void xyzToCmyk(const ColorVec3& xyz, uint16_t c[4]) override {
        const ColorVec3 rgb = ColorVec3::xyzToWorkingRgb(xyz);
        c[0] = static_cast<uint16_t>(std::lround((1 - rgb.x) * 65535));
        c[1] = static_cast<uint16_t>(std::lround((1 - rgb.y) * 65535));
        c[2] = static_cast<uint16_t>(std::lround((1 - rgb.z) * 65535));
        c[3] = 0;
    }

  private:
    Inputs& seen_;
};

// What each profile path was asked, kept after the builder has destroyed its profile.
std::map<std::string, Inputs> g_seen;

std::unique_ptr<JQ::ProfileTransforms> loadFake(const char* path, int32_t) {
    if (std::string(path) == "missing.icc") return nullptr;
    // Indexing creates the log on first use. std::map keeps references to its elements valid while
    // other paths are added, so several profiles can log at once.
    return std::make_unique<WorkingSpaceProfile>(g_seen[path]);
}

// Node (r, g, b) of a 17^3 grid stands for (r / 16, g / 16, b / 16).
int near(int n) {
    // For n = 8 the value 127.5 rounds to 128 where truncation gives 127, hence the tolerance of 1
    // in the comparisons.
    return static_cast<int>(std::lround(n / 16.0 * 255));
}

TEST(GridBuilders, WorkingSpaceProfilesGiveIdentityGridsAndNoGamutError) {
    JQ::setProfileLoader(loadFake);
    ColorMatchTables t;
    t.setMonitorProfile("monitor.icc");
    t.setScannerProfile("scanner.icc", false);
    t.setPrinterProfile("printer.icc");
    t.setCmykProfile("cmyk.icc", 1, 0.15);
    // Index 0 below must be the first call of this build. Clearing destroys the logs, so it may
    // not happen while a profile still refers to one.
    g_seen.clear();
    ASSERT_TRUE(t.build(nullptr));
    JQ::setProfileLoader(nullptr);
    for (int n = 0; n < 17; ++n) {
        // Inputs and truncating builders may land one below the exact node value.
        EXPECT_NEAR(colortest::grid3(t.monitorGrid, 3, n, 0, 0, 0), near(n), 1);
        EXPECT_NEAR(colortest::grid3(t.scannerGrid, 3, 0, n, 0, 1), near(n), 1);
        EXPECT_NEAR(colortest::grid3(t.printerGrid, 3, 0, 0, n, 2), near(n), 1);
        EXPECT_NEAR(colortest::grid3(t.rgbRoundTrip, 3, n, n, 16 - n, 2), near(16 - n), 1);
        EXPECT_EQ(colortest::grid3(t.gamutError, 1, n, 3, 16 - n, 0), 0);
        // 1 - 1/16 n of ink, high byte.
        EXPECT_NEAR(colortest::grid3(t.rgbToCmyk, 4, n, 0, 0, 0), 255 - near(n), 1);
    }
    // Device inputs: first channel innermost, trunc(n / 16 * 65535).
    const auto& inputs = g_seen["monitor.icc"].device;
    // 17 cubed nodes, at index (b * 17 + g) * 17 + r: entry 1 is one red step and entry 17 one
    // green step. 65535 / 16 = 4095.94 truncates to 4095.
    ASSERT_EQ(inputs.size(), 4913u);
    EXPECT_EQ(inputs[1], (std::vector<uint16_t>{4095, 0, 0}));
    EXPECT_EQ(inputs[17], (std::vector<uint16_t>{0, 4095, 0}));
    EXPECT_EQ(inputs[4912], (std::vector<uint16_t>{65535, 65535, 65535}));
    // CMYK steps of 4096, the last one 65535; C innermost, K outermost.
    const auto& cmyk = g_seen["cmyk.icc"].cmyk;
    // The grid accounts for the first 17^4 = 83521 calls; the lower bound allows more after them.
    // The last step cannot be 16 * 4096 = 65536, which does not fit in 16 bits.
    ASSERT_GE(cmyk.size(), 83521u);
    EXPECT_EQ(cmyk[16], (std::vector<uint16_t>{65535, 0, 0, 0}));
    EXPECT_EQ(cmyk[17 * 17 * 17], (std::vector<uint16_t>{0, 0, 0, 4096}));
    EXPECT_EQ(cmyk[83520], (std::vector<uint16_t>{65535, 65535, 65535, 65535}));
}

TEST(GridBuilders, LinearisedScannerRaisesItsInputsFirst) {
    Inputs seen;
    WorkingSpaceProfile profile(seen);
    std::vector<uint8_t> grid(JQ::kRgbGridBytes);
    JQ::buildScannerGrid(profile, true, grid.data());
    // Entry 8 is node (8, 0, 0), red 0.5. Raised to 2.2 it is about 0.2176, giving 14262; unraised
    // it would be 32767.
    EXPECT_EQ(seen.device[8][0], static_cast<uint16_t>(std::pow(0.5, 2.2) * 65535));
}

TEST(GridBuilders, MissingProfilesTakeTheFallbackOrFail) {
    JQ::setProfileLoader(loadFake);
    ColorMatchTables fallback;
    colortest::fillPattern(fallback, 31);
    fallback.renderingIntent = 3;

    ColorMatchTables alone;
    EXPECT_FALSE(alone.build(nullptr)) << "no profile and no fallback";

    ColorMatchTables copied;
    copied.setScannerProfile("missing.icc", false);  // unreadable: its grid stays as it was
    ASSERT_TRUE(copied.build(&fallback));
    EXPECT_EQ(copied.renderingIntent, 3);
    // These six have no profile path, so they must be byte copies of the fallback. scannerGrid is
    // left out: it names a path, and an unreadable one does not bring in the fallback.
    for (auto member : {&ColorMatchTables::rgbToCmyk, &ColorMatchTables::cmykToRgb,
                        &ColorMatchTables::gamutError, &ColorMatchTables::rgbRoundTrip,
                        &ColorMatchTables::monitorGrid, &ColorMatchTables::printerGrid})
        EXPECT_EQ(std::memcmp((copied.*member).data(), (fallback.*member).data(),
                              (fallback.*member).bytes()),
                  0);
    for (int i = 0; i < copied.scannerGrid.size; ++i)
        ASSERT_EQ(copied.scannerGrid.data()[i], 0) << "a fresh grid without its profile is zero";

    ColorMatchTables onlyMonitor;
    onlyMonitor.setMonitorProfile("monitor.icc");
    EXPECT_FALSE(onlyMonitor.build(nullptr)) << "the scanner has neither profile nor fallback";
    JQ::setProfileLoader(nullptr);
}

}  // namespace
